// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast measure against figures worked out apart from it: WCAG's own examples, and the
// pairs the README gives for the window's colours, which WCAG's formula gives as well when
// computed by hand.
#include "SchemeColours.h"

#include "Colours.h"

#include <QColor>

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Gives the colour as #rrggbb, without its alpha. Comparing these strings compares the visible
// colour, whatever way the QColor stores it, and makes a failure readable.
std::string Name(const QColor& colour)
{
    return colour.name().toStdString();
}

struct TContrastCase {
    const char* name;
    QColor text;
    QColor background;
    // To two decimals, as published.
    double ratio;
};

// Describes a failing row by its two colours and the expected ratio.
void PrintTo(const TContrastCase& row, std::ostream* out)
{
    *out << Name(row.text) << " on " << Name(row.background) << ", " << row.ratio << ":1";
}

class ContrastRatioOf : public testing::TestWithParam<TContrastCase> {};

// The ratio must not depend on which colour is the text, so both orders are tried. The tolerance
// of 0.005 is half a unit of the second decimal, the precision of the figures in the rows.
TEST_P(ContrastRatioOf, IsTheFigureWorkedOutByHand)
{
    const TContrastCase& row = GetParam();
    EXPECT_NEAR(ContrastRatio(row.text, row.background), row.ratio, 0.005);
    EXPECT_NEAR(ContrastRatio(row.background, row.text), row.ratio, 0.005);
}

// Read as red, green and blue; this constructor ignores alpha, so the colour is opaque.
const QColor White(0xffffff);

INSTANTIATE_TEST_SUITE_P(
    Wcag, ContrastRatioOf,
    testing::Values(TContrastCase{"BlackOnWhite", ToQColor(clBlack), White, 21.0},
                    TContrastCase{"WhiteOnWhite", White, White, 1.0},
                    // The lightest grey that reads as body text on white, and the next one.
                    TContrastCase{"Grey767676OnWhite", QColor(0x767676), White, 4.54},
                    TContrastCase{"Grey777777OnWhite", QColor(0x777777), White, 4.48},
                    TContrastCase{"Grey595959OnWhite", QColor(0x595959), White, 7.0},
                    TContrastCase{"RedOnWhite", QColor(0xff0000), White, 4.0}),
    [](const auto& info) { return info.param.name; });

// Black has luminance 0, so its rows show the background's directly: 20.31 x 0.05 - 0.05 gives
// about 0.966 for cream, against 1 for white. A change to one of the named colours shows up here
// as a ratio that no longer matches.
INSTANTIATE_TEST_SUITE_P(
    Readme, ContrastRatioOf,
    testing::Values(TContrastCase{"BlackOnCream", ToQColor(clBlack), ToQColor(clCream), 20.31},
                    TContrastCase{"RedOnCream", ToQColor(clRed), ToQColor(clCream), 3.87},
                    TContrastCase{"GreenOnCream", ToQColor(clGreen), ToQColor(clCream), 4.97},
                    TContrastCase{"BlueOnCream", ToQColor(clBlue), ToQColor(clCream), 8.31},
                    TContrastCase{"AdwaitaDarkAnswer", QColor(0xf0f0f0), QColor(0x242424), 13.62},
                    TContrastCase{"LightButton", ToQColor(clBlack), QColor(0xeeeeee), 18.10},
                    TContrastCase{"LightDisabledField", ToQColor(clBlack), QColor(0xefefef), 18.26},
                    TContrastCase{"AdwaitaDarkButton", QColor(0xf0f0f0), QColor(0x454545), 8.41}),
    [](const auto& info) { return info.param.name; });

// The order of the colours matters here, unlike in the contrast rows: `preferred` is the one to
// keep if it reads well against `other`.
struct TReadableCase {
    const char* name;
    QColor preferred;
    QColor other;
    QColor chosen;
};

void PrintTo(const TReadableCase& row, std::ostream* out)
{
    *out << Name(row.preferred) << " against " << Name(row.other) << " gives " << Name(row.chosen);
}

class ReadableAgainstTakes : public testing::TestWithParam<TReadableCase> {};

// Compares names rather than QColor objects, since two QColors showing the same colour can differ
// in how they store it.
TEST_P(ReadableAgainstTakes, ThePreferredColourOnlyFromFourAndAHalfToOne)
{
    const TReadableCase& row = GetParam();
    EXPECT_EQ(Name(ReadableAgainst(row.preferred, row.other)), Name(row.chosen));
}

// The first two rows straddle the limit: 4.54 keeps the grey, 4.48 loses it. The replacement
// depends on the other colour. Against white, cream or the pale grey field it is black; against
// 0x242424, where black reaches about 1.35 and white about 15.5, it is white. A fallback fixed at
// black would fail that row.
INSTANTIATE_TEST_SUITE_P(
    Threshold, ReadableAgainstTakes,
    testing::Values(
        TReadableCase{"Grey767676OnWhiteReads", QColor(0x767676), White, QColor(0x767676)},
        TReadableCase{"Grey777777OnWhiteGivesWayToBlack", QColor(0x777777), White,
                      ToQColor(clBlack)},
        TReadableCase{"RedOnWhiteGivesWayToBlack", QColor(0xff0000), White, ToQColor(clBlack)},
        TReadableCase{"AdwaitaDarkTextOnCreamGivesWayToBlack", QColor(0xf0f0f0), ToQColor(clCream),
                      ToQColor(clBlack)},
        TReadableCase{"BlackOnAdwaitaDarkFieldGivesWayToWhite", ToQColor(clBlack), QColor(0x242424),
                      White},
        TReadableCase{"GreyedTextOnDisabledFieldGivesWayToBlack", QColor(0xbebebe),
                      QColor(0xefefef), ToQColor(clBlack)}),
    [](const auto& info) { return info.param.name; });

} // namespace
