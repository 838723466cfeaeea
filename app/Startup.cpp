// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include "AppIcon.xpm"
#include "ApplicationTitle.h"
#include "DesktopPlacement.h"
#include "ErrorReport.h"
#include "Unit1.h"

#include <QApplication>

#include <utility>

int RunApplication(QApplication& application, TDrill drill)
{
    application.setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    application.setWindowIcon(QIcon(QPixmap(AppIcon_xpm)));

    TForm1 form1(std::move(drill), ShowErrorReport);
    PlaceAtDesktopCentre(form1, {451, 778});
    form1.show();
    return application.exec();
}
