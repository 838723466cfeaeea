// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillOperations.h"

#include "DrillAnswers.h"
#include "ScriptedRandom.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A drill with a clock the test sets and the draw 5, 8, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12.
class DrillTest : public testing::Test {
protected:
    // The lambda reads `now` at each call, so a test moves time by changing the field. `now` is
    // declared after `drill` and so is initialised later: a reading taken while the drill is being
    // constructed would come too early. The draw adds 1 to each scripted value: 4 gives 5, the
    // second 4 repeats it and is redrawn, 7 gives 8, and the remaining rows take the unused
    // multipliers in ascending order.
    TDrill drill{[this] { return now; }, std::make_unique<TScriptedRandom>(std::vector{4, 4, 7})};
    // Not zero, so that a recorded start time differs from the zero of a drill never started.
    std::int64_t now = 1'000'000'000;

    // The `::` is needed because this member hides the free function of the same name. The answers
    // come from the current state, so call it after the draw they are meant for.
    TRowTexts RightAnswers() const { return ::RightAnswers(drill.State()); }
};

// Spelled out here rather than taken from ConversionErrorMessage, so that a change of the
// program's wording fails the tests.
std::string ConversionMessage(const std::string& text)
{
    return "'" + text + "' n'est pas une valeur entière correcte";
}

// A failure is reported at these lines, not at the caller's, so callers that loop set a
// SCOPED_TRACE first.
void ExpectVerdict(const TVerdict& verdict, bool isCorrect)
{
    EXPECT_EQ(verdict.IsCorrect, isCorrect);
    EXPECT_EQ(verdict.Text, isCorrect ? "Réponse juste" : "Réponse fausse");
}

TEST_F(DrillTest, AcceptedDrawGivesPromptAndTheWholeTableInDrawnOrder)
{
    const TStartResult result = drill.StartDrill("5");
    ASSERT_TRUE(result.Accepted);
    EXPECT_EQ(result.Prompt, "Donne les réponses aux questions sur le livret de 5");
    EXPECT_EQ(result.Questions,
              (TRowTexts{"5 x 5", "8 x 5", "1 x 5", "2 x 5", "3 x 5", "4 x 5", "6 x 5", "7 x 5",
                         "9 x 5", "10 x 5", "11 x 5", "12 x 5"}));
    EXPECT_EQ(drill.State().Table, 5);
    EXPECT_EQ(drill.State().Multipliers, (TRowValues{5, 8, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12}));
    EXPECT_EQ(drill.State().StartMicros, now);
    EXPECT_FALSE(result.ConversionError);
}

struct TTableCase {
    const char* name;
    const char* text;
    bool accepted;
    std::int32_t table;
};

// A failing row tells what it tried, not its bytes; the window's texts are printed as they are.
void PrintTo(const TTableCase& row, std::ostream* out)
{
    *out << testing::PrintToString(std::string(row.text))
         << (row.accepted ? " accepted" : " rejected") << ", table " << row.table;
}

class DrillTableNumber : public DrillTest, public testing::WithParamInterface<TTableCase> {};

TEST_P(DrillTableNumber, IsAcceptedOnlyFromOneToTwentyFour)
{
    const TTableCase& param = GetParam();
    const TStartResult result = drill.StartDrill(param.text);
    EXPECT_EQ(result.Accepted, param.accepted);
    EXPECT_FALSE(result.ConversionError);
    // A rejected number is stored all the same: "25" leaves Table at 25.
    EXPECT_EQ(drill.State().Table, param.table);
    if (param.accepted) {
        EXPECT_EQ(result.Prompt, "Donne les réponses aux questions sur le livret de " +
                                     std::to_string(param.table));
        // The first drawn multiplier is 5, and the table is shown as converted, not as typed: "
        // 07" gives "5 x 7".
        EXPECT_EQ(result.Questions[0], "5 x " + std::to_string(param.table));
    } else {
        EXPECT_EQ(result.Message, "Tu dois donner un nombre entre 1 et 24");
    }
}

// 0 and 25 lie just outside the accepted range, 1 and 24 at its ends. "$FFFFFFFF" is read as a
// 32-bit two's-complement pattern, hence -1 and a rejection. The names become part of the test
// names, so they must be unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Range, DrillTableNumber,
    testing::Values(TTableCase{"InitialZero", "0", false, 0}, TTableCase{"One", "1", true, 1},
                    TTableCase{"TwentyFour", "24", true, 24},
                    TTableCase{"TwentyFive", "25", false, 25},
                    TTableCase{"MinusThree", "-3", false, -3},
                    TTableCase{"AllOnesHexIsMinusOne", "$FFFFFFFF", false, -1},
                    TTableCase{"SpaceAndLeadingZeroShownConverted", " 07", true, 7},
                    TTableCase{"HexShownConverted", "$7", true, 7}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrillTest, RejectedDrawChangesOnlyStartTimeAndTable)
{
    drill.StartDrill("7");
    // Gives Attempts, Correct and Answers values other than zero, so that a rejected draw that
    // cleared them would show.
    drill.CheckAnswers(RightAnswers());
    // A copy, since State() returns a reference that would follow the later changes.
    const TDrillState before = drill.State();

    now += 5'000'000;
    drill.StartDrill("25");

    TDrillState expected = before;
    expected.StartMicros = now;
    expected.Table = 25;
    // Compares every field of the state, so an unexpected change to any of them fails.
    EXPECT_EQ(drill.State(), expected);
}

TEST_F(DrillTest, UnreadableTableNumberChangesOnlyStartTime)
{
    drill.StartDrill("7");
    const TDrillState before = drill.State();
    now += 3;
    // A trailing space makes "7 " unreadable, although leading spaces are accepted.
    for (const std::string text : {"", "   ", "-", "7 ", "7a", "abc"}) {
        const TStartResult result = drill.StartDrill(text);
        // An empty optional equals no string, so this also checks that an error was reported.
        EXPECT_EQ(result.ConversionError, ConversionMessage(text));
        EXPECT_FALSE(result.Accepted) << text;
        EXPECT_EQ(result.Message, "") << text;
    }
    TDrillState expected = before;
    expected.StartMicros = now;
    EXPECT_EQ(drill.State(), expected);
}

TEST_F(DrillTest, EachAcceptedDrawStartsAFreshCountOfAttempts)
{
    drill.StartDrill("7");
    drill.CheckAnswers(WrongAnswers());
    drill.CheckAnswers(WrongAnswers());
    EXPECT_EQ(drill.State().Attempts, 2);
    // The rejected draw comes between the two accepted ones to show that only acceptance resets
    // the count.
    drill.StartDrill("25");
    EXPECT_EQ(drill.State().Attempts, 2);
    drill.StartDrill("8");
    EXPECT_EQ(drill.State().Attempts, 0);
}

struct TWrongRowsCase {
    const char* name;
    std::vector<std::size_t> wrongRows;
    const char* score;
};

// Must stay in the namespace of its type, where GoogleTest finds it by argument-dependent lookup.
void PrintTo(const TWrongRowsCase& row, std::ostream* out)
{
    *out << "wrong rows, counted from 0: " << testing::PrintToString(row.wrongRows) << ", \""
         << row.score << '"';
}

class DrillCheck : public DrillTest, public testing::WithParamInterface<TWrongRowsCase> {};

TEST_P(DrillCheck, JudgesEveryRowScoresAndCompletesOnlyWhenAllAreRight)
{
    drill.StartDrill("7");
    TRowTexts answers = RightAnswers();
    for (const std::size_t row : GetParam().wrongRows) {
        // Both texts are readable but wrong in any row, as the products for table 7 run from 7 to
        // 84.
        answers[row] = row % 2 == 0 ? "0" : "-24";
    }
    now += 12'345'678;
    const TCheckResult result = drill.CheckAnswers(answers);

    // Stops here on failure, because only the verdicts of judged rows mean anything.
    ASSERT_EQ(result.RowsDone, RowCount);
    EXPECT_FALSE(result.ConversionError);
    for (std::size_t row = 0; row < RowCount; ++row) {
        SCOPED_TRACE(row);
        const bool wrong =
            std::count(GetParam().wrongRows.begin(), GetParam().wrongRows.end(), row);
        ExpectVerdict(result.Verdicts[row], !wrong);
        // The value typed is stored whether it is right or wrong.
        EXPECT_EQ(drill.State().Answers[row], std::stoi(answers[row]));
    }
    EXPECT_EQ(result.Score, GetParam().score);
    EXPECT_EQ(drill.State().Correct,
              static_cast<std::int32_t>(RowCount - GetParam().wrongRows.size()));
    EXPECT_EQ(drill.State().Attempts, 1);
    if (GetParam().wrongRows.empty()) {
        ASSERT_TRUE(result.Complete);
        // 12,345,678 µs is cut to 12 whole seconds, while ElapsedMicros keeps the full figure.
        EXPECT_EQ(result.TimeLine, "Tu as mis 12 secondes pour faire tout juste!");
        EXPECT_EQ(result.AttemptsLine, "Et il t'a fallu 1 essais!");
        EXPECT_EQ(drill.State().ElapsedMicros, 12'345'678);
        EXPECT_EQ(drill.State().ElapsedSeconds, 12);
    } else {
        EXPECT_FALSE(result.Complete);
        EXPECT_EQ(result.TimeLine, "");
        EXPECT_EQ(result.AttemptsLine, "");
        // The clock has moved on, but an incomplete check records no time, so the initial zero
        // remains.
        EXPECT_EQ(drill.State().ElapsedMicros, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WrongRows, DrillCheck,
    testing::Values(
        TWrongRowsCase{"AllRight", {}, "Tu as donné 12 réponse justes !"},
        TWrongRowsCase{"SecondAndLastWrong", {1, 11}, "Tu as donné 10 réponse justes !"},
        TWrongRowsCase{
            "AllWrong", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "Tu as donné 0 réponse justes !"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DrillTest, EveryFormOfTheRightValueIsRight)
{
    drill.StartDrill("7"); // row 5 asks 3 x 7
    for (const char* answer : {"21", "+21", "021", " 21", "$15", "x15", "X15", "0x15", "0X15"}) {
        TRowTexts answers = RightAnswers();
        // Index 4 holds the multiplier 3, so 21 is expected; hexadecimal 15 is 16 + 5 = 21.
        answers[4] = answer;
        const TCheckResult result = drill.CheckAnswers(answers);
        ASSERT_EQ(result.RowsDone, RowCount) << answer;
        EXPECT_TRUE(result.Verdicts[4].IsCorrect) << answer;
    }
}

TEST_F(DrillTest, UnreadableAnswerStopsTheCheckAfterTheRowsAbove)
{
    drill.StartDrill("7");
    // Answers of their own in every row, none zero, so that a row the stopped check clears or
    // writes shows.
    TRowTexts earlierTexts;
    for (std::size_t row = 0; row < RowCount; ++row) {
        // The values 100 to 111 are all above 84, the largest product for table 7, so none is
        // right by chance.
        earlierTexts[row] = std::to_string(100 + row);
    }
    drill.CheckAnswers(earlierTexts);
    const TRowValues earlier = drill.State().Answers;

    for (const std::string bad : {"", "-$15", "+0x15", "21 "}) {
        SCOPED_TRACE(bad);
        TRowTexts answers = RightAnswers();
        answers[4] = bad;
        // A readable answer below the bad one: were the check to go on, 999 would replace the
        // earlier 107 in row 8.
        answers[7] = "999";
        const std::int32_t attemptsBefore = drill.State().Attempts;
        const TCheckResult result = drill.CheckAnswers(answers);

        EXPECT_EQ(result.ConversionError, ConversionMessage(bad));
        ASSERT_EQ(result.RowsDone, 4u);
        for (std::size_t row = 0; row < result.RowsDone; ++row) {
            ExpectVerdict(result.Verdicts[row], true);
        }
        EXPECT_EQ(result.Score, "");
        EXPECT_FALSE(result.Complete);
        const TDrillState& state = drill.State();
        // The stopped check still counts as an attempt.
        EXPECT_EQ(state.Attempts, attemptsBefore + 1);
        EXPECT_EQ(state.Correct, 4);
        EXPECT_EQ(state.Answers[3], state.Multipliers[3] * 7);
        // Rows 5 to 12 must still hold 104 to 111, on each pass of the outer loop, since every
        // check stops at row 5.
        for (std::size_t row = result.RowsDone; row < RowCount; ++row) {
            EXPECT_EQ(state.Answers[row], earlier[row]) << "row " << row + 1;
        }
    }
}

TEST_F(DrillTest, FailedChecksCountInTheAttemptsLine)
{
    drill.StartDrill("7");
    // `{}` makes twelve empty texts, so the check stops at row 1 with nothing judged. It is the
    // first of the three attempts; the wrong answer and the final right ones make the others.
    EXPECT_EQ(drill.CheckAnswers({}).RowsDone, 0u);
    TRowTexts answers = RightAnswers();
    answers[0] = "0";
    drill.CheckAnswers(answers);
    const TCheckResult result = drill.CheckAnswers(RightAnswers());
    EXPECT_EQ(result.AttemptsLine, "Et il t'a fallu 3 essais!");
}

struct TTimingCase {
    const char* name;
    std::int64_t elapsedMicros;
    const char* timeLine;
};

void PrintTo(const TTimingCase& row, std::ostream* out)
{
    *out << row.elapsedMicros << " µs, \"" << row.timeLine << '"';
}

class DrillTiming : public DrillTest, public testing::WithParamInterface<TTimingCase> {};

TEST_P(DrillTiming, ReportsWholeSecondsSinceTheDrawRequest)
{
    drill.StartDrill("9");
    // Time runs from StartDrill to the check, so the clock moves between the two calls.
    now += GetParam().elapsedMicros;
    const TCheckResult result = drill.CheckAnswers(RightAnswers());
    EXPECT_EQ(result.TimeLine, GetParam().timeLine);
    EXPECT_EQ(drill.State().ElapsedMicros, GetParam().elapsedMicros);
}

// Seconds are cut, not rounded: 59,900,000 µs gives 59. The last case, 5,000,000,000,000 µs, would
// overflow a 32-bit count of microseconds, though its 5,000,000 seconds would fit.
INSTANTIATE_TEST_SUITE_P(
    Seconds, DrillTiming,
    testing::Values(
        TTimingCase{"Instant", 0, "Tu as mis 0 secondes pour faire tout juste!"},
        TTimingCase{"UnderASecond", 400'000, "Tu as mis 0 secondes pour faire tout juste!"},
        TTimingCase{"OneSecond", 1'000'000, "Tu as mis 1 secondes pour faire tout juste!"},
        TTimingCase{"JustShortOfAMinute", 59'900'000,
                    "Tu as mis 59 secondes pour faire tout juste!"},
        TTimingCase{"BeyondThirtyTwoBits", 5'000'000'000'000,
                    "Tu as mis 5000000 secondes pour faire tout juste!"}),
    [](const auto& info) { return info.param.name; });

} // namespace
