// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrispIcon.h"

#include <QPixmap>

QIcon CrispIcon(const char* const xpm[])
{
    const QPixmap drawing(xpm);
    QIcon icon(drawing);
    // Qt picks the size that fits the device pixels asked for, and offers both sizes to the
    // desktop, which may want the larger one for a panel or a task switcher.
    icon.addPixmap(
        drawing.scaled(drawing.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}
