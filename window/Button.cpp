// SPDX-License-Identifier: GPL-3.0-or-later
#include "Button.h"

#include <QKeyEvent>

namespace {

bool Presses(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
           event.key() == Qt::Key_Space;
}

} // namespace

void TButton::keyPressEvent(QKeyEvent* event)
{
    if (!Presses(*event)) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Outside a dialog Qt gives Enter only to a default button, and this window has none; and
    // Qt's Space clicks on the release, which a held key repeats too. A click on the press lets
    // the repeats go to whatever the click gave the focus, which must ignore them.
    if (!heldKeys_.Repeats(*event)) {
        click();
    }
    event->accept();
}

void TButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!Presses(*event)) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    heldKeys_.Released(*event);
    event->accept();
}
