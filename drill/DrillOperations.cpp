// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillOperations.h"

#include "TextToInteger.h"

#include <utility>

namespace {

// Runs one drill from table number to final score. StartDrill converts the typed table, checks its
// range and draws the order of the questions; CheckAnswers judges the rows against that draw and,
// once all are right, reports time and attempts. Both work on the same state_, so a check relies
// on the table, multipliers, start time and attempt count left by the calls before it.
constexpr std::int32_t FirstTable = 1;
constexpr std::int32_t LastTable = 24;
constexpr std::int64_t MicrosPerSecond = 1'000'000;

// The typed text's value, or the message of its conversion error. Nothing here throws: the
// browser build's runtime cannot catch an exception.
std::optional<std::int32_t> Convert(std::string_view text, std::optional<std::string>& error)
{
    const auto value = TryTextToInteger(text);
    if (!value) {
        error = ConversionErrorMessage(text);
    }
    return value;
}

} // namespace

TDrill::TDrill()
    : TDrill(MicrosecondsNow, std::make_unique<TTimeOfDayRandom>())
{}

// StartDrill calls the clock and dereferences the random source without testing them, so neither
// may be empty.
TDrill::TDrill(TMicrosecondClock microsecondsNow, std::unique_ptr<TRandom> random)
    : microsecondsNow_(std::move(microsecondsNow))
    , random_(std::move(random))
{}

TStartResult TDrill::StartDrill(std::string_view tableText)
{
    // The time counts from the request, before the text is even looked at.
    state_.StartMicros = microsecondsNow_();
    TStartResult result;
    const std::optional<std::int32_t> value = Convert(tableText, result.ConversionError);
    if (!value) {
        return result;
    }
    // Stored before the range check, so a rejected 25 stays visible in State() while the
    // multipliers and attempts of the previous drill remain.
    state_.Table = *value;

    if (state_.Table < FirstTable || state_.Table > LastTable) {
        result.Message = "Tu dois donner un nombre entre 1 et 24";
        return result;
    }

    // Reached only by an accepted table: an unreadable or out-of-range one leaves the count
    // running.
    state_.Attempts = 0;
    const std::string table = std::to_string(state_.Table);
    result.Accepted = true;
    result.Prompt = "Donne les réponses aux questions sur le livret de " + table;
    state_.Multipliers = DrawMultipliers(*random_);
    for (std::size_t row = 0; row < RowCount; ++row) {
        result.Questions[row] = std::to_string(state_.Multipliers[row]) + " x " + table;
    }
    return result;
}

TCheckResult TDrill::CheckAnswers(const TRowTexts& answerTexts)
{
    // A check that stops at an unreadable answer still counts as an attempt.
    ++state_.Attempts;
    state_.Correct = 0;
    TCheckResult result;
    // RowsDone is itself the loop counter, so the early return leaves it at the number of rows
    // judged: an unreadable fifth answer returns 4.
    for (; result.RowsDone < RowCount; ++result.RowsDone) {
        const std::size_t row = result.RowsDone;
        const std::optional<std::int32_t> answer =
            Convert(answerTexts[row], result.ConversionError);
        if (!answer) {
            return result;
        }
        state_.Answers[row] = *answer;
        const bool isCorrect = state_.Answers[row] == state_.Multipliers[row] * state_.Table;
        if (isCorrect) {
            ++state_.Correct;
        }
        result.Verdicts[row] = {isCorrect, isCorrect ? "Réponse juste" : "Réponse fausse"};
    }

    result.Score = "Tu as donné " + std::to_string(state_.Correct) + " réponse justes !";
    if (state_.Correct == static_cast<std::int32_t>(RowCount)) {
        state_.ElapsedMicros = microsecondsNow_() - state_.StartMicros;
        // Integer division drops the fraction: 59'900'000 µs gives 59.
        state_.ElapsedSeconds = state_.ElapsedMicros / MicrosPerSecond;
        result.Complete = true;
        result.TimeLine = "Tu as mis " + std::to_string(state_.ElapsedSeconds) +
                          " secondes pour faire tout juste!";
        result.AttemptsLine = "Et il t'a fallu " + std::to_string(state_.Attempts) + " essais!";
    }
    return result;
}
