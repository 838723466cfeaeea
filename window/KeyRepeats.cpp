// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyRepeats.h"

#include <QKeyEvent>

bool TKeyRepeats::Repeats(const QKeyEvent& press) const
{
    // A time of 0 is no time at all: events made up inside the program have none, and while a
    // screen reader listens, Qt's bridge to it passes every key on as a copy without its time.
    // Each fresh press would look like the repeat of the release before it, and must still press;
    // the copies of repeats keep Qt's mark.
    return press.isAutoRepeat() || (press.timestamp() != 0 && press.key() == lastReleasedKey_ &&
                                    press.timestamp() == lastReleaseTime_);
}

void TKeyRepeats::Released(const QKeyEvent& release)
{
    lastReleasedKey_ = release.key();
    lastReleaseTime_ = release.timestamp();
}
