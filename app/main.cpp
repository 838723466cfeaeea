// SPDX-License-Identifier: GPL-3.0-or-later
#include "Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Qt needs the application object to exist before any widget does.
    QApplication application(argc, argv);
    return RunApplication(application, TDrill());
}
