// SPDX-FileCopyrightText: 2027 The Pelmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded generator of its own, so that one user's draws never shift
// another's sequence.
#pragma once

#include <cstdint>
#include <random>

namespace Varno {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : engine(seed) {}

    void seed(std::uint32_t value) { engine.seed(value); }
    // [0, 1)
    float frand_lt() { return float(engine() >> 8) * (1.0f / 16777216.0f); }
    // [0, 1]
    float frand_lte() { return float(engine() >> 8) * (1.0f / 16777215.0f); }
    // 0 to 32767
    int rand() { return int(engine() >> 17); }

private:
    std::mt19937 engine;
};

}  // namespace Varno
