// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageStartup.h"

#include "PageControls.h"
#include "PageErrorReport.h"
#include "Unit1.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

using emscripten::val;

namespace {

// The window, its handlers and its error box, for as long as the page is open.
struct TPage {
    explicit TPage(TDrill drill)
        : controls([this](std::string_view message) { errorBox.Show(message); })
        , form(std::move(drill), controls)
    {}

    TPageErrorBox errorBox;
    TPageControls controls;
    TForm1 form;
    // A field focused by a press of the mouse or a finger keeps its caret where it was put;
    // focused any other way, its text is selected, so that what is typed replaces it.
    bool pointerFocus = false;
};

std::unique_ptr<TPage> page;

bool Pressing(const std::string& key)
{
    return key == "Enter" || key == " ";
}

// A focused button is pressed once when Enter or Space goes down, never by a held key's
// repeats: the browser presses on each repeat of Enter, and on the release of Space, which may
// come after a press has moved the focus to another button.
void ButtonKey(const val& event, const std::string& type)
{
    const auto key = event["key"].as<std::string>();
    if (!Pressing(key)) {
        return;
    }
    event.call<void>("preventDefault");
    if (type == "keydown" && !event["repeat"].as<bool>()) {
        event["currentTarget"].call<void>("click");
    }
}

void Click(const val& button, const std::string& id)
{
    page->errorBox.Pressing(button);
    if (id == "Button1") {
        page->form.Button1Click();
    } else if (id == "Button2") {
        page->form.Button2Click();
    } else if (id == "Button3") {
        page->form.Button3Click();
    } else if (id == "BitBtn1") {
        // A page cannot close itself: the page takes over and says so.
        val::global("tabrellesEnded")();
        return;
    } else if (id == "errorbox-ok") {
        page->errorBox.Answer();
        return;
    }
    page->errorBox.Pressed();
    page->controls.HandlerDone();
}

void FieldEvent(const val& event, const std::string& type)
{
    if (type == "mousedown") {
        page->pointerFocus = true;
    } else if (type == "mouseup") {
        page->pointerFocus = false;
    } else if (type == "focus") {
        if (!page->pointerFocus) {
            event["currentTarget"].call<void>("select");
        }
        page->pointerFocus = false;
    }
}

void ErrorBoxEvent(const val& event, const std::string& type)
{
    if (type == "close") {
        page->errorBox.Closed();
    } else if (type == "focus") {
        // A click on the window behind the box, or on its text, gives the box itself the focus,
        // and the keys would then answer nothing: OK keeps it.
        page->errorBox.KeepFocusOnOk();
    } else if (type == "keydown" && event["key"].as<std::string>() == "Escape") {
        // The browser would close the box on a held key's repeats too.
        event.call<void>("preventDefault");
        if (!event["repeat"].as<bool>()) {
            page->errorBox.Answer();
        }
    }
}

// Every event the page listens to comes here, from the element it was set on.
void OnPageEvent(val event)
{
    const auto type = event["type"].as<std::string>();
    const val target = event["currentTarget"];
    if (type == "resize") {
        // The on-screen keyboard has taken part of the screen: the field stays in view.
        val::global("document")["activeElement"].call<void>("scrollIntoView", FocusInView());
        return;
    }
    const auto id = target["id"].as<std::string>();
    const auto tag = target["tagName"].as<std::string>();
    if (id == "errorbox") {
        ErrorBoxEvent(event, type);
    } else if (tag == "INPUT") {
        FieldEvent(event, type);
    } else if (type == "click") {
        Click(target, id);
    } else {
        ButtonKey(event, type);
    }
}

void Listen(const val& target, std::initializer_list<const char*> types)
{
    const val listener = val::module_property("tabrellesEvent");
    for (const char* type : types) {
        target.call<void>("addEventListener", std::string(type), listener);
    }
}

} // namespace

EMSCRIPTEN_BINDINGS(page_events)
{
    emscripten::function("tabrellesEvent", &OnPageEvent);
}

void RunPage(TDrill drill)
{
    page = std::make_unique<TPage>(std::move(drill));
    for (std::size_t i = 0; i < ControlCount; ++i) {
        const val element = page->controls.Element(static_cast<TControlId>(i));
        const auto tag = element["tagName"].as<std::string>();
        if (tag == "INPUT") {
            Listen(element, {"mousedown", "mouseup", "focus"});
        } else if (tag == "BUTTON") {
            Listen(element, {"click", "keydown", "keyup"});
        }
    }
    const val document = val::global("document");
    Listen(document.call<val>("getElementById", std::string("errorbox")),
           {"keydown", "focus", "close"});
    Listen(document.call<val>("getElementById", std::string("errorbox-ok")),
           {"click", "keydown", "keyup"});
    if (const val viewport = val::global("visualViewport"); !viewport.isUndefined()) {
        Listen(viewport, {"resize"});
    }
    page->form.FormCreate();
    val::global("tabrellesStarted")();
}
