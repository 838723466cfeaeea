// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>
#include <QtGlobal>

// A key as the X server delivers it to whatever has the focus. Held down, it repeats after a
// delay as a release and a press of the same time, which Qt marks as repeats, except sometimes
// under load; `repeatsMarked` says which. Not `timed`, its events come as Qt's screen-reader
// bridge passes every key on while a screen reader listens: copies that keep the repeat marks
// and lose the time.
class TKeyboardKey {
public:
    TKeyboardKey(Qt::Key key, bool repeatsMarked, bool timed = true);

    void Press();
    // Held down past the delay for `count` repeats.
    void Repeat(int count);
    void Release();

private:
    void Send(QEvent::Type type, bool autoRepeat);

    Qt::Key key_;
    bool repeatsMarked_;
    bool timed_;
    quint64 time_ = 5'000;
};
