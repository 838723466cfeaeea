// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillAnswers.h"

#include <cstddef>
#include <string>

// Builds a drill's answers as decimal text, row by row: multiplier 3 in a drill on table 7 gives
// "21".
TRowTexts WrongAnswers()
{
    TRowTexts answers;
    // No table's product is 0.
    answers.fill("0");
    return answers;
}

TRowTexts RightAnswers(const TDrillState& state)
{
    TRowTexts answers;
    for (std::size_t row = 0; row < RowCount; ++row) {
        answers[row] = std::to_string(state.Multipliers[row] * state.Table);
    }
    return answers;
}
