// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"

// Cuts after the last slash, or nowhere without one: "/opt/TABRELLES.v2.exe" gives "Tabrelles",
// and an empty name stays empty.
QString ApplicationTitle(const QString& executablePath)
{
    const QString fileName =
        executablePath.sliced(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString title = fileName.section(QLatin1Char('.'), 0, 0);
    return title.left(1) + title.sliced(title.isEmpty() ? 0 : 1).toLower();
}
