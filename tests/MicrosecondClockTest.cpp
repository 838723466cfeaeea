// SPDX-License-Identifier: GPL-3.0-or-later
#include "MicrosecondClock.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

// Brackets a reading of MicrosecondsNow between two of steady_clock, then takes many in a row to
// check that they never decrease.
TEST(MicrosecondsNow, CountsMicrosecondsOfTheMonotonicClock)
{
    using namespace std::chrono;
    const auto before = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    const std::int64_t reading = MicrosecondsNow();
    const auto after = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    EXPECT_LE(before, reading);
    EXPECT_LE(reading, after);
}

TEST(MicrosecondsNow, NeverGoesBack)
{
    std::int64_t previous = MicrosecondsNow();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t reading = MicrosecondsNow();
        // Equal readings pass, since two calls can fall within the same microsecond.
        ASSERT_GE(reading, previous);
        previous = reading;
    }
}

} // namespace
