// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextToInteger.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Converts typed text to a signed 32-bit integer without throwing, or with an exception for
// callers that prefer one. TryTextToInteger strips leading spaces, picks the base from the prefix
// and hands the remaining characters to ReadMagnitude, which refuses an empty run, a foreign
// character or a value above the limit. TextToInteger wraps it and raises EConvertError instead of
// returning empty.
constexpr std::uint64_t MaxNegativeMagnitude = 2'147'483'648u;
constexpr std::uint64_t MaxHexPattern = 0xFFFF'FFFFu;

std::optional<int> DigitValue(char c, int base)
{
    // Starting at base makes any unmatched character fail the test below, as does a letter in base
    // 10: 'f' gives 15.
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    if (value >= base) {
        return std::nullopt;
    }
    return value;
}

// All of `digits` must be digits of `base`, at least one, and their value at most `limit`.
std::optional<std::uint64_t> ReadMagnitude(std::string_view digits, int base, std::uint64_t limit)
{
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        const auto digit = DigitValue(c, base);
        if (!digit) {
            return std::nullopt;
        }
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*digit);
        // Stopping at the limit keeps the accumulator far from overflow on long inputs.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return magnitude;
}

} // namespace

std::optional<std::int32_t> TryTextToInteger(std::string_view text)
{
    // For a text of spaces alone the search returns npos; min turns that into the whole length,
    // leaving an empty text that is refused later.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));

    std::optional<std::string_view> hexDigits;
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        hexDigits = text.substr(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        hexDigits = text.substr(2);
    }
    if (hexDigits) {
        const auto pattern = ReadMagnitude(*hexDigits, 16, MaxHexPattern);
        if (!pattern) {
            return std::nullopt;
        }
        // The 32 bits are reinterpreted, so $FFFFFFFF becomes -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*pattern));
    }

    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    // The negative range reaches one further: -2147483648 is read, 2147483648 is not.
    const auto magnitude =
        ReadMagnitude(text, 10, negative ? MaxNegativeMagnitude : MaxNegativeMagnitude - 1);
    if (!magnitude) {
        return std::nullopt;
    }
    // Widened before negating, because 2147483648 does not fit in 32 bits.
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string ConversionErrorMessage(std::string_view text)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the chain of operator+.
    std::string message = "'";
    message.append(text).append("' n'est pas une valeur entière correcte");
    return message;
}

// The std::string argument selects the private constructor; a string_view would come back here.
EConvertError::EConvertError(std::string_view text)
    : EConvertError(ConversionErrorMessage(text))
{}

// The base class copies the message before message_ takes it over, since bases are initialised
// first.
EConvertError::EConvertError(std::string message)
    : std::runtime_error(message)
    , message_(std::move(message))
{}

std::int32_t TextToInteger(std::string_view text)
{
    // Tests for presence, not value, so a text reading as 0 is returned normally.
    if (const auto value = TryTextToInteger(text)) {
        return *value;
    }
    throw EConvertError(text);
}
