// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised for any typed text that is not an integer; its message quotes the text as typed.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(std::string_view text);

    // The whole message; what() ends at the first NUL the typed text may hold.
    const std::string& Message() const { return message_; }

private:
    explicit EConvertError(std::string message);

    std::string message_;
};

// The message of the conversion error for `text`, quoting it as typed.
std::string ConversionErrorMessage(std::string_view text);

// Reads a signed 32-bit integer: leading spaces, then either an optionally signed decimal
// number or a hexadecimal one after "$", "x", "X", "0x" or "0X" (a 32-bit two's-complement
// pattern), and nothing after it. Empty for any other text.
std::optional<std::int32_t> TryTextToInteger(std::string_view text);

// As TryTextToInteger, raising EConvertError for a text that is not an integer.
std::int32_t TextToInteger(std::string_view text);
