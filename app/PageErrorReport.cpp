// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageErrorReport.h"

#include "ReportText.h"

#include <algorithm>
#include <cstddef>

using emscripten::val;

namespace {

val ById(const char* id)
{
    return val::global("document").call<val>("getElementById", std::string(id));
}

// The value of one hexadecimal digit in either case, or -1 for any other character, which is how
// PercentDecoded tells an escape from a plain per cent sign.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// An address spells a file name's accents in per cent escapes; one that is not an escape stays.
std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length is checked first, so a per cent sign among the last two characters is copied
        // as it stands. "%C3%A9" gives the bytes 12 * 16 + 3 = 195 and 10 * 16 + 9 = 169, which
        // together are "é" in UTF-8.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
            HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// The position nearest `cut` in `text` that does not split a character, not after it when
// `backwards`: the browser's own grapheme segmenter knows where characters end.
std::size_t CharacterEdge(const val& text, std::size_t cut, bool backwards)
{
    const val intl = val::global("Intl");
    if (intl["Segmenter"].isUndefined()) {
        return cut;
    }
    // The positions are unsigned: without the test, a cut nearer the start than the reach would
    // wrap round to a huge number.
    const std::size_t from = cut > CharacterReach ? cut - CharacterReach : 0;
    const val around = text.call<val>("slice", from, from + 2 * CharacterReach);
    val options = val::object();
    options.set("granularity", "grapheme");
    const val segmenter = intl["Segmenter"].new_(std::string("fr"), options);
    // The segmenter counts from the start of the slice, hence the subtraction here and the
    // addition below. It answers undefined for a position at or past the slice's end.
    const val segment = segmenter.call<val>("segment", around).call<val>("containing", cut - from);
    if (segment.isUndefined()) {
        return cut;
    }
    const auto start = from + segment["index"].as<std::size_t>();
    // With a character of three units at 99, a cut at 100 gives 99 backwards and 102 forwards; a
    // cut at 99 stays there either way.
    if (start == cut || backwards) {
        return start;
    }
    return start + segment["segment"]["length"].as<std::size_t>();
}

} // namespace

std::string PageApplicationTitle(std::string_view pathname)
{
    const std::string path = PercentDecoded(pathname);
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0: the whole path is then the
    // file name.
    const std::string fileName = path.substr(path.rfind('/') + 1);
    const std::string name = fileName.substr(0, fileName.find('.'));
    // An address that ends in a slash names no file.
    if (name.empty()) {
        return "Tabrelles";
    }
    // Array.from splits by code point, so an accented first letter is capitalised whole. The shift
    // also removes it from the array, so it must come before the join.
    const val characters = val::global("Array").call<val>("from", val(name));
    const val first = characters.call<val>("shift").call<val>("toUpperCase");
    return first.as<std::string>() +
           characters.call<val>("join", std::string()).call<val>("toLowerCase").as<std::string>();
}

TPageErrorBox::TPageErrorBox()
    : dialog_(ById("errorbox"))
{
    const std::string pathname = val::global("location")["pathname"].as<std::string>();
    ById("errorbox-title").set("textContent", PageApplicationTitle(pathname));
}

void TPageErrorBox::Show(std::string_view message)
{
    const val text(ErrorReportText(message));
    // Counted in the browser's UTF-16 units, as slice counts them, not in the UTF-8 bytes of
    // `message`.
    const auto length = text["length"].as<std::size_t>();
    val shown = ById("errorbox-message");
    val details = ById("errorbox-details");
    if (length <= LongestWholeReport) {
        shown.set("textContent", text);
        details.set("hidden", true);
        ById("errorbox-full").set("textContent", std::string());
    } else {
        // Laid out whole, a long report would make the box taller than the screen.
        const std::size_t start = CharacterEdge(text, KeptReportStart, true);
        const std::size_t end = CharacterEdge(text, length - KeptReportEnd, false);
        shown.set("textContent", text.call<val>("slice", 0, start).as<std::string>() + "…" +
                                     text.call<val>("slice", end).as<std::string>());
        details.set("open", false);
        details.set("hidden", false);
        ById("errorbox-full").set("textContent", text);
    }
    // Read before showModal, which moves the focus into the dialog.
    returnFocus_ = pressed_.isNull() ? val::global("document")["activeElement"] : pressed_;
    dialog_.call<void>("showModal");
    KeepFocusOnOk();
}

void TPageErrorBox::Answer()
{
    dialog_.call<void>("close");
    // At once: the close event comes a moment later, after keys that may have moved the focus on.
    Closed();
}

void TPageErrorBox::KeepFocusOnOk()
{
    ById("errorbox-ok").call<void>("focus");
}

void TPageErrorBox::Closed()
{
    if (!returnFocus_.isNull() && !returnFocus_.isUndefined()) {
        returnFocus_.call<void>("focus");
    }
    // Answer runs this before the close event does; cleared, it leaves that second call nothing to
    // focus.
    returnFocus_ = val::null();
}
