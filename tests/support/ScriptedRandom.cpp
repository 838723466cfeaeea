// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedRandom.h"

#include <utility>

// Counts its calls while serving values, so a test can see whether reseeding came before the
// draws.
TScriptedRandom::TScriptedRandom(std::vector<std::int32_t> script)
    : script_(std::move(script))
{}

void TScriptedRandom::Randomize()
{
    ++RandomizeCalls;
    RandomCallsAtLastRandomize = RandomCalls;
}

std::int32_t TScriptedRandom::Random(std::int32_t range)
{
    const std::size_t call = RandomCalls++;
    if (call < script_.size()) {
        return script_[call];
    }
    // After a script of 2, calls 2 and 3 give 0 and 1.
    return static_cast<std::int32_t>((call - script_.size()) % static_cast<std::size_t>(range));
}
