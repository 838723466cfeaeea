// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>

class QMessageBox;
class QWidget;

// The message as the report shows it: a full stop is added unless it is empty or already ends
// in a character that sorts at or before ".", such as "!", "," or "." itself.
QString ErrorReportText(const QString& message);

// The report of `message`, not yet shown: an error box over `parent`, captioned with the
// application's name, with a single OK button. A report too long for the screen shows its start
// and end around "…", and the whole of it in the box's details, where it can be read and copied.
std::unique_ptr<QMessageBox> MakeErrorBox(QWidget* parent, const QString& message);

// Shows an error that ended a handler in a box modal to `parent`, and returns once the user has
// dismissed it or `parent` is gone; in the browser, where nothing can wait for the box, returns
// at once, and the box goes once dismissed.
void ShowErrorReport(QWidget& parent, const QString& message);
