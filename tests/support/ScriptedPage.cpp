// SPDX-License-Identifier: GPL-3.0-or-later
// The page as shipped, except that every draw asks the multipliers 1 to 12 in row order, so that
// a script driving the page knows the questions.
#include "MicrosecondClock.h"
#include "PageStartup.h"
#include "ScriptedRandom.h"

#include <memory>

int main()
{
    RunPage(TDrill(MicrosecondsNow, std::make_unique<TScriptedRandom>()));
}
