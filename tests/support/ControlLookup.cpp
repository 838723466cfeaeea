// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlLookup.h"

#include <QRegularExpression>

std::vector<QWidget*> Controls(const QWidget& window)
{
    // The anchors and the required digits admit "Label12" but reject "Label", "MyEdit1" and
    // children with no name.
    static const QRegularExpression controlName(QStringLiteral("^(Label|Edit|Button|BitBtn)\\d+$"));
    const QList<QWidget*> found = window.findChildren<QWidget*>(controlName);
    return {found.begin(), found.end()};
}
