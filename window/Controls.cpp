// SPDX-License-Identifier: GPL-3.0-or-later
#include "Controls.h"

namespace {

// In the order of TControlId.
constexpr std::array<std::string_view, ControlCount> Names{
    "Label1",  "Label2",  "Label3",  "Label4",  "Label5",  "Label6",  "Label7",  "Label8",
    "Label9",  "Label10", "Label11", "Label12", "Edit1",   "Button1", "Edit2",   "Edit3",
    "Edit4",   "Edit5",   "Edit6",   "Edit7",   "Edit8",   "Edit9",   "Edit10",  "Edit11",
    "Label13", "Label14", "Label15", "Label16", "Label17", "Label18", "Label19", "Label20",
    "Label21", "Label22", "Button2", "Label23", "BitBtn1", "Button3", "Label24", "Label25",
    "Label26", "Label27", "Edit12",  "Label28", "Label29", "Edit13",
};
// Edit13, the last enumerator, is 45, so the count must be 46; a control added after it fails here
// until this line names it.
static_assert(static_cast<std::size_t>(TControlId::Edit13) + 1 == ControlCount);

} // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view ControlName(TControlId control)
{
    // Unchecked index: Edit1 is 12 and picks the thirteenth name.
    return Names[static_cast<std::size_t>(control)];
}
