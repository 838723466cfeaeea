// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillOperations.h"

// A drill's answers as a child types them: all wrong, or all right for the drill as drawn.
TRowTexts WrongAnswers();
TRowTexts RightAnswers(const TDrillState& state);
