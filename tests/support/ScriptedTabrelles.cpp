// SPDX-License-Identifier: GPL-3.0-or-later
// The program as shipped, except that every draw asks the multipliers 1 to 12 in row order, so
// that a script driving the real window knows the questions.
#include "MicrosecondClock.h"
#include "ScriptedRandom.h"
#include "Startup.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    return RunApplication(application,
                          TDrill(MicrosecondsNow, std::make_unique<TScriptedRandom>()));
}
