// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QScrollArea;
class QWidget;

// Keeps the control with the focus inside `area` in view on a screen smaller than the window:
// when the focus moves, by Tab, a click or a step of the drill, when the view changes size, as
// when a tablet turns or its on-screen keyboard takes part of the screen, and when the child
// types in a control the view has left.
void KeepFocusInView(QScrollArea& area);

// Brings `line`, a message inside an area kept by KeepFocusInView, into view once the handler
// that shows it has run, and again after each BringMessageIntoView: a message off the screen
// tells the child nothing. The control with the focus stays in view with it where the view
// holds both; of messages shown together, the view takes as many of the last ones as it holds.
void KeepMessageInView(QWidget& line);
void BringMessageIntoView(QWidget& line);
