// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QApplication;

// What the page gives the program in the browser, where the desktop has an executable, fonts
// and a window manager to give it.

// The page's path in its address, whose file name names the application as an executable's
// does: a browser's program has no file of its own.
QString PagePath();

// Arial's metric twin, built in: a browser offers Qt none of its fonts, and the window is laid
// out for Arial's metrics.
void InstallPageFonts();

// Tells the page once the window has closed: a page cannot close itself, so the page takes
// over and tells the child so.
void TellPageWhenClosed(QApplication& application);
