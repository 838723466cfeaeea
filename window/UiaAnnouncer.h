// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Announcer.h"

// For Windows' screen readers (Narrator, NVDA), which hear a message line through a UI Automation
// notification of its window as it shows and when it says something new; to them the line is
// plain text.
std::unique_ptr<TAnnouncer> MakeUiaAnnouncer();
