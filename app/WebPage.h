// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QApplication;

// What the page gives the program in the browser, where the desktop has an executable, fonts
// and a window manager to give it.

// The application's name, from the page's file name as the desktop's comes from the
// executable's: a browser's program has no file of its own. A page's name is in lower case by
// the web's custom, so the name takes a capital: "tabrelles.html" gives "Tabrelles".
QString PageApplicationTitle();

// Arial's metric twin, built in: a browser offers Qt none of its fonts, and the window is laid
// out for Arial's metrics.
void InstallPageFonts();

// Tells the page once the window has closed: a page cannot close itself, so the page takes
// over and tells the child so.
void TellPageWhenClosed(QApplication& application);

// Has the page speak, through a live region, what a screen reader would on the desktop: each
// notification line as it shows, and each control as it takes the focus, with its value and its
// description. Qt gives a page no accessibility tree of its own.
void AnnounceToPage();
