// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlLookup.h"

#include "Edit.h"
#include "WindowDesign.h"

#include <QLabel>
#include <QRegularExpression>

#include <cstddef>

namespace {

// Finds a window's controls by object name. The three column functions each pass one member of
// TRowNames to Column, which looks that name up through Control row by row, so a missing control
// stops the test there and no null pointer reaches the caller.
template <typename T>
std::array<T*, RowCount> Column(const QWidget& window, QString TRowNames::*name)
{
    std::array<T*, RowCount> column{};
    for (std::size_t row = 0; row < RowCount; ++row) {
        column[row] = Control<T>(window, RowNames[row].*name);
    }
    return column;
}

} // namespace

std::vector<QWidget*> Controls(const QWidget& window)
{
    // The anchors admit whole names only: "Edit12" matches, "Edit" and "MyEdit1" do not.
    static const QRegularExpression controlName(QStringLiteral("^(Label|Edit|Button|BitBtn)\\d+$"));
    const QList<QWidget*> found = window.findChildren<QWidget*>(controlName);
    return {found.begin(), found.end()};
}

std::array<QLabel*, RowCount> QuestionLabels(const QWidget& window)
{
    return Column<QLabel>(window, &TRowNames::Question);
}

std::array<TEdit*, RowCount> AnswerFields(const QWidget& window)
{
    return Column<TEdit>(window, &TRowNames::Answer);
}

std::array<QLabel*, RowCount> VerdictLabels(const QWidget& window)
{
    return Column<QLabel>(window, &TRowNames::Verdict);
}
