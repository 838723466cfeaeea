// SPDX-License-Identifier: GPL-3.0-or-later
#include "SchemeColours.h"

#include "Colours.h"

#include <QtMath>

#include <algorithm>
#include <initializer_list>

namespace {

// Keeps texts readable under the user's colour scheme. The two palette builders pass scheme
// colours through ReadableAgainst, which keeps a colour or replaces it with black or white
// according to ContrastRatio, itself worked out from the luminances computed here.
double Luminance(const QColor& colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

// Every group a window can be drawn in: focused, behind another window such as the error box,
// and disabled, which nothing here does but a scheme's greyed colours would not read either.
constexpr std::initializer_list<QPalette::ColorGroup> DrawnGroups{
    QPalette::Active, QPalette::Inactive, QPalette::Disabled};

} // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    // Sorting the two makes the order of the arguments irrelevant. White on black gives 1.05 /
    // 0.05 = 21.
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

QColor ReadableAgainst(const QColor& preferred, const QColor& other)
{
    if (ContrastRatio(preferred, other) >= ReadableContrast) {
        return preferred;
    }
    // One of the two always suffices: with black at luminance 0, their ratios against any colour
    // multiply to 21, so the larger is at least about 4.58, above ReadableContrast.
    const QColor white(Qt::white);
    return ContrastRatio(ToQColor(clBlack), other) >= ContrastRatio(white, other)
               ? ToQColor(clBlack)
               : white;
}

QPalette CreamWindowPalette(QPalette scheme)
{
    // Without a group, this sets cream in all of them, matching the checks against cream below.
    scheme.setColor(QPalette::Window, ToQColor(clCream));
    for (const QPalette::ColorGroup group : DrawnGroups) {
        scheme.setColor(
            group, QPalette::WindowText,
            ReadableAgainst(scheme.color(group, QPalette::WindowText), ToQColor(clCream)));
        scheme.setColor(group, QPalette::Text,
                        ReadableAgainst(scheme.color(group, QPalette::Text),
                                        scheme.color(group, QPalette::Base)));
        scheme.setColor(group, QPalette::ButtonText,
                        ReadableAgainst(scheme.color(group, QPalette::ButtonText),
                                        scheme.color(group, QPalette::Button)));
    }
    return scheme;
}

// The reverse of the window's palette: the text is fixed and the background adapts to it.
QPalette FieldPalette(QPalette inherited, const QColor& text)
{
    inherited.setColor(QPalette::Text, text);
    for (const QPalette::ColorGroup group : DrawnGroups) {
        inherited.setColor(group, QPalette::Base,
                           ReadableAgainst(inherited.color(group, QPalette::Base), text));
    }
    return inherited;
}
