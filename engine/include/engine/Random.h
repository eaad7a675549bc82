// The one process-wide random generator. Unseeded by default (seeded from the OS at start);
// tests, bots and replays call InitState for a repeatable sequence.
#pragma once

#include <cstdint>
#include <optional>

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
    // The seed of the last InitState; none while the generator runs on its seed from the OS.
    static std::optional<uint32_t> seed();
    // Counts InitState calls, so a caller can tell whether someone seeded the generator since.
    static uint64_t seedings();
    // Takes `draws` draws and drops them: InitState(s) and Skip(n) give the state that s had
    // after n draws.
    static void Skip(uint64_t draws);
};

} // namespace engine
