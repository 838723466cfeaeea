// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a window of `outerSize` stands centred on a desktop of `desktopSize`, never above or
// left of its origin.
QPoint DesktopCentre(QSize desktopSize, QSize outerSize);

// Gives a window that has not been shown yet `outerSize`, frame included, centred on the
// desktop that spans all screens. Without a frame the client area gets the whole size.
void PlaceAtDesktopCentre(QWidget& window, QSize outerSize);
