// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "AppIcon.xpm"
#include "ApplicationTitle.h"
#include "CrispIcon.h"
#include "DesktopPlacement.h"
#include "ErrorReport.h"
#include "FrenchTranslation.h"
#include "Unit1.h"

#include <QApplication>

#include <utility>

#ifdef Q_OS_WASM
#include "WebPage.h"
#endif

int RunApplication(QApplication& application, TDrill drill)
{
#ifdef Q_OS_WASM
    application.setApplicationName(PageApplicationTitle());
    InstallPageFonts();
    TellPageWhenClosed(application);
    AnnounceToPage();
#else
    application.setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
#endif
    // The desktop entry's name, which Wayland compositors take as the application's id to find
    // its icon and group its windows, whatever the executable is called.
    QGuiApplication::setDesktopFileName(QStringLiteral("tabrelles"));
    application.setWindowIcon(CrispIcon(AppIcon_xpm));
    InstallFrenchTranslation(application);

    TForm1 form1(std::move(drill), ShowErrorReport);
#ifdef Q_OS_WASM
    // The page is the window's frame: it sizes and centres the canvas, which the window fills.
    form1.showFullScreen();
#else
    PlaceAtDesktopCentre(form1, TForm1::DesignSize, TForm1::CanvasSize);
    form1.show();
#endif
    return application.exec();
}
