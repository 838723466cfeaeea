// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "app/AppIcon.xpm"
#include "app/ApplicationTitle.h"
#include "app/DesktopPlacement.h"
#include "app/FrenchTranslation.h"
#include "window/Unit1.h"

#include <QApplication>

#include <utility>

int RunApplication(QApplication& application, TDrill drill)
{
    application.setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    application.setWindowIcon(QIcon(QPixmap(AppIcon_xpm)));
    InstallFrenchTranslation(application);

    TForm1 form1(std::move(drill));
    PlaceAtDesktopCentre(form1, {451, 778});
    form1.show();
    return application.exec();
}
