// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportText.h"

std::string ErrorReportText(std::string_view message)
{
    // Any character beyond ASCII ends in a byte above ".", as its code does.
    if (message.empty() || static_cast<unsigned char>(message.back()) <= '.') {
        return std::string(message);
    }
    return std::string(message) + '.';
}
