// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>

// Microseconds since an arbitrary origin; only differences between readings mean anything.
using TMicrosecondClock = std::function<std::int64_t()>;

std::int64_t MicrosecondsNow();
