// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <initializer_list>
#include <utility>

std::string SpokenQuestion(std::int32_t multiplier, std::int32_t table)
{
    return std::to_string(multiplier) + " fois " + std::to_string(table);
}

TForm1::TForm1(TDrill drill, TControls& controls)
    : drill_(std::move(drill))
    , controls_(controls)
{}

void TForm1::ShowTableChoice()
{
    using enum TControlId;
    controls_.SetText(Label12, Instruction);
    controls_.SetText(Edit1, "0");
    controls_.Show(Edit1);
    controls_.Show(Button1);
    // Before the controls that go: hidden with the focus, « Recommencer » would pass it on to
    // the next in the tab order, « Quitter », and a screen reader would say so on the way.
    controls_.GiveFocus(Edit1);
    for (const TRowControls& row : Rows) {
        controls_.Hide(row.Question);
        controls_.Hide(row.Answer);
        controls_.Hide(row.Verdict);
        // Emptied now, hidden and away from the focus, which the screen cannot tell apart from
        // emptying them at the next draw. Emptying a field moves its caret, which a screen
        // reader takes for the focus arriving; at the draw it kept quiet about the first field.
        controls_.SetText(row.Answer, "");
    }
    for (const TControlId control : {Label23, Label24, Label25, Button2, Button3}) {
        controls_.Hide(control);
    }
}

void TForm1::FormCreate()
{
    ShowTableChoice();
}

void TForm1::Button1Click()
{
    using enum TControlId;
    controls_.Hide(Label24);
    controls_.Hide(Label25);
    const TStartResult result = drill_.StartDrill(controls_.Text(Edit1));
    if (result.ConversionError) {
        controls_.ReportError(*result.ConversionError);
        return;
    }
    if (!result.Accepted) {
        controls_.SetFontColor(Label24, clRed);
        controls_.SetText(Label24, result.Message);
        controls_.Show(Label24);
        controls_.GiveFocus(Edit1);
        return;
    }

    controls_.SetText(Label12, result.Prompt);
    for (const TRowControls& row : Rows) {
        controls_.Show(row.Question);
        controls_.Show(row.Answer);
    }
    controls_.Hide(Edit1);
    controls_.Show(Button2);
    controls_.SetText(Label23, "");
    for (std::size_t row = 0; row < RowCount; ++row) {
        controls_.SetText(Rows[row].Question, result.Questions[row]);
        controls_.SetAccessibleName(
            Rows[row].Answer, SpokenQuestion(DrillState().Multipliers[row], DrillState().Table));
    }
    // The answer fields were emptied when the rows were hidden.
    for (const TRowControls& row : Rows) {
        controls_.SetText(row.Verdict, "");
        controls_.SetAccessibleDescription(row.Answer, "");
    }
    controls_.Hide(Button1);
    controls_.GiveFocus(Edit2);
}

void TForm1::Button2Click()
{
    using enum TControlId;
    for (const TRowControls& row : Rows) {
        controls_.Show(row.Verdict);
    }

    TRowTexts answers;
    for (std::size_t row = 0; row < RowCount; ++row) {
        answers[row] = controls_.Text(Rows[row].Answer);
    }
    const TCheckResult result = drill_.CheckAnswers(answers);
    for (std::size_t row = 0; row < result.RowsDone; ++row) {
        const TVerdict& verdict = result.Verdicts[row];
        controls_.SetFontColor(Rows[row].Verdict, verdict.IsCorrect ? clGreen : clRed);
        controls_.SetText(Rows[row].Verdict, verdict.Text);
        // A screen reader tells the verdict when the child comes back to the answer.
        controls_.SetAccessibleDescription(Rows[row].Answer, verdict.Text);
    }
    // Rows below an unreadable one keep their verdicts, and the score line its text.
    if (result.ConversionError) {
        controls_.ReportError(*result.ConversionError);
        return;
    }
    controls_.SetFontColor(Label23, clBlue);
    controls_.SetText(Label23, result.Score);
    // Showing the score line has it spoken; once it shows, each check must have it spoken again.
    // It shows only once it has a score, which the screen cannot tell apart from showing it
    // empty, but a screen reader would announce an empty line when a check stops at an
    // unreadable answer.
    if (controls_.IsVisible(Label23)) {
        controls_.AnnounceAgain(Label23);
    } else {
        controls_.Show(Label23);
    }
    if (!result.Complete) {
        return;
    }

    controls_.Show(Label24);
    controls_.SetFontColor(Label24, clBlue);
    controls_.SetText(Label24, result.TimeLine);
    controls_.Show(Label25);
    controls_.SetFontColor(Label25, clBlue);
    controls_.SetText(Label25, result.AttemptsLine);
    controls_.Show(Button3);
    controls_.Hide(Button2);
    controls_.GiveFocus(Button3);
}

void TForm1::Button3Click()
{
    ShowTableChoice();
}
