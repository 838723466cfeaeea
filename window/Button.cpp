// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/Button.h"

#include <QKeyEvent>

namespace {

bool IsEnter(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The same key event as if it were Space, which Qt's buttons already handle as wanted.
QKeyEvent AsSpace(const QKeyEvent& event)
{
    return QKeyEvent(event.type(), Qt::Key_Space, event.modifiers(), QStringLiteral(" "),
                     event.isAutoRepeat(), event.count());
}

} // namespace

void TButton::keyPressEvent(QKeyEvent* event)
{
    // Outside a dialog Qt gives Enter only to a default button, and this window has none.
    if (IsEnter(*event)) {
        QKeyEvent space = AsSpace(*event);
        QPushButton::keyPressEvent(&space);
        event->setAccepted(space.isAccepted());
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::keyReleaseEvent(QKeyEvent* event)
{
    if (IsEnter(*event)) {
        QKeyEvent space = AsSpace(*event);
        QPushButton::keyReleaseEvent(&space);
        event->setAccepted(space.isAccepted());
        return;
    }
    QPushButton::keyReleaseEvent(event);
}
