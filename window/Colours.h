// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// A colour as the window's design gives it, in sRGB, for every platform that draws the window.
struct TColour {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    bool operator==(const TColour&) const = default;
};

inline constexpr TColour clRed{255, 0, 0};
inline constexpr TColour clGreen{0, 128, 0};
inline constexpr TColour clBlue{0, 0, 255};
inline constexpr TColour clBlack{0, 0, 0};
inline constexpr TColour clCream{255, 251, 240};
