// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

QString ErrorReportText(const QString& message)
{
    if (message.isEmpty() || message.back() <= QLatin1Char('.')) {
        return message;
    }
    return message + QLatin1Char('.');
}

void ShowErrorReport(QWidget& parent, const QString& message)
{
    // The window takes the box with it if it goes while the box runs its own event loop; so
    // the box lives on the heap, and a box still there means its window is too.
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::Critical, QApplication::applicationName(),
                        ErrorReportText(message), QMessageBox::Ok, &parent);
    // The message quotes what the child typed, which must show as typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->exec();
    if (box == nullptr) {
        return;
    }
    delete box;
    // Not every window system hands the focus back when a box closes; the window keeps its
    // focused control, so activating it brings the focus back to the button pressed.
    parent.activateWindow();
}
