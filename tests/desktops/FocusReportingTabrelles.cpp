// SPDX-License-Identifier: GPL-3.0-or-later
// The program as shipped, which also prints, each time a control takes the keyboard focus, where
// it lies on the screen, which part of it shows and its caption, so that a script can tell
// whether it was scrolled into view. Both rectangles are in the screen's own pixels.
#include "Startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>

namespace {

QRect ScreenPixels(const QWidget& control, const QRect& rect)
{
    const qreal ratio = control.devicePixelRatioF();
    const QPoint topLeft = control.mapToGlobal(rect.topLeft());
    return {qRound(topLeft.x() * ratio), qRound(topLeft.y() * ratio), qRound(rect.width() * ratio),
            qRound(rect.height() * ratio)};
}

void ReportFocus(const QWidget& control)
{
    const auto* button = qobject_cast<const QAbstractButton*>(&control);
    const QString name = button != nullptr ? button->text() : control.metaObject()->className();
    const QRect whole = ScreenPixels(control, control.rect());
    const QRect shown = ScreenPixels(control, control.visibleRegion().boundingRect());
    std::printf("focus %d %d %d %d shown %d %d %d %d %s\n", whole.x(), whole.y(), whole.width(),
                whole.height(), shown.x(), shown.y(), shown.width(), shown.height(),
                qPrintable(name));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QObject::connect(&application, &QApplication::focusChanged, &application,
                     [&application](QWidget*, QWidget* now) {
                         // After the key that moved the focus has scrolled it into view.
                         QMetaObject::invokeMethod(
                             &application,
                             [control = QPointer<QWidget>(now)] {
                                 if (control != nullptr) {
                                     ReportFocus(*control);
                                 }
                             },
                             Qt::QueuedConnection);
                     });
    return RunApplication(application, TDrill());
}
