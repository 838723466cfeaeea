// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/MultiplierDraw.h"

#include <cstddef>
#include <utility>
#include <vector>

// Plays back the given values, then counts up from 0, so any script completes a draw.
class TScriptedRandom final : public TRandom {
public:
    explicit TScriptedRandom(std::vector<std::int32_t> script = {})
        : script_(std::move(script))
    {}

    // Reseeding only records where it happened; the script is not rewound.
    void Randomize() override
    {
        ++RandomizeCalls;
        RandomCallsAtLastRandomize = RandomCalls;
    }

    std::int32_t Random(std::int32_t range) override
    {
        const std::size_t call = RandomCalls++;
        if (call < script_.size()) {
            // Scripted values are returned as they are, without regard to the range.
            return script_[call];
        }
        // After a script of three with range 12, call 3 gives 0, call 14 gives 11 and call 15
        // gives 0 again.
        return static_cast<std::int32_t>((call - script_.size()) % static_cast<std::size_t>(range));
    }

    std::size_t RandomizeCalls = 0;
    std::size_t RandomCalls = 0;
    std::size_t RandomCallsAtLastRandomize = 0;

private:
    std::vector<std::int32_t> script_;
};
