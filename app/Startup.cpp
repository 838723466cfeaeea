// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "app/AppIcon.xpm"
#include "app/ApplicationTitle.h"
#include "app/DesktopPlacement.h"
#include "window/CrispIcon.h"
#include "window/Unit1.h"

#include <QApplication>

#include <utility>

int RunApplication(QApplication& application, TDrill drill)
{
    application.setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    application.setWindowIcon(CrispIcon(AppIcon_xpm));

    TForm1 form1(std::move(drill));
    PlaceAtDesktopCentre(form1, TForm1::DesignSize, TForm1::CanvasSize);
    form1.show();
    return application.exec();
}
