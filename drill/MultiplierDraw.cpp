// SPDX-License-Identifier: GPL-3.0-or-later
#include "MultiplierDraw.h"

#include <algorithm>
#include <utility>

std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    // The system clock counts UTC days from its epoch, so its day boundaries are UTC midnights.
    const auto midnight = floor<days>(now);
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(now - midnight).count());
}

TTimeOfDayRandom::TTimeOfDayRandom(TTimeOfDayClock now)
    : now_(std::move(now))
{}

void TTimeOfDayRandom::Randomize()
{
    engine_.seed(MillisecondsSinceMidnightUtc(now_()));
}

std::int32_t TTimeOfDayRandom::Random(std::int32_t range)
{
    // The distribution includes both bounds, hence range - 1; range must be at least 1.
    return std::uniform_int_distribution<std::int32_t>(0, range - 1)(engine_);
}

TRowValues DrawMultipliers(TRandom& random)
{
    constexpr auto Count = static_cast<std::int32_t>(RowCount);
    random.Randomize();
    TRowValues multipliers{};
    // The search ends before the current slot, so only rows already drawn count as used. Twelve
    // values for twelve rows always leave one free.
    for (auto slot = multipliers.begin(); slot != multipliers.end(); ++slot) {
        // Redraw from the full range until a value not yet used comes up.
        do {
            *slot = random.Random(Count) + 1;
        } while (std::find(multipliers.begin(), slot, *slot) != slot);
    }
    return multipliers;
}
