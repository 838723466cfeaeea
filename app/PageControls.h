// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Controls.h"

#include <emscripten/val.h>
#include <functional>
#include <vector>

// The window's controls in the browser: the page's elements of the same names, which the page
// lays out as the window's design does.
class TPageControls final : public TControls {
public:
    using TErrorReport = std::function<void(std::string_view message)>;

    explicit TPageControls(TErrorReport errorReport);

    emscripten::val Element(TControlId control) const
    {
        return elements_[static_cast<std::size_t>(control)];
    }

    // Once a handler has run: the message lines it showed, or had said again, are spoken and
    // brought into view, with the focused control where the view holds both.
    void HandlerDone();

    void Show(TControlId control) override;
    void Hide(TControlId control) override;
    bool IsVisible(TControlId control) const override;
    std::string Text(TControlId control) const override;
    void SetText(TControlId control, std::string_view text) override;
    void SetFontColor(TControlId control, TColour colour) override;
    void GiveFocus(TControlId control) override;
    void SetAccessibleName(TControlId control, std::string_view name) override;
    void SetAccessibleDescription(TControlId control, std::string_view description) override;
    void AnnounceAgain(TControlId line) override;
    void ReportError(std::string_view message) override;

private:
    TErrorReport errorReport_;
    std::vector<emscripten::val> elements_;
    std::vector<TControlId> linesToAnnounce_;
};

// Options that have scrollIntoView move the view down no more than it must, and across to the
// leftmost place that shows the focused control: what a field answers stands on its left.
emscripten::val FocusInView();

// Speaks `texts` through the page's live region, each once, even where the same text was the
// last one spoken.
void AnnounceOnPage(std::vector<std::string> texts);
