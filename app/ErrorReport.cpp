// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

QString ErrorReportText(const QString& message)
{
    if (message.isEmpty() || message.back() <= QLatin1Char('.')) {
        return message;
    }
    return message + QLatin1Char('.');
}

void ShowErrorReport(QWidget& parent, const QString& message)
{
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }
    const QPointer<QWidget> window = &parent;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(),
                    ErrorReportText(message), QMessageBox::Ok, &parent);
    // The message quotes what the child typed, which must show as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // Not every window system hands the focus back when a box closes; the window keeps its
    // focused control, so activating it brings the focus back to the button pressed.
    if (window) {
        window->activateWindow();
    }
}
