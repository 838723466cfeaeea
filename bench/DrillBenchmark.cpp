// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillOperations.h"
#include "TextToInteger.h"

#include <benchmark/benchmark.h>

namespace {

// Times one conversion of a text with a leading space, a sign and the lowest 32-bit value.
void BM_TextToInteger(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(TextToInteger(" -2147483648"));
    }
}
BENCHMARK(BM_TextToInteger);

void BM_StartDrillAccepted(benchmark::State& state)
{
    // One drill serves every pass, so all but the first start it over again.
    TDrill drill;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drill.StartDrill("7"));
    }
}
BENCHMARK(BM_StartDrillAccepted);

void BM_CheckAnswersTwelveRows(benchmark::State& state)
{
    TDrill drill;
    drill.StartDrill("7");
    TRowTexts answers;
    for (std::size_t row = 0; row < RowCount; ++row) {
        // Right answers, a multiplier of 8 giving "56", made before the loop so that their making
        // is not timed.
        answers[row] = std::to_string(drill.State().Multipliers[row] * 7);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(drill.CheckAnswers(answers));
    }
}
BENCHMARK(BM_CheckAnswersTwelveRows);

} // namespace
