// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "AppIcon.xpm"
#include "ApplicationTitle.h"
#include "CrispIcon.h"
#include "DesktopPlacement.h"
#include "ErrorReport.h"
#include "FrenchTranslation.h"
#include "MainWindow.h"

#include <QApplication>

#include <utility>

int RunApplication(QApplication& application, TDrill drill)
{
    application.setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    // The desktop entry's name, which Wayland compositors take as the application's id to find
    // its icon and group its windows, whatever the executable is called.
    QGuiApplication::setDesktopFileName(QStringLiteral("tabrelles"));
    application.setWindowIcon(CrispIcon(AppIcon_xpm));
    InstallFrenchTranslation(application);

    TMainWindow form1(std::move(drill), ShowErrorReport, MakePlatformAnnouncer());
    PlaceAtDesktopCentre(form1, TMainWindow::DesignSize, TMainWindow::CanvasSize);
    form1.show();
    return application.exec();
}
