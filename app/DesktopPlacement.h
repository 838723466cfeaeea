// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window of `outerSize` stands centred on a desktop of `desktopSize`, never above or
// left of its origin.
QPoint DesktopCentre(QSize desktopSize, QSize outerSize);

// The rectangle, frame included, of a window designed at `designSize` whose client area must
// hold `contentSize`, with a frame of `frame`, centred on `desktop`. A frame thicker than the
// design allowed for makes the window grow; a window larger than the `available` area of its
// screen is shrunk to it and placed inside it.
QRect FramePlacement(const QRect& desktop, const QRect& available, const QMargins& frame,
                     QSize designSize, QSize contentSize);

// Gives a window that has not been shown yet its place on the desktop that spans all screens,
// and places it again whenever its frame, a window manager's or Windows' own, turns out other
// than it was.
void PlaceAtDesktopCentre(QWidget& window, QSize designSize, QSize contentSize);
