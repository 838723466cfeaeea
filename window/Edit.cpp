// SPDX-License-Identifier: GPL-3.0-or-later
#include "Edit.h"

#include <QFocusEvent>

#include <limits>

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Qt selects only on Tab and shortcuts; a handler's focus or window activation must too.
    // A click places the caret, and closing a context menu keeps what the user had.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) {
        selectAll();
    }
}
