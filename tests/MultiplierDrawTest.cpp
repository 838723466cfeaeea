// SPDX-License-Identifier: GPL-3.0-or-later
#include "MultiplierDraw.h"

#include "ScriptedRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Checks DrawMultipliers in two ways: with TScriptedRandom, whose known values fix the expected
// order, and with TTimeOfDayRandom, whose clock is a lambda the test controls. The helper accepts
// a row only if it holds 1 to 12 once each, in whatever order.
bool IsPermutationOfOneToTwelve(TRowValues multipliers)
{
    TRowValues oneToTwelve{};
    std::iota(oneToTwelve.begin(), oneToTwelve.end(), 1);
    return std::is_permutation(multipliers.begin(), multipliers.end(), oneToTwelve.begin());
}

TEST(DrawMultipliers, FillsSlotsInOrderAndSkipsRepeatedValues)
{
    // 4 gives 5, the second 4 is skipped and 7 gives 8. The script then counts from 0, filling the
    // other slots in rising order and passing over 5 and 8.
    TScriptedRandom random({4, 4, 7});
    const TRowValues multipliers = DrawMultipliers(random);
    EXPECT_EQ(multipliers, (TRowValues{5, 8, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12}));
}

TEST(DrawMultipliers, ReseedsOnceBeforeDrawing)
{
    TScriptedRandom random;
    DrawMultipliers(random);
    const std::size_t callsOfFirstDraw = random.RandomCalls;
    DrawMultipliers(random);
    EXPECT_EQ(random.RandomizeCalls, 2u);
    // Equality shows that the second reseeding came after the whole first draw and before the
    // second draw asked for a number.
    EXPECT_EQ(random.RandomCallsAtLastRandomize, callsOfFirstDraw);
}

TEST(DrawMultipliers, KeepsDrawingUntilAnUnusedValueComesUp)
{
    // Slot 2 sees 0 (already used) many times before 11 comes up.
    TScriptedRandom random({0, 0, 0, 0, 0, 0, 0, 0, 0, 11});
    const TRowValues multipliers = DrawMultipliers(random);
    EXPECT_EQ(multipliers[0], 1);
    EXPECT_EQ(multipliers[1], 12);
    EXPECT_TRUE(IsPermutationOfOneToTwelve(multipliers));
}

TEST(TimeOfDayRandom, EveryDrawIsAPermutation)
{
    std::uint32_t millisecond = 0;
    // The lambda holds the variable by reference, so each loop step changes the time the generator
    // sees.
    TTimeOfDayRandom random([&] { return millisecond; });
    for (; millisecond < 2000; ++millisecond) {
        ASSERT_TRUE(IsPermutationOfOneToTwelve(DrawMultipliers(random))) << millisecond;
    }
}

TEST(TimeOfDayRandom, OrderFollowsTheMillisecondOfTheDraw)
{
    std::uint32_t millisecond = 45'296'789;
    TTimeOfDayRandom random([&] { return millisecond; });
    const TRowValues first = DrawMultipliers(random);
    // With the clock unchanged the order repeats, so nothing left from the previous draw may
    // influence the next.
    EXPECT_EQ(DrawMultipliers(random), first);
    ++millisecond;
    EXPECT_NE(DrawMultipliers(random), first);
}

TEST(TimeOfDayRandom, StaysInRange)
{
    TTimeOfDayRandom random([] { return 0u; });
    random.Randomize();
    for (int i = 0; i < 10'000; ++i) {
        const std::int32_t value = random.Random(12);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 12);
    }
}

TEST(MillisecondsSinceMidnightUtc, IsWithinADay)
{
    EXPECT_LT(MillisecondsSinceMidnightUtc(), 24u * 60 * 60 * 1000);
}

} // namespace
