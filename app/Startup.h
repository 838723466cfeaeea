// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillOperations.h"

class QApplication;

// The desktop program's start: names the application after its executable and gives it its
// desktop entry, creates the window around `drill`, shows it centred on the desktop and runs the
// event loop until the window closes. Returns the exit code. The page's start is RunPage.
int RunApplication(QApplication& application, TDrill drill);
