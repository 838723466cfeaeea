// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The message as the report shows it: a full stop is added unless it is empty or already ends
// in a character that sorts at or before ".", such as "!", "," or "." itself.
QString ErrorReportText(const QString& message);

// Shows an error that ended a handler in a box modal to `parent`, captioned with the
// application's name, and returns once the user has dismissed it or `parent` is gone.
void ShowErrorReport(QWidget& parent, const QString& message);
