// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The X server's delay before a held key repeats, and the time between repeats, in ms.
constexpr quint64 RepeatDelay = 660;
constexpr quint64 RepeatInterval = 40;
// Between a release and the next press of a child's finger.
constexpr quint64 PressAgain = 100;

QString Text(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    default:
        return {};
    }
}

} // namespace

TKeyboardKey::TKeyboardKey(Qt::Key key, bool repeatsMarked, bool timed)
    : key_(key)
    , repeatsMarked_(repeatsMarked)
    , timed_(timed)
{}

void TKeyboardKey::Press()
{
    time_ += PressAgain;
    Send(QEvent::KeyPress, false);
}

void TKeyboardKey::Repeat(int count)
{
    time_ += RepeatDelay;
    for (int i = 0; i < count; ++i, time_ += RepeatInterval) {
        Send(QEvent::KeyRelease, repeatsMarked_);
        Send(QEvent::KeyPress, repeatsMarked_);
    }
}

void TKeyboardKey::Release()
{
    Send(QEvent::KeyRelease, false);
}

void TKeyboardKey::Send(QEvent::Type type, bool autoRepeat)
{
    // With nothing focused, a key goes nowhere.
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) {
        return;
    }
    const Qt::KeyboardModifiers modifiers =
        key_ == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent event(type, key_, modifiers, Text(key_), autoRepeat);
    event.setTimestamp(timed_ ? time_ : 0);
    QApplication::sendEvent(focus, &event);
}
