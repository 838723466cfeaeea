// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrillAnswers.h"
#include "ScriptedRandom.h"
#include "Unit1.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives the constant's name for a colour the tests know and its three components otherwise, such
// as "1,2,3", so a failure or a log entry can show an unexpected colour too.
std::string ColourName(TColour colour)
{
    for (const auto& [known, name] :
         {std::pair{clRed, "clRed"}, std::pair{clGreen, "clGreen"}, std::pair{clBlue, "clBlue"},
          std::pair{clBlack, "clBlack"}, std::pair{clCream, "clCream"}}) {
        if (colour == known) {
            return name;
        }
    }
    return std::to_string(colour.Red) + "," + std::to_string(colour.Green) + "," +
           std::to_string(colour.Blue);
}

} // namespace

// Failures name controls and colours as the window's design does.
void PrintTo(TControlId control, std::ostream* out)
{
    *out << ControlName(control);
}

// GoogleTest finds PrintTo through the namespace of its argument, so these two overloads stand
// outside the unnamed namespace, beside the types they print.
void PrintTo(TColour colour, std::ostream* out)
{
    *out << ColourName(colour);
}

namespace {

using enum TControlId;

// Controls that remember what the handlers did to them, and a log of every operation in order,
// such as "Hide Label24" or "SetText Label24 \"...\"".
class TRecordingControls final : public TControls {
public:
    // As the layout opens the window: its heading, instruction, table-number field and two
    // buttons showing, nothing focused yet.
    TRecordingControls()
    {
        // The same five as TableChoiceControls; every other control starts hidden, by
        // TControlState's default.
        for (const TControlId control : {Label1, Label12, Edit1, Button1, BitBtn1}) {
            At(control).Visible = true;
        }
        At(Label12).Text = TForm1::Instruction;
        At(Edit1).Text = "0";
    }

    void Show(TControlId control) override
    {
        // Logged even when the control is already showing, so a test can see a needless call as
        // well as its result.
        Record("Show", control);
        At(control).Visible = true;
    }

    void Hide(TControlId control) override
    {
        Record("Hide", control);
        At(control).Visible = false;
        // Like both platforms' controls, a hidden control loses the focus.
        if (focus_ == control) {
            // The focus then rests nowhere until a handler gives it away, so a handler that hides
            // the clicked button without moving the focus fails a test's check of Focus().
            focus_.reset();
        }
    }

    bool IsVisible(TControlId control) const override { return At(control).Visible; }
    std::string Text(TControlId control) const override { return At(control).Text; }

    void SetText(TControlId control, std::string_view text) override
    {
        Record("SetText", control, text);
        At(control).Text = text;
    }

    void SetFontColor(TControlId control, TColour colour) override
    {
        // Written out here because a colour goes into the log unquoted. The control's name still
        // comes second, where CallsOn looks for it.
        Log.push_back("SetFontColor " + std::string(ControlName(control)) + ' ' +
                      ColourName(colour));
        At(control).Colour = colour;
    }

    void GiveFocus(TControlId control) override
    {
        // The request is logged even if the control is hidden and the focus stays where it was; a
        // test that cares whether it arrived must look at Focus() too.
        Record("GiveFocus", control);
        // Like both platforms' controls, a hidden control takes no focus.
        if (At(control).Visible) {
            focus_ = control;
        }
    }

    void SetAccessibleName(TControlId control, std::string_view name) override
    {
        Record("SetAccessibleName", control, name);
        At(control).AccessibleName = name;
    }

    void SetAccessibleDescription(TControlId control, std::string_view description) override
    {
        Record("SetAccessibleDescription", control, description);
        At(control).AccessibleDescription = description;
    }

    // Changes no state, so the log is the one place where a test can see it.
    void AnnounceAgain(TControlId line) override { Record("AnnounceAgain", line); }

    void ReportError(std::string_view message) override
    {
        // This entry names no control: its second word starts with a quote, so CallsOn leaves it
        // out.
        Log.push_back("ReportError " + Quoted(message));
        Errors.emplace_back(message);
    }

    // What the child does: typing into a field, and clicking a control, which takes the focus.
    void Type(TControlId field, std::string_view text) { At(field).Text = text; }
    void Click(TControlId control)
    {
        // ASSERT_TRUE returns from Click alone. After a click on a hidden control the focus stays
        // put and the caller still goes on to run the handler, with the test already marked as
        // failed.
        ASSERT_TRUE(At(control).Visible) << ControlName(control) << " clicked while hidden";
        focus_ = control;
    }

    std::set<TControlId> VisibleControls() const
    {
        std::set<TControlId> visible;
        // Relies on the values of TControlId running from 0 to ControlCount - 1 without gaps.
        // Comparing the whole set lets a test catch a control left showing by mistake, not just
        // one that is missing.
        for (std::size_t index = 0; index < ControlCount; ++index) {
            if (controls_[index].Visible) {
                visible.insert(static_cast<TControlId>(index));
            }
        }
        return visible;
    }
    // Empty until a handler sets it: the layout's colour.
    std::optional<TColour> FontColor(TControlId control) const { return At(control).Colour; }
    std::string AccessibleName(TControlId control) const { return At(control).AccessibleName; }
    std::string AccessibleDescription(TControlId control) const
    {
        return At(control).AccessibleDescription;
    }
    std::optional<TControlId> Focus() const { return focus_; }

    // The logged operations on one control.
    std::vector<std::string> CallsOn(TControlId control) const
    {
        std::vector<std::string> calls;
        const std::string name(ControlName(control));
        for (const std::string& call : Log) {
            // Picks out the second word. For "SetText Label24 \"...\"" it runs from 8 to 15. For
            // "Hide Label24" there is no second space, so end is npos and compare stops at the end
            // of the string. Comparing the whole word keeps Label2 from matching Label24.
            const std::size_t start = call.find(' ') + 1;
            const std::size_t end = call.find(' ', start);
            if (call.compare(start, end - start, name) == 0) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // Where a call first stands in the log; the log's size when it is not there.
    std::size_t Position(const std::string& call) const
    {
        const auto found = std::find(Log.begin(), Log.end(), call);
        // EXPECT_NE, since an ASSERT cannot be used in a function that returns a value. The test
        // goes on with the log's size, which is past every real position, and fails in any case.
        EXPECT_NE(found, Log.end()) << call << " not logged";
        return static_cast<std::size_t>(found - Log.begin());
    }

    // Run empties this before each handler, so calls from FormCreate or an earlier handler do not
    // mix with those under test.
    std::vector<std::string> Log;
    // Not emptied between handlers, unlike Log: a check that it is empty at the end of a test
    // covers every handler the test ran.
    std::vector<std::string> Errors;

private:
    struct TControlState {
        bool Visible = false;
        std::string Text;
        std::optional<TColour> Colour;
        std::string AccessibleName;
        std::string AccessibleDescription;
    };

    // Quotes inside the text are left as they are, so an expected entry is built by plain joining.
    static std::string Quoted(std::string_view text) { return '"' + std::string(text) + '"'; }

    // An absent argument differs from an empty one: Hide logs "Hide Label24", while clearing a
    // text logs "SetText Label24 \"\"". Tests tell by this that a text was emptied.
    void Record(const char* operation, TControlId control,
                std::optional<std::string_view> argument = {})
    {
        std::string call = std::string(operation) + ' ' + std::string(ControlName(control));
        if (argument) {
            call += ' ' + Quoted(*argument);
        }
        Log.push_back(call);
    }

    TControlState& At(TControlId control) { return controls_[static_cast<std::size_t>(control)]; }
    const TControlState& At(TControlId control) const
    {
        return controls_[static_cast<std::size_t>(control)];
    }

    // Indexed by the value of TControlId through At, so it needs one place for each control.
    std::array<TControlState, ControlCount> controls_;
    std::optional<TControlId> focus_;
};

const std::string RangeMessage = "Tu dois donner un nombre entre 1 et 24";

// Ends without a full stop: the form hands the message over bare, and the error box adds the stop,
// as ErrorBoxTest expects.
std::string ConversionMessage(const std::string& text)
{
    return "'" + text + "' n'est pas une valeur entière correcte";
}

std::set<TControlId> TableChoiceControls()
{
    return {Label1, Label12, Edit1, Button1, BitBtn1};
}

// The drill's controls before its first check.
std::set<TControlId> DrillControls()
{
    // Button2 has taken the place of Button1, and the table-number field is gone. With two
    // controls for each of the 12 rows this makes 28. The verdicts are left out, as they stay
    // hidden until a check.
    std::set<TControlId> controls{Label1, Label12, Button2, BitBtn1};
    for (const TRowControls& row : Rows) {
        controls.insert({row.Question, row.Answer});
    }
    return controls;
}

// After a check that read every answer.
std::set<TControlId> CheckedControls()
{
    std::set<TControlId> controls = DrillControls();
    // Adds 12 verdicts and the score line to the drill's 28 controls, 41 in all.
    for (const TRowControls& row : Rows) {
        controls.insert(row.Verdict);
    }
    controls.insert(Label23);
    return controls;
}

// A window opened on a drill whose clock the test sets and whose first draw is 5, 8, 1, 2, 3, 4,
// 6, 7, 9, 10, 11, 12. The log holds the calls of the last handler run.
class FormTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so each starts from a form just created,
    // with its own controls, clock and script of random numbers.
    FormTest() { form.FormCreate(); }

    void Draw(const std::string& table)
    {
        // Type writes the text straight into the field without logging it, as the child's typing
        // is no act of the form.
        controls.Type(Edit1, table);
        Run(Button1, &TForm1::Button1Click);
    }

    void Check(const TRowTexts& answers)
    {
        // Fills every field, also those whose answer has not changed, so the check reads exactly
        // the answers given here.
        for (std::size_t row = 0; row < RowCount; ++row) {
            controls.Type(Rows[row].Answer, answers[row]);
        }
        Run(Button2, &TForm1::Button2Click);
    }

    // Button3 must be showing, which takes a check with every answer right; otherwise Click fails
    // the test.
    void Restart() { Run(Button3, &TForm1::Button3Click); }

    // A drill of table 6 done at the second check, 42.5 seconds after its draw.
    void FinishADrill()
    {
        Draw("6");
        Check(WrongAnswers());
        // The clock counts microseconds. It moves between the two checks, so the time must run
        // from the draw to the check that completes the drill.
        now += 42'500'000;
        Check(RightAnswers());
    }

    // The :: is needed because this member hides the free function of the same name. The answers
    // follow the drill as it stands, so call this after Draw, and again after a new draw.
    TRowTexts RightAnswers() const { return ::RightAnswers(form.DrillState()); }

    void ExpectTableChoice() const
    {
        EXPECT_EQ(controls.VisibleControls(), TableChoiceControls());
        // Spelled out rather than taken from TForm1::Instruction, so a change to that constant's
        // wording shows up here.
        EXPECT_EQ(controls.Text(Label12),
                  "Donne ici le chiffre du Livret que tu désires entraîner");
        EXPECT_EQ(controls.Text(Edit1), "0");
        EXPECT_EQ(controls.Focus(), Edit1);
        for (const TRowControls& row : Rows) {
            EXPECT_EQ(controls.Text(row.Answer), "") << ControlName(row.Answer);
        }
        EXPECT_TRUE(controls.Errors.empty());
    }

    // Read through the lambda at each call of the clock, so adding to it moves the drill's time
    // on.
    std::int64_t now = 1'000'000'000;
    TRecordingControls controls;
    // Declared after now and controls because members are built in that order and the form is
    // given both. It works on this very controls object, which is how the tests see what the
    // handlers did.
    TForm1 form{
        TDrill{[this] { return now; }, std::make_unique<TScriptedRandom>(std::vector{4, 4, 7})},
        controls};

private:
    void Run(TControlId button, void (TForm1::*handler)())
    {
        // The click comes first so that the handler starts with the focus on its button, as in a
        // real window. A handler that moves no focus therefore leaves it there, which several
        // tests check.
        controls.Click(button);
        controls.Log.clear();
        (form.*handler)();
    }
};

TEST(SpokenQuestion, SaysTheProductInWords)
{
    // The multiplier comes before the table, in the same order as the written "3 x 7", with a word
    // in place of the sign.
    EXPECT_EQ(SpokenQuestion(3, 7), "3 fois 7");
    EXPECT_EQ(SpokenQuestion(12, 24), "12 fois 24");
}

TEST_F(FormTest, OpensOnTheTableChoice)
{
    ExpectTableChoice();
}

class FormRejectedTable : public FormTest, public testing::WithParamInterface<const char*> {};

TEST_P(FormRejectedTable, ShowsTheRangeInRedUntilANumberIsAccepted)
{
    Draw(GetParam());
    // The whole log is compared, so an extra call or another order fails. Old messages go first,
    // and the line gets its colour and text before it is shown, so it does not appear with stale
    // contents.
    EXPECT_EQ(controls.Log, (std::vector<std::string>{"Hide Label24", "Hide Label25",
                                                      "SetFontColor Label24 clRed",
                                                      "SetText Label24 \"" + RangeMessage + "\"",
                                                      "Show Label24", "GiveFocus Edit1"}));
    std::set<TControlId> expected = TableChoiceControls();
    expected.insert(Label24);
    EXPECT_EQ(controls.VisibleControls(), expected);
    EXPECT_EQ(controls.Text(Label24), RangeMessage);
    EXPECT_EQ(controls.FontColor(Label24), clRed);
    EXPECT_EQ(controls.Focus(), Edit1);
    // The refused number stays in the field for the child to correct.
    EXPECT_EQ(controls.Text(Edit1), GetParam());
    EXPECT_EQ(controls.Text(Label12), TForm1::Instruction);

    // A valid number afterwards has to clear the message and start the drill as if nothing had
    // gone wrong.
    Draw("6");
    EXPECT_FALSE(controls.IsVisible(Label24));
    EXPECT_EQ(controls.Text(Label12), "Donne les réponses aux questions sur le livret de 6");
    EXPECT_TRUE(controls.Errors.empty());
}

// 0 and 25 lie just outside the range of 1 to 24 on either side. A test name may not contain a
// minus sign, so "-1" becomes "Minus1".
INSTANTIATE_TEST_SUITE_P(OutOfRange, FormRejectedTable, testing::Values("0", "25", "-1"),
                         [](const auto& info) {
                             const std::string text = info.param;
                             return text.starts_with('-') ? "Minus" + text.substr(1) : text;
                         });

TEST_F(FormTest, UnreadableTableNumberIsReportedWithTheMessagesAlreadyHidden)
{
    // Leaves the range message showing, so that the next draw has something to hide.
    Draw("25");
    Draw("abc");
    EXPECT_EQ(controls.Log,
              (std::vector<std::string>{"Hide Label24", "Hide Label25",
                                        "ReportError \"" + ConversionMessage("abc") + "\""}));
    EXPECT_EQ(controls.Errors, std::vector{ConversionMessage("abc")});
    EXPECT_EQ(controls.VisibleControls(), TableChoiceControls());
    EXPECT_EQ(controls.Text(Edit1), "abc");
    // Unlike a number out of range, unreadable text moves no focus: it stays on the button just
    // clicked.
    EXPECT_EQ(controls.Focus(), Button1);
}

TEST_F(FormTest, AcceptedDrawAsksTheTableAndFocusesTheFirstAnswer)
{
    Draw("6");

    EXPECT_EQ(controls.Text(Label12), "Donne les réponses aux questions sur le livret de 6");
    // The order that the fixture's scripted random numbers produce, so the first question reads "5
    // x 6".
    const std::vector<int> multipliers{5, 8, 1, 2, 3, 4, 6, 7, 9, 10, 11, 12};
    for (std::size_t row = 0; row < RowCount; ++row) {
        SCOPED_TRACE(row);
        const std::string multiplier = std::to_string(multipliers[row]);
        EXPECT_EQ(controls.Text(Rows[row].Question), multiplier + " x 6");
        EXPECT_EQ(controls.AccessibleName(Rows[row].Answer), multiplier + " fois 6");
        EXPECT_EQ(controls.Text(Rows[row].Answer), "");
        // Exactly one call: the verdict is emptied, and neither coloured nor shown, before a check
        // has judged its row.
        EXPECT_EQ(controls.CallsOn(Rows[row].Verdict),
                  std::vector{"SetText " + std::string(ControlName(Rows[row].Verdict)) + " \"\""});
        EXPECT_EQ(controls.AccessibleDescription(Rows[row].Answer), "");
    }
    EXPECT_EQ(controls.VisibleControls(), DrillControls());
    EXPECT_EQ(controls.Text(Label23), "");
    // Everything a screen reader says of the first answer is in place as the focus arrives.
    EXPECT_EQ(controls.Log.back(), "GiveFocus Edit2");
    EXPECT_EQ(controls.Focus(), Edit2);
    EXPECT_TRUE(controls.Errors.empty());
}

TEST_F(FormTest, CheckColoursEachVerdictAndShowsTheScoreInBlue)
{
    Draw("6");
    TRowTexts answers = RightAnswers();
    // Rows 1 and 11 ask 8 x 6 and 12 x 6, so 0 and -6 are wrong but readable. A negative number
    // must be judged like any other wrong answer and not reported as an error, which leaves 10
    // right of 12.
    answers[1] = "0";
    answers[11] = "-6";
    Check(answers);

    for (std::size_t row = 0; row < RowCount; ++row) {
        SCOPED_TRACE(row);
        const bool right = row != 1 && row != 11;
        const TRowControls& controlsOfRow = Rows[row];
        EXPECT_TRUE(controls.IsVisible(controlsOfRow.Verdict));
        EXPECT_EQ(controls.Text(controlsOfRow.Verdict), right ? "Réponse juste" : "Réponse fausse");
        EXPECT_EQ(controls.FontColor(controlsOfRow.Verdict), right ? clGreen : clRed);
        // The verdict also becomes the description of its answer field, so a screen reader can
        // give it along with the answer.
        EXPECT_EQ(controls.AccessibleDescription(controlsOfRow.Answer),
                  controls.Text(controlsOfRow.Verdict));
    }
    const std::string score = "SetText Label23 \"Tu as donné 10 réponse justes !\"";
    EXPECT_EQ(controls.FontColor(Label23), clBlue);
    // Shown, and so spoken, with its score, and not spoken twice.
    EXPECT_LT(controls.Position(score), controls.Position("Show Label23"));
    EXPECT_EQ(std::count(controls.Log.begin(), controls.Log.end(), "AnnounceAgain Label23"), 0);
    EXPECT_EQ(controls.VisibleControls(), CheckedControls());
    // An incomplete check gives the focus to no other control, so the child can click again.
    EXPECT_EQ(controls.Focus(), Button2);

    // Row 1 now gets its 48 while row 11 stays wrong: the score rises to 11 and the drill is not
    // over.
    answers[1] = RightAnswers()[1];
    Check(answers);
    const std::string newScore = "SetText Label23 \"Tu as donné 11 réponse justes !\"";
    // The score line is already visible at the second check, so showing it brings no news. It has
    // to be announced again, and after the new text is set, or the old score would be spoken.
    EXPECT_LT(controls.Position(newScore), controls.Position("AnnounceAgain Label23"));
    EXPECT_EQ(controls.VisibleControls(), CheckedControls());
    EXPECT_TRUE(controls.Errors.empty());
}

// One unreadable answer: name becomes part of the test's name, row counts from 0, and text is what
// the child typed there.
struct TUnreadableCase {
    const char* name;
    std::size_t row;
    const char* text;
};

// Counts rows from 1 for the reader, so row 4 prints as "in row 5". The text is printed in quotes,
// which makes an empty answer or a trailing space visible.
void PrintTo(const TUnreadableCase& param, std::ostream* out)
{
    *out << testing::PrintToString(std::string(param.text)) << " in row " << param.row + 1;
}

class FormUnreadableAnswer : public FormTest,
                             public testing::WithParamInterface<TUnreadableCase> {};

// The earlier check left every verdict "Réponse fausse" in red, which neither a wipe nor this
// check, with every readable answer right, would leave.
TEST_P(FormUnreadableAnswer, StopsTheCheckWithTheRowsBelowAsTheyWere)
{
    Draw("6");
    Check(WrongAnswers());
    TRowTexts answers = RightAnswers();
    answers[GetParam().row] = GetParam().text;
    Check(answers);

    const std::string error = "ReportError \"" + ConversionMessage(GetParam().text) + "\"";
    // Last in the log: once an answer cannot be read, the handler does nothing more.
    EXPECT_EQ(controls.Log.back(), error);
    EXPECT_EQ(controls.Errors, std::vector{ConversionMessage(GetParam().text)});
    for (std::size_t row = 0; row < RowCount; ++row) {
        SCOPED_TRACE(row);
        const TRowControls& controlsOfRow = Rows[row];
        // Rows are judged from the top until one cannot be read. With "abc" in row 4, rows 0 to 3
        // turn to "Réponse juste" in green, while rows 4 to 11 keep what the first check gave
        // them.
        const bool judged = row < GetParam().row;
        EXPECT_TRUE(controls.IsVisible(controlsOfRow.Verdict));
        EXPECT_EQ(controls.Text(controlsOfRow.Verdict),
                  judged ? "Réponse juste" : "Réponse fausse");
        EXPECT_EQ(controls.FontColor(controlsOfRow.Verdict), judged ? clGreen : clRed);
        EXPECT_EQ(controls.AccessibleDescription(controlsOfRow.Answer),
                  controls.Text(controlsOfRow.Verdict));
        EXPECT_EQ(controls.Text(controlsOfRow.Answer), answers[row]);
        if (!judged) {
            // A row that was not judged still has its verdict shown, but gets no new text or
            // colour, and its answer field is left alone, description included.
            EXPECT_EQ(controls.CallsOn(controlsOfRow.Verdict),
                      std::vector{"Show " + std::string(ControlName(controlsOfRow.Verdict))});
            EXPECT_TRUE(controls.CallsOn(controlsOfRow.Answer).empty());
        }
    }
    // Still the score of the first check, where every answer was wrong; this check does not touch
    // the line.
    EXPECT_EQ(controls.Text(Label23), "Tu as donné 0 réponse justes !");
    EXPECT_TRUE(controls.CallsOn(Label23).empty());
    EXPECT_EQ(controls.VisibleControls(), CheckedControls());
}

// The cases stop the check at the first row, midway and at the last one. In the last row 12 x 6 is
// 72, so the value is right and the trailing space alone makes it unreadable.
INSTANTIATE_TEST_SUITE_P(Answers, FormUnreadableAnswer,
                         testing::Values(TUnreadableCase{"EmptyFirstRow", 0, ""},
                                         TUnreadableCase{"WordInFifthRow", 4, "abc"},
                                         TUnreadableCase{"RightButSpacedLastRow", 11, "72 "}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FormTest, ScoreLineStaysHiddenUntilACheckReadsEveryAnswer)
{
    Draw("6");
    TRowTexts answers = RightAnswers();
    // Stops the very first check at row 2, so rows 0 and 1 are judged and no score has ever been
    // shown.
    answers[2] = "";
    Check(answers);
    EXPECT_FALSE(controls.IsVisible(Label23));
    EXPECT_EQ(controls.Text(Rows[1].Verdict), "Réponse juste");
    EXPECT_EQ(controls.Text(Rows[2].Verdict), "");

    // A wrong but readable answer lets the check reach the end, with 11 right.
    answers[2] = "0";
    Check(answers);
    EXPECT_TRUE(controls.IsVisible(Label23));
    EXPECT_EQ(controls.Text(Label23), "Tu as donné 11 réponse justes !");
    // This is the line's first showing, which speaks it; a second announcement would repeat the
    // score.
    EXPECT_EQ(std::count(controls.Log.begin(), controls.Log.end(), "AnnounceAgain Label23"), 0);
}

TEST_F(FormTest, CompletingCheckShowsTimeAndAttemptsAndOffersToStartAgain)
{
    FinishADrill();

    EXPECT_EQ(controls.Text(Label23), "Tu as donné 12 réponse justes !");
    // 42.5 seconds are cut to whole ones, not rounded up.
    EXPECT_EQ(controls.Text(Label24), "Tu as mis 42 secondes pour faire tout juste!");
    // The earlier check with every answer wrong counts as an attempt as well.
    EXPECT_EQ(controls.Text(Label25), "Et il t'a fallu 2 essais!");
    for (const TControlId line : {Label23, Label24, Label25}) {
        EXPECT_EQ(controls.FontColor(line), clBlue) << ControlName(line);
    }
    std::set<TControlId> expected = CheckedControls();
    // The check button gives way to the one that starts again; the questions, answers and verdicts
    // stay on view.
    expected.erase(Button2);
    expected.insert({Label24, Label25, Button3});
    EXPECT_EQ(controls.VisibleControls(), expected);
    EXPECT_EQ(controls.Log.back(), "GiveFocus Button3");
    EXPECT_EQ(controls.Focus(), Button3);
    EXPECT_TRUE(controls.Errors.empty());
}

TEST_F(FormTest, StartingAgainReturnsToTheTableChoiceWithoutPassingThroughQuit)
{
    FinishADrill();
    Restart();

    ExpectTableChoice();
    // The focus reaches the table-number field while « Recommencer » still holds it, then the
    // drill goes; each answer is emptied once hidden, away from the focus.
    const std::size_t focus = controls.Position("GiveFocus Edit1");
    // The field must be visible first, because a hidden control takes no focus.
    EXPECT_LT(controls.Position("Show Edit1"), focus);
    const auto firstHide =
        std::find_if(controls.Log.begin(), controls.Log.end(),
                     [](const std::string& call) { return call.starts_with("Hide "); });
    // Nothing may be hidden before the focus has moved, or hiding the focused button would drop
    // it. A log without any "Hide" would pass here but not ExpectTableChoice, which wants the
    // drill gone.
    EXPECT_LT(focus, static_cast<std::size_t>(firstHide - controls.Log.begin()));
    for (const TRowControls& row : Rows) {
        const std::string name(ControlName(row.Answer));
        EXPECT_LT(controls.Position("Hide " + name),
                  controls.Position("SetText " + name + " \"\""));
    }
}

TEST_F(FormTest, DrawAfterStartingAgainShowsAFreshDrillAndCountsAttemptsAnew)
{
    FinishADrill();
    Restart();
    Draw("8");

    // The score, time and attempts lines of the finished drill must all be hidden again, and the
    // check button back in place.
    EXPECT_EQ(controls.VisibleControls(), DrillControls());
    EXPECT_EQ(controls.Text(Label12), "Donne les réponses aux questions sur le livret de 8");
    EXPECT_EQ(controls.Text(Label23), "");
    // Looks for traces of the first drill in each row: its answers, verdicts and descriptions must
    // all be empty.
    for (const TRowControls& row : Rows) {
        SCOPED_TRACE(ControlName(row.Answer));
        EXPECT_EQ(controls.Text(row.Answer), "");
        EXPECT_EQ(controls.Text(row.Verdict), "");
        EXPECT_EQ(controls.AccessibleDescription(row.Answer), "");
    }
    EXPECT_EQ(controls.Focus(), Edit2);

    // Taken from the new drill, whose questions may come in another order. Right at the first
    // check, it must count 1 attempt and not go on from the earlier 2.
    Check(RightAnswers());
    EXPECT_EQ(controls.Text(Label25), "Et il t'a fallu 1 essais!");
    EXPECT_EQ(controls.Focus(), Button3);
}

} // namespace
