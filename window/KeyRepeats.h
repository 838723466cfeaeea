// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QKeyEvent;

// Tells the repeats of a held key from fresh presses, so that a key held down presses once: its
// repeats would otherwise press « Recommencer », to which « Vérifier » has just moved the focus,
// or close the error box before the child has read it. The X server repeats a key as a release
// and a press of the same time, which Qt marks as a repeat, except sometimes under load; so the
// last release seen is kept, to know an unmarked repeat by its time.
class TKeyRepeats {
public:
    // Whether `press` comes from a key held down rather than one pressed anew.
    bool Repeats(const QKeyEvent& press) const;
    void Released(const QKeyEvent& release);

private:
    int lastReleasedKey_ = 0;
    quint64 lastReleaseTime_ = 0;
};
