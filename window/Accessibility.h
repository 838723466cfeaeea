// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

// Gives a message line the notification role: screen readers speak a notification, name and
// all, when it shows, whereas they keep quiet about any other label that is not focused. On
// Windows, the line is announced to UI Automation's screen readers instead, and is plain text.
// What is spoken is also seen: in a scroll area kept by KeepFocusInView, the line comes into
// view when it shows (KeepMessageInView). Call it before the line is first shown or written.
void MakeNotificationLine(QLabel* line);

// Has a notification line that is already showing spoken again, and brought into view again,
// now that it says something new.
void AnnounceAgain(QLabel* line);
