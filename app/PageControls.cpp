// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageControls.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <string>
#include <utility>

using emscripten::val;

namespace {

val Document()
{
    return val::global("document");
}

val ById(std::string_view id)
{
    return Document().call<val>("getElementById", std::string(id));
}

bool IsField(TControlId control)
{
    return ControlName(control).starts_with("Edit");
}

bool IsMessageLine(TControlId control)
{
    return control == TControlId::Label23 || control == TControlId::Label24 ||
           control == TControlId::Label25;
}

val InView(const char* across)
{
    val options = val::object();
    options.set("block", "nearest");
    options.set("inline", across);
    return options;
}

// What is still to be spoken. A live region speaks what is added to it, so it is emptied first
// and given the texts a moment later: the same text twice is then spoken twice.
std::vector<std::string> pendingAnnouncements;

void AddPendingAnnouncements()
{
    const val announcer = ById("announcer");
    for (const std::string& text : pendingAnnouncements) {
        val line = Document().call<val>("createElement", std::string("p"));
        line.set("textContent", text);
        announcer.call<void>("append", line);
    }
    pendingAnnouncements.clear();
}

constexpr int AnnouncementDelayMs = 50;

} // namespace

val FocusInView()
{
    return InView("end");
}

EMSCRIPTEN_BINDINGS(page_announcer)
{
    emscripten::function("tabrellesAddAnnouncements", &AddPendingAnnouncements);
}

void AnnounceOnPage(std::vector<std::string> texts)
{
    ById("announcer").call<void>("replaceChildren");
    pendingAnnouncements = std::move(texts);
    val::global("setTimeout")(val::module_property("tabrellesAddAnnouncements"),
                              AnnouncementDelayMs);
}

TPageControls::TPageControls(TErrorReport errorReport)
    : errorReport_(std::move(errorReport))
{
    elements_.reserve(ControlCount);
    for (std::size_t i = 0; i < ControlCount; ++i) {
        elements_.push_back(ById(ControlName(static_cast<TControlId>(i))));
    }
}

void TPageControls::HandlerDone()
{
    if (linesToAnnounce_.empty()) {
        return;
    }
    std::vector<std::string> texts;
    const val focused = Document()["activeElement"];
    if (!focused.isNull()) {
        focused.call<void>("scrollIntoView", FocusInView());
    }
    // The last line brought into view wins where the view cannot hold them all.
    for (const TControlId line : linesToAnnounce_) {
        if (IsVisible(line)) {
            texts.push_back(Text(line));
            // A line wider than the view shows from its start.
            Element(line).call<void>("scrollIntoView", InView("start"));
        }
    }
    linesToAnnounce_.clear();
    AnnounceOnPage(std::move(texts));
}

void TPageControls::Show(TControlId control)
{
    if (IsMessageLine(control) && !IsVisible(control)) {
        linesToAnnounce_.push_back(control);
    }
    Element(control).set("hidden", false);
}

void TPageControls::Hide(TControlId control)
{
    Element(control).set("hidden", true);
    std::erase(linesToAnnounce_, control);
}

bool TPageControls::IsVisible(TControlId control) const
{
    return !Element(control)["hidden"].as<bool>();
}

std::string TPageControls::Text(TControlId control) const
{
    return Element(control)[IsField(control) ? "value" : "textContent"].as<std::string>();
}

void TPageControls::SetText(TControlId control, std::string_view text)
{
    Element(control).set(IsField(control) ? "value" : "textContent", std::string(text));
}

void TPageControls::SetFontColor(TControlId control, TColour colour)
{
    const std::string css = "rgb(" + std::to_string(colour.Red) + ", " +
                            std::to_string(colour.Green) + ", " + std::to_string(colour.Blue) + ")";
    Element(control)["style"].set("color", css);
}

void TPageControls::GiveFocus(TControlId control)
{
    // The browser brings the control into view. A field's text is selected, so that what is
    // typed replaces it: here, as the focus event does not come while the page itself is not
    // focused.
    Element(control).call<void>("focus");
    Element(control).call<void>("scrollIntoView", FocusInView());
    if (IsField(control)) {
        Element(control).call<void>("select");
    }
}

void TPageControls::SetAccessibleName(TControlId control, std::string_view name)
{
    Element(control).call<void>("setAttribute", std::string("aria-label"), std::string(name));
}

void TPageControls::SetAccessibleDescription(TControlId control, std::string_view description)
{
    // The field is described by an element of its own, hidden, which holds the description.
    ById(std::string(ControlName(control)) + "-description")
        .set("textContent", std::string(description));
}

void TPageControls::AnnounceAgain(TControlId line)
{
    if (std::find(linesToAnnounce_.begin(), linesToAnnounce_.end(), line) ==
        linesToAnnounce_.end()) {
        linesToAnnounce_.push_back(line);
    }
}

void TPageControls::ReportError(std::string_view message)
{
    errorReport_(message);
}
