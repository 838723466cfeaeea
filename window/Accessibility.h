// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QLabel;

// A question as a screen reader should speak it: "3 x 7" reads "3 fois 7", where the letter
// would be spelt out.
QString SpokenQuestion(const QString& question);

// Gives a message line the notification role: screen readers speak a notification, name and
// all, when it shows, whereas they keep quiet about any other label that is not focused.
// Call it before the line is first shown or written.
void MakeNotificationLine(QLabel* line);

// Has a notification line that is already showing spoken again, now that it says something new.
void AnnounceAgain(QLabel* line);
