// The one process-wide random generator. Unseeded by default (seeded from the OS at start);
// tests, bots and replays call InitState for a repeatable sequence.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform point inside the unit disc.
    static Vector2 insideUnitCircle();
    // Number of draws taken since the last InitState (used by determinism checks).
    static uint64_t drawCount();
};

} // namespace engine
