// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

// The drawing `xpm` as an icon, with a rendering for screens of twice the density made by
// doubling its pixels, so that it stays crisp there instead of being smoothed.
QIcon CrispIcon(const char* const xpm[]);
