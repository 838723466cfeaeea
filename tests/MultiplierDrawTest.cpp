// SPDX-License-Identifier: GPL-3.0-or-later
#include "MultiplierDraw.h"

#include "ScriptedRandom.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// The moment a clock in a zone `offset` ahead of UTC shows `timeOfDay` on `date`.
system_clock::time_point LocalTime(sys_days date, system_clock::duration timeOfDay, minutes offset)
{
    // A zone ahead of UTC reaches a given clock time earlier, so its offset is subtracted. A
    // negative offset makes the result later than the clock reading.
    return date + timeOfDay - offset;
}

constexpr sys_days SomeDay = 2027y / January / 2;

// Twelve slots compared against twelve distinct values: a repeat, a gap or a number outside 1 to
// 12 makes this false. The comparison takes no end for the second range, which holds because both
// arrays have the same type and so the same length.
bool IsPermutationOfOneToTwelve(TRowValues multipliers)
{
    TRowValues oneToTwelve{};
    std::iota(oneToTwelve.begin(), oneToTwelve.end(), 1);
    return std::is_permutation(multipliers.begin(), multipliers.end(), oneToTwelve.begin());
}

TEST(DrawMultipliers, FillsSlotsInOrderAndSkipsRepeatedValues)
{
    // The source counts from 0 and the multipliers from 1, so 4 puts 5 in the first slot, the
    // second 4 is dropped, and 7 puts 8 in the next. The rest of the expected row is the unused
    // values in ascending order, so it depends on what the scripted source returns once its list
    // has run out.
    TScriptedRandom random({4, 4, 7});
    const TRowValues multipliers = DrawMultipliers(random);
    EXPECT_EQ(multipliers, (TRowValues{5, 8, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12}));
}

TEST(DrawMultipliers, ReseedsOnceBeforeDrawing)
{
    TScriptedRandom random;
    DrawMultipliers(random);
    // Taken between the two draws. The second reseeding must happen at exactly this count, which
    // proves it comes before the second draw asks for its first number.
    const std::size_t callsOfFirstDraw = random.RandomCalls;
    DrawMultipliers(random);
    EXPECT_EQ(random.RandomizeCalls, 2u);
    EXPECT_EQ(random.RandomCallsAtLastRandomize, callsOfFirstDraw);
}

TEST(DrawMultipliers, KeepsDrawingUntilAnUnusedValueComesUp)
{
    // Slot 2 sees 0 (already used) many times before 11 comes up.
    TScriptedRandom random({0, 0, 0, 0, 0, 0, 0, 0, 0, 11});
    // The first 0 gives slot 1 its value of 1, the next eight are rejected, and 11 then gives 12.
    // A draw that gave up after a few repeats would fail here.
    const TRowValues multipliers = DrawMultipliers(random);
    EXPECT_EQ(multipliers[0], 1);
    EXPECT_EQ(multipliers[1], 12);
    EXPECT_TRUE(IsPermutationOfOneToTwelve(multipliers));
}

TEST(TimeOfDayRandom, EveryDrawIsAPermutation)
{
    system_clock::time_point now = SomeDay;
    // The clock captures `now` by reference, so moving the variable moves the time the source
    // reads.
    TTimeOfDayRandom random([&] { return now; });
    // Two thousand draws, one for each millisecond from 0 to 1999. The assertion stops at the
    // first bad one and prints its millisecond.
    for (; now < SomeDay + 2s; now += 1ms) {
        ASSERT_TRUE(IsPermutationOfOneToTwelve(DrawMultipliers(random)))
            << (now - SomeDay) / 1ms << " ms";
    }
}

TEST(TimeOfDayRandom, OrderFollowsTheMillisecondOfTheDraw)
{
    system_clock::time_point now = SomeDay + 12h + 34min + 56s + 789ms;
    TTimeOfDayRandom random([&] { return now; });
    const TRowValues first = DrawMultipliers(random);
    // Still within millisecond 789, so the order must repeat. One more microsecond reaches 790 and
    // must change it.
    now += 999us;
    EXPECT_EQ(DrawMultipliers(random), first);
    now += 1us;
    EXPECT_NE(DrawMultipliers(random), first);
}

TEST(TimeOfDayRandom, StaysInRange)
{
    TTimeOfDayRandom random([] { return system_clock::time_point(SomeDay); });
    // The clock stands still at midnight. The range checked below is what a draw relies on: 0 to
    // 11, plus one, gives 1 to 12.
    random.Randomize();
    for (int i = 0; i < 10'000; ++i) {
        const std::int32_t value = random.Random(12);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 12);
    }
}

struct TSeedCase {
    const char* name;
    system_clock::time_point now;
    std::uint32_t seed;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row, in
// place of a dump of the struct's bytes.
void PrintTo(const TSeedCase& row, std::ostream* out)
{
    *out << (row.now.time_since_epoch() / 1ms) << " ms since the epoch gives " << row.seed;
}

class DrawSeed : public testing::TestWithParam<TSeedCase> {};

TEST_P(DrawSeed, IsMillisecondsSinceMidnightUtc)
{
    EXPECT_EQ(MillisecondsSinceMidnightUtc(GetParam().now), GetParam().seed);
}

// The row before the epoch sits at -1 ms, where a plain remainder would give -1; the day must be
// counted from its own midnight, which gives 86'399'999. The row names become test names, so they
// must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    TimesOfDay, DrawSeed,
    testing::Values(
        TSeedCase{"Midnight", LocalTime(SomeDay, 0ms, 0min), 0},
        TSeedCase{"FirstMillisecond", LocalTime(SomeDay, 1ms, 0min), 1},
        TSeedCase{"LastMillisecond", LocalTime(SomeDay, 23h + 59min + 59s + 999ms, 0min),
                  86'399'999},
        TSeedCase{"MicrosecondsDropped", LocalTime(SomeDay, 1ms + 999us, 0min), 1},
        // 00:30:00.250 at UTC+2 is 22:30:00.250 UTC, the day before.
        TSeedCase{"AheadOfUtc", LocalTime(SomeDay, 30min + 250ms, 120min), 81'000'250},
        // 23:30:00.250 at UTC-2 is 01:30:00.250 UTC, the day after.
        TSeedCase{"BehindUtc", LocalTime(SomeDay, 23h + 30min + 250ms, -120min), 5'400'250},
        TSeedCase{"BeforeTheEpoch",
                  LocalTime(1969y / December / 31, 23h + 59min + 59s + 999ms, 0min), 86'399'999}),
    [](const auto& info) { return info.param.name; });

} // namespace
