// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the window's design as WindowDesign has it, in the terms of the scripts' table,
// tabrelles_test/window.py, as JSON: its constants by name, and what its functions give for the
// arguments listed beside them. window_design_test.py compares the two tables.
#include "WindowDesign.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// Writes one JSON object to standard output with two members: "constants", which maps names to
// texts, rectangles or the row numbers, and "calls", which lists sample calls with their results.
// Rectangle and Call give the entries their array form. The values come from WindowDesign, apart
// from the small adjustments made in main.
QJsonArray Rectangle(const QRect& rectangle)
{
    return {rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height()};
}

QJsonArray Call(const char* function, const QJsonArray& arguments, const QJsonValue& result)
{
    // The arguments stay a nested array, as in ["question_text", [3, 7], "3 x 7"].
    return {function, arguments, result};
}

} // namespace

int main()
{
    // On a const map, [] gives a default value for a missing key, so a mistyped name would print
    // as [0, 0, 0, 0] without any error.
    const QMap<QString, QRect>& at = DesignGeometry();
    // With the button at {64, 608, 177, 41} and the time line at {12, 615, 421, 27}, BUTTON2_TOP
    // is the 7 pixels above the line, {64, 608, 177, 7}, and TIME_LINE_START the 52 pixels left of
    // the button, {12, 615, 52, 27}.
    const QRect button2 = at["Button2"];
    const QRect timeLine = at["Label24"];
    QJsonArray rows;
    for (std::size_t row = 1; row <= RowCount; ++row) {
        rows.append(static_cast<int>(row));
    }
    const QJsonObject constants{
        {"TITLE", WindowTitle},
        {"INSTRUCTION", Instruction},
        {"DRAW_CAPTION", DrawCaption},
        {"CHECK_CAPTION", CheckCaption},
        {"RESTART_CAPTION", RestartCaption},
        {"QUIT_CAPTION", QuitCaption},
        {"RANGE_MESSAGE", RangeMessage},
        {"RIGHT_VERDICT", RightVerdict},
        {"WRONG_VERDICT", WrongVerdict},
        {"HEADING", Rectangle(at["Label1"])},
        {"INSTRUCTION_LINE", Rectangle(at["Label12"])},
        {"EDIT1", Rectangle(at["Edit1"])},
        {"BUTTON1", Rectangle(at["Button1"])},
        // Where the time line, drawn over « Vérifier », leaves each of them showing.
        {"BUTTON2_TOP",
         Rectangle({button2.topLeft(), QSize(button2.width(), timeLine.top() - button2.top())})},
        {"TIME_LINE_START", Rectangle({timeLine.topLeft(), QSize(button2.left() - timeLine.left(),
                                                                 timeLine.height())})},
        {"BUTTON3", Rectangle(at["Button3"])},
        {"QUIT", Rectangle(at["BitBtn1"])},
        {"SCORE", Rectangle(at["Label23"])},
        {"TIME_LINE", Rectangle(timeLine)},
        {"ATTEMPTS_LINE", Rectangle(at["Label25"])},
        {"ROWS", rows},
    };
    // ConversionMessage carries no full stop, so the one the error box shows is added here.
    QJsonArray calls{
        Call("question_text", {3, 7}, Question(3, 7)),
        Call("score_text", {11}, Score(11)),
        Call("time_text", {59}, TimeLine(59)),
        Call("attempts_text", {2}, AttemptsLine(2)),
        Call("conversion_report", {"7a"}, ConversionMessage("7a") + "."),
    };
    // Rows count from 1 in the output but from 0 in RowNames: "question" of 1 reads RowNames[0],
    // Label2.
    for (std::size_t row = 1; row <= RowCount; ++row) {
        const TRowNames& names = RowNames[row - 1];
        const QJsonArray arguments{static_cast<int>(row)};
        calls.append(Call("question", arguments, Rectangle(at[names.Question])));
        calls.append(Call("answer_field", arguments, Rectangle(at[names.Answer])));
        calls.append(Call("verdict", arguments, Rectangle(at[names.Verdict])));
    }
    const QJsonObject table{{"constants", constants}, {"calls", calls}};
    // toJson encodes as UTF-8, accented letters included.
    std::fputs(QJsonDocument(table).toJson().constData(), stdout);
    return 0;
}
