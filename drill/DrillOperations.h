// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillState.h"
#include "MicrosecondClock.h"
#include "MultiplierDraw.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

using TRowTexts = std::array<std::string, RowCount>;

// A table number that is not an integer is neither accepted nor rejected: the draw stops at
// ConversionError, and the window reports it.
struct TStartResult {
    bool Accepted = false;
    std::string Message; // when rejected
    std::string Prompt;  // when accepted, like Questions
    TRowTexts Questions;
    std::optional<std::string> ConversionError;
};

struct TVerdict {
    bool IsCorrect = false;
    std::string Text;
};

// Rows are judged in order; the first that is not an integer stops the check, so RowsDone is
// the number of rows judged and ConversionError tells why the rest were not.
struct TCheckResult {
    std::size_t RowsDone = 0;
    std::array<TVerdict, RowCount> Verdicts; // rows 1..RowsDone
    std::optional<std::string> ConversionError;
    std::string Score; // when RowsDone is RowCount
    bool Complete = false;
    std::string TimeLine;     // when Complete
    std::string AttemptsLine; // when Complete
};

// The drill in progress and the two operations behind the window's buttons. Texts are UTF-8.
// Neither throws: a text that is not an integer comes back as the result's ConversionError.
class TDrill {
public:
    TDrill();
    TDrill(TMicrosecondClock microsecondsNow, std::unique_ptr<TRandom> random);

    TStartResult StartDrill(std::string_view tableText);
    TCheckResult CheckAnswers(const TRowTexts& answerTexts);

    const TDrillState& State() const { return state_; }

private:
    TMicrosecondClock microsecondsNow_;
    std::unique_ptr<TRandom> random_;
    TDrillState state_;
};
