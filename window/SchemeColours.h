// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colours.h"

#include <QColor>
#include <QPalette>

inline QColor ToQColor(TColour colour)
{
    return QColor(colour.Red, colour.Green, colour.Blue);
}

// WCAG 2's lowest contrast for body text; the window's 16 px instruction is body text.
inline constexpr double ReadableContrast = 4.5;

// Contrast ratio of two sRGB colours as WCAG 2 defines it, from 1 (same) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// `preferred` if it reaches ReadableContrast against `other`; otherwise black or white, whichever
// stands out more from `other`.
QColor ReadableAgainst(const QColor& preferred, const QColor& other);

// The window's palette in the user's colour scheme, in each colour group: cream behind every
// label, the scheme's window text where it reads on cream (black where a dark scheme's light
// text would vanish), and the scheme's field and button colours with their texts where those
// read on them (black or white where greyed text would not).
QPalette CreamWindowPalette(QPalette scheme);

// A field whose text is always `text`, in each colour group: the inherited field colour where
// `text` reads on it, else black or white.
QPalette FieldPalette(QPalette inherited, const QColor& text);
