// SPDX-License-Identifier: GPL-3.0-or-later
#include "MicrosecondClock.h"

#include <chrono>

std::int64_t MicrosecondsNow()
{
    // Monotonic, so a drill's time never goes negative when the wall clock is set.
    const auto sinceOrigin = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceOrigin).count();
}
