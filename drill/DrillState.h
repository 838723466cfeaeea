// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A drill asks the whole table: one row per multiplier 1..12. In code, row r is index r - 1.
inline constexpr std::size_t RowCount = 12;

using TRowValues = std::array<std::int32_t, RowCount>;

// Everything known about the drill in progress; zero before the first draw.
struct TDrillState {
    std::int32_t Attempts = 0;
    std::int32_t Table = 0;
    std::int32_t Correct = 0;
    TRowValues Answers{};
    TRowValues Multipliers{};
    std::int64_t StartMicros = 0;
    std::int64_t ElapsedMicros = 0;
    std::int64_t ElapsedSeconds = 0;

    bool operator==(const TDrillState&) const = default;
};
