// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application's name, made from its executable's path: the file name up to its first full
// stop, with every letter after the first in lower case.
QString ApplicationTitle(const QString& executablePath);
