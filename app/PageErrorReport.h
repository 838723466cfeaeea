// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <emscripten/val.h>
#include <string>
#include <string_view>

// The application's name, from the page's file name as the desktop's comes from the
// executable's. A page's name is in lower case by the web's custom, so the name takes a
// capital: "tabrelles.html" gives "Tabrelles".
std::string PageApplicationTitle(std::string_view pathname);

// The page's error box: its dialog, modal over the window, captioned with the application's
// name, with the error icon, the message and one OK button.
class TPageErrorBox {
public:
    TPageErrorBox();

    // The button whose handler runs: the focus goes back to it when a box it opened goes, even
    // in a browser that does not focus a button that is clicked.
    void Pressing(const emscripten::val& button) { pressed_ = button; }
    void Pressed() { pressed_ = emscripten::val::null(); }
    // Shows `message` and returns at once: nothing in a page can wait for the box. The focus goes
    // back, when the box goes, to the button pressed, or else to the control that had it.
    void Show(std::string_view message);
    // OK, Enter, Space or Escape, each from a fresh press.
    void Answer();
    // Gives the focus back to OK, where the keys answer the box.
    void KeepFocusOnOk();
    // The dialog has closed, however it was closed.
    void Closed();

private:
    emscripten::val dialog_;
    emscripten::val pressed_ = emscripten::val::null();
    emscripten::val returnFocus_ = emscripten::val::null();
};
