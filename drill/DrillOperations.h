// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/DrillState.h"
#include "drill/MicrosecondClock.h"
#include "drill/MultiplierDraw.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

using TRowTexts = std::array<std::string, RowCount>;

struct TStartResult {
    bool Accepted = false;
    std::string Message; // when rejected
    std::string Prompt;  // when accepted, like Questions
    TRowTexts Questions;
};

struct TVerdict {
    bool IsCorrect = false;
    std::string Text;
};

// Called with each row's verdict, in row order, before the next row is read.
using TVerdictSink = std::function<void(std::size_t row, const TVerdict& verdict)>;

struct TCheckResult {
    std::string Score;
    bool Complete = false;
    std::string TimeLine;     // when Complete
    std::string AttemptsLine; // when Complete
};

// The drill in progress and the two operations behind the window's buttons. Texts are UTF-8.
// Both operations throw EConvertError for a text that is not an integer.
class TDrill {
public:
    TDrill();
    TDrill(TMicrosecondClock microsecondsNow, std::unique_ptr<TRandom> random);

    TStartResult StartDrill(std::string_view tableText);
    TCheckResult CheckAnswers(const TRowTexts& answerTexts, const TVerdictSink& onVerdict);

    const TDrillState& State() const { return state_; }

private:
    TMicrosecondClock microsecondsNow_;
    std::unique_ptr<TRandom> random_;
    TDrillState state_;
};
