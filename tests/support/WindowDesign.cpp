// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowDesign.h"

// Holds the names, texts and rectangles the tests expect, as literals. The rectangles of the
// question rows are computed from RowNames, so the order of its entries decides both a row's index
// and its height in the window.
const std::array<TRowNames, RowCount> RowNames{{
    {"Label2", "Edit2", "Label13"},
    {"Label3", "Edit3", "Label14"},
    {"Label4", "Edit4", "Label15"},
    {"Label5", "Edit5", "Label16"},
    {"Label6", "Edit6", "Label17"},
    {"Label7", "Edit7", "Label18"},
    {"Label8", "Edit8", "Label19"},
    {"Label9", "Edit9", "Label20"},
    {"Label10", "Edit10", "Label21"},
    {"Label11", "Edit11", "Label22"},
    {"Label26", "Edit12", "Label27"},
    {"Label28", "Edit13", "Label29"},
}};

QString Prompt(std::int32_t table)
{
    return QStringLiteral("Donne les réponses aux questions sur le livret de %1").arg(table);
}

QString Question(std::int32_t multiplier, std::int32_t table)
{
    // The first arg fills %1 and the second %2, so 3 and 7 give "3 x 7".
    return QStringLiteral("%1 x %2").arg(multiplier).arg(table);
}

QString Score(std::int32_t correct)
{
    return QStringLiteral("Tu as donné %1 réponse justes !").arg(correct);
}

QString TimeLine(std::int64_t seconds)
{
    return QStringLiteral("Tu as mis %1 secondes pour faire tout juste!").arg(seconds);
}

QString AttemptsLine(std::int32_t attempts)
{
    return QStringLiteral("Et il t'a fallu %1 essais!").arg(attempts);
}

QString ConversionMessage(const QString& text)
{
    return "'" + text + QStringLiteral("' n'est pas une valeur entière correcte");
}

const QMap<QString, QRect>& DesignGeometry()
{
    // Built on the first call and shared afterwards. That call reads RowNames, so it must not come
    // from the initializer of a global in another file, which may run before RowNames is filled.
    static const QMap<QString, QRect> geometry = [] {
        QMap<QString, QRect> controls{
            {"Label1", {96, 8, 243, 22}},    {"Label12", {16, 48, 357, 18}},
            {"Edit1", {384, 40, 49, 30}},    {"Button1", {72, 72, 177, 41}},
            {"Label23", {12, 80, 421, 27}},  {"Button2", {64, 608, 177, 41}},
            {"Label24", {12, 615, 421, 27}}, {"Label25", {12, 656, 421, 27}},
            {"Button3", {64, 696, 177, 41}}, {"BitBtn1", {336, 696, 97, 41}},
        };
        // The answer field stands a little higher than its row's labels.
        int top = 128;
        // Rows lie 40 pixels apart: row 1 has its labels at 128 and its field at 123, row 12 its
        // labels at 568.
        for (const TRowNames& row : RowNames) {
            controls.insert(row.Question, {12, top, 75, 27});
            controls.insert(row.Answer, {104, top - 5, 49, 30});
            controls.insert(row.Verdict, {164, top, 221, 27});
            top += 40;
        }
        return controls;
    }();
    return geometry;
}
