// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillOperations.h"

// Gives the page's window its behaviour around `drill`, as the desktop's start-up does its
// window's, and tells the page that it works. Returns at once: the browser runs the events.
void RunPage(TDrill drill);
