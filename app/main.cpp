// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppIcon.xpm"
#include "app/ApplicationTitle.h"
#include "app/DesktopPlacement.h"
#include "window/Unit1.h"

#include <QApplication>

// Names the application after its executable, then places the window before showing it; the event
// loop's result is the exit code.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(ApplicationTitle(QApplication::applicationFilePath()));
    // A QPixmap needs the application object to exist already.
    QApplication::setWindowIcon(QIcon(QPixmap(AppIcon_xpm)));

    TForm1 form1;
    PlaceAtDesktopCentre(form1, {451, 778});
    form1.show();
    return QApplication::exec();
}
