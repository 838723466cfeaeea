// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyRepeats.h"

#include <QPushButton>

// A push button that Enter and Space press when it has the focus: once per press, never on the
// repeats of a held key.
class TButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    TKeyRepeats heldKeys_;
};
