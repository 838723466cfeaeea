// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillState.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

// The pseudo-random source of the draw, replaceable so that a test can script it.
class TRandom {
public:
    virtual ~TRandom() = default;
    // Starts a new sequence from a seed taken from the clock.
    virtual void Randomize() = 0;
    // A value uniformly distributed over 0..range-1.
    virtual std::int32_t Random(std::int32_t range) = 0;
};

// The draw's seed: the milliseconds of `now` since the midnight before it, in UTC whatever the
// local time zone.
std::uint32_t MillisecondsSinceMidnightUtc(std::chrono::system_clock::time_point now);

// Seeded from the time of day, so two draws in the same millisecond give the same order.
class TTimeOfDayRandom final : public TRandom {
public:
    using TTimeOfDayClock = std::function<std::chrono::system_clock::time_point()>;

    explicit TTimeOfDayRandom(TTimeOfDayClock now = std::chrono::system_clock::now);

    void Randomize() override;
    std::int32_t Random(std::int32_t range) override;

private:
    TTimeOfDayClock now_;
    std::mt19937 engine_;
};

// The multipliers 1..12 in a random order, one per row. Reseeds `random` first.
TRowValues DrawMultipliers(TRandom& random);
