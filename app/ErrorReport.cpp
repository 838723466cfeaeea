// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

QString ErrorReportText(const QString& message)
{
    if (message.isEmpty() || message.back() <= QLatin1Char('.')) {
        return message;
    }
    return message + QLatin1Char('.');
}

void ShowErrorReport(const QString& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    ErrorReportText(message), QMessageBox::Ok, QApplication::activeWindow());
    // The message quotes what the child typed, which must show as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
