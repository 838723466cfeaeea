// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QLabel;

// Has Windows' screen readers speak a message line, once, when it shows and when it is announced
// again, as a UI Automation notification of its window: Qt 6.4 raises no UI Automation event for
// either. The focus stays where it is. Where Windows lacks notifications (before Windows 10
// 1709), the line goes unspoken, as it did.
class TUiaAnnouncer : public QObject {
    Q_OBJECT

public:
    // Watches `line`, which owns the announcer.
    explicit TUiaAnnouncer(QLabel* line);

    // Announces the line once the handler that changed it has run, with the text it then shows.
    void AnnounceSoon();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Announce();

    QLabel* line_;
    bool pending_ = false;
};
