// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Colours.h"
#include "DrillState.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The window's 46 controls, in the order of its design, named as it names them.
enum class TControlId : std::uint8_t {
    Label1,
    Label2,
    Label3,
    Label4,
    Label5,
    Label6,
    Label7,
    Label8,
    Label9,
    Label10,
    Label11,
    Label12,
    Edit1,
    Button1,
    Edit2,
    Edit3,
    Edit4,
    Edit5,
    Edit6,
    Edit7,
    Edit8,
    Edit9,
    Edit10,
    Edit11,
    Label13,
    Label14,
    Label15,
    Label16,
    Label17,
    Label18,
    Label19,
    Label20,
    Label21,
    Label22,
    Button2,
    Label23,
    BitBtn1,
    Button3,
    Label24,
    Label25,
    Label26,
    Label27,
    Edit12,
    Label28,
    Label29,
    Edit13,
};
inline constexpr std::size_t ControlCount = 46;

// The control's name, which each platform gives it as its object name or element id.
std::string_view ControlName(TControlId control);

// One question row's controls.
struct TRowControls {
    TControlId Question;
    TControlId Answer;
    TControlId Verdict;
};
// Row 1 first. Rows 11 and 12 were added after the others, hence their later numbers.
inline constexpr std::array<TRowControls, RowCount> Rows{{
    {TControlId::Label2, TControlId::Edit2, TControlId::Label13},
    {TControlId::Label3, TControlId::Edit3, TControlId::Label14},
    {TControlId::Label4, TControlId::Edit4, TControlId::Label15},
    {TControlId::Label5, TControlId::Edit5, TControlId::Label16},
    {TControlId::Label6, TControlId::Edit6, TControlId::Label17},
    {TControlId::Label7, TControlId::Edit7, TControlId::Label18},
    {TControlId::Label8, TControlId::Edit8, TControlId::Label19},
    {TControlId::Label9, TControlId::Edit9, TControlId::Label20},
    {TControlId::Label10, TControlId::Edit10, TControlId::Label21},
    {TControlId::Label11, TControlId::Edit11, TControlId::Label22},
    {TControlId::Label26, TControlId::Edit12, TControlId::Label27},
    {TControlId::Label28, TControlId::Edit13, TControlId::Label29},
}};

// What the handlers do to the window's controls: the few operations its design names, which
// each platform's window provides. Texts are UTF-8.
class TControls {
public:
    virtual ~TControls() = default;

    virtual void Show(TControlId control) = 0;
    virtual void Hide(TControlId control) = 0;
    virtual bool IsVisible(TControlId control) const = 0;
    // A label's or a button's caption, or a field's text.
    virtual std::string Text(TControlId control) const = 0;
    virtual void SetText(TControlId control, std::string_view text) = 0;
    virtual void SetFontColor(TControlId control, TColour colour) = 0;
    // Also brings the control into view where the window shows only part of its controls.
    virtual void GiveFocus(TControlId control) = 0;

    // What a screen reader says of a field: its name, and a description after it.
    virtual void SetAccessibleName(TControlId control, std::string_view name) = 0;
    virtual void SetAccessibleDescription(TControlId control, std::string_view description) = 0;
    // Message lines are spoken, and brought into view, as they show; this has a line that is
    // already showing spoken, and brought into view, again, now that it says something new.
    virtual void AnnounceAgain(TControlId line) = 0;

    // Shows the message of an error that ended a handler; the handler returns right after it.
    virtual void ReportError(std::string_view message) = 0;
};
