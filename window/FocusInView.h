// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;

// Keeps the control with the focus inside `area` in view on a screen smaller than the window:
// when the focus moves, by Tab, a click or a step of the drill, and when the view changes size,
// as when a tablet turns or its on-screen keyboard takes part of the screen.
void KeepFocusInView(QScrollArea& area);
