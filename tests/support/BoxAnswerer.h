// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>

#include <functional>

class QMessageBox;

// Does what the child does when a message box comes up: once started, hands each box that
// becomes the application's modal window to `answer`, which must close it, once the box is
// active, so that keys go to it.
class TBoxAnswerer {
public:
    using TAnswer = std::function<void(QMessageBox& box)>;

    explicit TBoxAnswerer(TAnswer answer);

    void Start() { timer_.start(0); }
    void Stop() { timer_.stop(); }

private:
    TAnswer answer_;
    QTimer timer_;
};
