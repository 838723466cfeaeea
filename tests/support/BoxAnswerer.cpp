// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoxAnswerer.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

TBoxAnswerer::TBoxAnswerer(TAnswer answer)
    : answer_(std::move(answer))
{
    // The zero-interval timer fires on each event loop pass, including a modal box's nested loop,
    // so answer_ repeats until the box closes.
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isActiveWindow()) {
            answer_(*box);
        }
    });
}
