// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;
class TAnnouncer;

// Makes `line` a message line, which `announcer` has screen readers speak when it shows, whereas
// they keep quiet about any other label that is not focused; the line takes the announcer's
// role. What is spoken is also seen: in a scroll area kept by KeepFocusInView, the line comes
// into view when it shows (KeepMessageInView). Call it before the line is first shown or written.
void MakeMessageLine(QLabel* line, TAnnouncer& announcer);

// Has a message line that is already showing spoken again, and brought into view again, now that
// it says something new.
void AnnounceAgain(QLabel* line, TAnnouncer& announcer);
