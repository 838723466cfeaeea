// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// How TextToInteger's reading of `text` (acceptance, value, error message) differs from a second,
// independent reading of the same grammar; nothing when they agree. The fuzzer stops on the first
// difference, and the drill's tests replay the fuzzer's seeds through it.
std::optional<std::string> DisagreementWithReference(std::string_view text);
