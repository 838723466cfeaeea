// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextToInteger.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// The text is a std::string rather than a char pointer, so that its length is explicit and it can
// hold any byte.
struct TReadCase {
    const char* name;
    std::string text;
    std::int32_t value;
};

struct TRejectCase {
    const char* name;
    std::string text;
};

// A failing row tells the text it tried, escaped, not its bytes.
void PrintTo(const TReadCase& row, std::ostream* out)
{
    *out << testing::PrintToString(row.text) << " reads " << row.value;
}

// Without a value to show, since a rejected text has none.
void PrintTo(const TRejectCase& row, std::ostream* out)
{
    *out << testing::PrintToString(row.text);
}

class TextToIntegerReads : public testing::TestWithParam<TReadCase> {};

// The throwing and the optional form must agree. An empty optional does not equal a number, so the
// second check also fails if the text is refused.
TEST_P(TextToIntegerReads, Value)
{
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().value);
    EXPECT_EQ(TryTextToInteger(GetParam().text), GetParam().value);
}

// Hexadecimal digits fill a 32-bit pattern that is then read as signed: $15 is 16 + 5 = 21,
// $80000000 the minimum and $FFFFFFFF is -1. A leading zero does not mean octal: "021" is 21, not
// 17. The minimum is written as -2147483647 - 1 because 2147483648 does not fit an int, so
// negating it would not give an int constant. Leading zeros do not count towards overflow, however
// many there are.
INSTANTIATE_TEST_SUITE_P(
    Grammar, TextToIntegerReads,
    testing::Values(
        TReadCase{"Zero", "0", 0}, TReadCase{"Plain", "7", 7},
        TReadCase{"LeadingSpaces", "   7", 7}, TReadCase{"LeadingZeros", "021", 21},
        TReadCase{"Plus", "+21", 21}, TReadCase{"Minus", "-3", -3},
        TReadCase{"SpacesThenSign", "  -0", 0}, TReadCase{"Max", "2147483647", 2147483647},
        TReadCase{"Min", "-2147483648", -2147483647 - 1},
        TReadCase{"MinWithLeadingZeros", "-0000002147483648", -2147483647 - 1},
        TReadCase{"Dollar", "$15", 21}, TReadCase{"SmallX", "x15", 21},
        TReadCase{"CapitalX", "X15", 21}, TReadCase{"ZeroSmallX", "0x15", 21},
        TReadCase{"ZeroCapitalX", "0X15", 21}, TReadCase{"MixedCaseHex", "$aBcD", 0xABCD},
        TReadCase{"SpacesThenHex", " $7", 7}, TReadCase{"HexLeadingZeros", "$000000000007", 7},
        TReadCase{"HexHighestPositive", "$7FFFFFFF", 2147483647},
        TReadCase{"HexSignBitIsNegative", "$80000000", -2147483647 - 1},
        TReadCase{"HexAllOnesIsMinusOne", "$FFFFFFFF", -1}),
    [](const auto& info) { return info.param.name; });

class TextToIntegerRejects : public testing::TestWithParam<TRejectCase> {};

// The message must carry the text untouched, spaces and prefix included, and be the same whether
// built directly or carried by the exception.
TEST_P(TextToIntegerRejects, QuotingTheTextAsTyped)
{
    const std::string& text = GetParam().text;
    EXPECT_EQ(TryTextToInteger(text), std::nullopt);
    EXPECT_EQ(ConversionErrorMessage(text), "'" + text + "' n'est pas une valeur entière correcte");
    try {
        TextToInteger(text);
        // Reached if nothing was thrown. FAIL records the failure and returns from the test; by
        // default it throws nothing that the handler below could catch.
        FAIL() << "accepted '" << text << "'";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' n'est pas une valeur entière correcte");
    }
}

// Spaces are accepted in front but nowhere else, a sign goes with decimal digits only, and a
// prefix needs at least one digit after it. The decimal limits are uneven: 2147483648 is refused
// although its negative is accepted. In hexadecimal the limit is eight significant digits, so
// $100000000 is one past the end. The text with a NUL is built with an explicit length of 2, since
// a plain literal would stop at the NUL and leave a valid "7".
INSTANTIATE_TEST_SUITE_P(
    Grammar, TextToIntegerRejects,
    testing::Values(TRejectCase{"Empty", ""}, TRejectCase{"SpacesOnly", "   "},
                    TRejectCase{"LoneMinus", "-"}, TRejectCase{"LonePlus", "+"},
                    TRejectCase{"LoneDollar", "$"}, TRejectCase{"LoneX", "x"},
                    TRejectCase{"LoneZeroX", "0x"}, TRejectCase{"TrailingSpace", "7 "},
                    TRejectCase{"TrailingLetter", "7a"}, TRejectCase{"LeadingTab", "\t7"},
                    TRejectCase{"SpaceAfterSign", "- 7"}, TRejectCase{"DoubleSign", "--7"},
                    TRejectCase{"SignBeforeDollar", "-$15"},
                    TRejectCase{"SignBeforeZeroX", "+0x15"}, TRejectCase{"SpaceAfterPrefix", "$ 7"},
                    TRejectCase{"HexLetterInDecimal", "1A"}, TRejectCase{"NotHexDigit", "$1G"},
                    TRejectCase{"DoublePrefix", "0x$7"}, TRejectCase{"AboveMax", "2147483648"},
                    TRejectCase{"BelowMin", "-2147483649"},
                    TRejectCase{"FarAboveMax", "99999999999999999999999"},
                    TRejectCase{"HexAboveAllOnes", "$100000000"},
                    // 2^64 + 7, which a 64-bit accumulator checked only at the end reads as 7.
                    TRejectCase{"TwoToTheSixtyFourPlusSeven", "18446744073709551623"},
                    TRejectCase{"MinusTwoToTheSixtyFourPlusSeven", "-18446744073709551623"},
                    TRejectCase{"HexTwoToTheSixtyFourPlusSeven", "$10000000000000007"},
                    TRejectCase{"Word", "abc"}, TRejectCase{"Accented", "é"},
                    TRejectCase{"FullWidthDigit", "\xEF\xBC\x97"},
                    TRejectCase{"EmbeddedNul", std::string("7\0", 2)}),
    [](const auto& info) { return info.param.name; });

} // namespace
