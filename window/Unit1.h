// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Controls.h"
#include "DrillOperations.h"

#include <cstdint>
#include <string>
#include <string_view>

// A question as a screen reader should speak it: "3 fois 7" for the 3 x 7 the row shows, whose
// letter would be spelt out.
std::string SpokenQuestion(std::int32_t multiplier, std::int32_t table);

// The window's handlers, on whichever platform's controls. Which controls are visible is the
// only record of where the child is: choosing a table, answering, or done.
class TForm1 {
public:
    // What the window asks for first, and what names the table-number field.
    static constexpr std::string_view Instruction =
        "Donne ici le chiffre du Livret que tu désires entraîner";

    TForm1(TDrill drill, TControls& controls);

    // "Tirage au sort": starts a drill for the table number typed in Edit1.
    void Button1Click();
    // "Vérifier": judges the twelve answers.
    void Button2Click();
    // Once the window's controls are all there.
    void FormCreate();
    // "Recommencer": back to choosing a table.
    void Button3Click();

    // The drill's state, read-only: what the window shows comes from it, and the tests and
    // benchmarks check the window against it.
    const TDrillState& DrillState() const { return drill_.State(); }

private:
    // The table-choice stage, as the window opens and as « Recommencer » brings it back.
    void ShowTableChoice();

    TDrill drill_;
    TControls& controls_;
};
