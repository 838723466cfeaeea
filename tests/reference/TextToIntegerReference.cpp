// SPDX-License-Identifier: GPL-3.0-or-later
// The reference is a deliberately naive reading: a character-class state machine that collects
// the digits, then decides the range by comparing digit strings, so it shares neither structure
// nor arithmetic with the real reader.
#include "TextToIntegerReference.h"

#include "TextToInteger.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view DecimalDigits = "0123456789";
constexpr std::string_view HexDigits = "0123456789abcdefABCDEF";
constexpr std::string_view DigitValues = "0123456789ABCDEF";

bool IsOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

enum class TStep {
    Spaces,      // nothing but spaces so far
    Sign,        // "+" or "-" read, a decimal digit must follow
    LeadingZero, // a "0" right after the spaces: a decimal digit or the "0x" prefix
    Prefix,      // a hexadecimal prefix read, a hexadecimal digit must follow
    Decimal,     // inside decimal digits
    Hex,         // inside hexadecimal digits
    Rejected,
};

struct TToken {
    bool hex = false;
    bool negative = false;
    std::string digits;
};

TStep Next(TStep step, char c, TToken& token)
{
    switch (step) {
    case TStep::Spaces:
        if (c == ' ') {
            return TStep::Spaces;
        }
        if (c == '+' || c == '-') {
            token.negative = c == '-';
            return TStep::Sign;
        }
        if (c == '$' || c == 'x' || c == 'X') {
            token.hex = true;
            return TStep::Prefix;
        }
        if (c == '0') {
            token.digits += c;
            return TStep::LeadingZero;
        }
        if (IsOneOf(c, DecimalDigits)) {
            token.digits += c;
            return TStep::Decimal;
        }
        return TStep::Rejected;
    case TStep::LeadingZero:
        if (c == 'x' || c == 'X') {
            token.hex = true;
            token.digits.clear();
            return TStep::Prefix;
        }
        [[fallthrough]];
    case TStep::Sign:
    case TStep::Decimal:
        if (IsOneOf(c, DecimalDigits)) {
            token.digits += c;
            return TStep::Decimal;
        }
        return TStep::Rejected;
    case TStep::Prefix:
    case TStep::Hex:
        if (IsOneOf(c, HexDigits)) {
            token.digits += c;
            return TStep::Hex;
        }
        return TStep::Rejected;
    case TStep::Rejected:
        break;
    }
    return TStep::Rejected;
}

// Orders two digit strings without leading zeros by the numbers they write (same base, upper
// case for hexadecimal).
bool NotAbove(const std::string& digits, std::string_view limit)
{
    if (digits.size() != limit.size()) {
        return digits.size() < limit.size();
    }
    return digits <= limit;
}

std::optional<std::int32_t> ReferenceReading(std::string_view text)
{
    TToken token;
    TStep step = TStep::Spaces;
    for (const char c : text) {
        step = Next(step, c, token);
    }
    if (step != TStep::LeadingZero && step != TStep::Decimal && step != TStep::Hex) {
        return std::nullopt;
    }

    const auto significant = token.digits.find_first_not_of('0');
    if (significant == std::string::npos) {
        return 0;
    }
    std::string digits = token.digits.substr(significant);
    for (char& c : digits) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    const std::string_view limit =
        token.hex ? "FFFFFFFF" : (token.negative ? "2147483648" : "2147483647");
    if (!NotAbove(digits, limit)) {
        return std::nullopt;
    }

    // At most ten decimal or eight hexadecimal digits remain: 64 bits hold them with room.
    const std::int64_t base = token.hex ? 16 : 10;
    std::int64_t value = 0;
    for (const char c : digits) {
        value = value * base + static_cast<std::int64_t>(DigitValues.find(c));
    }
    if (token.hex && value > 0x7FFF'FFFF) {
        value -= std::int64_t{1} << 32;
    }
    if (token.negative) {
        value = -value;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::string> DisagreementWithReference(std::string_view text)
{
    const std::optional<std::int32_t> expected = ReferenceReading(text);

    std::int32_t value = 0;
    try {
        value = TextToInteger(text);
    } catch (const EConvertError& error) {
        if (expected) {
            return "rejected a valid integer, expected " + std::to_string(*expected);
        }
        const std::string message =
            "'" + std::string(text) + "' n'est pas une valeur entière correcte";
        if (error.Message() != message) {
            return "the message does not quote the text as typed";
        }
        if (std::strcmp(error.what(), message.c_str()) != 0) {
            return "what() is not the message up to its first NUL";
        }
        return std::nullopt;
    }
    if (!expected) {
        return "accepted a text that is not an integer, read " + std::to_string(value);
    }
    if (value != *expected) {
        return "wrong value: read " + std::to_string(value) + ", expected " +
               std::to_string(*expected);
    }
    return std::nullopt;
}
