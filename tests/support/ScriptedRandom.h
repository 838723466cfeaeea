// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MultiplierDraw.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Plays back the given values, then counts up from 0, so any script completes a draw.
class TScriptedRandom final : public TRandom {
public:
    explicit TScriptedRandom(std::vector<std::int32_t> script = {});

    void Randomize() override;
    std::int32_t Random(std::int32_t range) override;

    std::size_t RandomizeCalls = 0;
    std::size_t RandomCalls = 0;
    std::size_t RandomCallsAtLastRandomize = 0;

private:
    std::vector<std::int32_t> script_;
};
