// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyRepeats.h"

#include <QKeyEvent>

bool TKeyRepeats::Repeats(const QKeyEvent& press) const
{
    // A time of 0 is no time at all: events made up inside the program have none.
    return press.isAutoRepeat() || (press.timestamp() != 0 && press.key() == LastReleasedKey &&
                                    press.timestamp() == LastReleaseTime);
}

void TKeyRepeats::Released(const QKeyEvent& release)
{
    LastReleasedKey = release.key();
    LastReleaseTime = release.timestamp();
}
