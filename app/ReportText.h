// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The message as the error report shows it: a full stop is added unless it is empty or already
// ends in a character that sorts at or before ".", such as "!", "," or "." itself. UTF-8.
std::string ErrorReportText(std::string_view message);

// The longest report shown whole, in UTF-16 units as both platforms count a text: the conversion
// message of up to 80 characters typed, which fits a screen 800 pixels wide even without a space.
inline constexpr std::size_t LongestWholeReport = 121;
// What a shortened report keeps around its "…": enough of the start to recognise what was
// typed, and of the end to keep the conversion message whole.
inline constexpr std::size_t KeptReportStart = 40;
inline constexpr std::size_t KeptReportEnd = 60;
// A look this far around a cut is enough to find the edge of the character there.
inline constexpr std::size_t CharacterReach = 16;
