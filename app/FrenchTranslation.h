// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// Has Qt's own texts (a field's context menu, the error box's buttons) in French, as the rest of
// the window is, whatever the session's language.
void InstallFrenchTranslation(QApplication& application);
