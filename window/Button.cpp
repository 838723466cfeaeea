// SPDX-License-Identifier: GPL-3.0-or-later
#include "Button.h"

#include <QKeyEvent>

void TButton::keyPressEvent(QKeyEvent* event)
{
    // Outside a dialog Qt gives Enter only to a default button, and this window has none.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
