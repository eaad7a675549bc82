/*
 * Supplies random numbers from one shared generator, seeded from the system's random device until
 * InitState sets a seed. Draws go through Next, which counts them, so a state can be restored by
 * seeding with the same value and skipping as many draws as drawCount reported.
 */
#include "engine/Random.h"

#include <optional>
#include <random>

namespace engine {
namespace {

// xoshiro128** : small, fast, and the same sequence on every platform.
struct Xoshiro {
    // The state must not be all zeros, from which this generator would return nothing but zeros.
    uint32_t s[4] = {1, 2, 3, 4};
    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    void seed(uint32_t seed) {
        uint64_t z = seed;
        for (auto& word : s) { // splitmix64 expands the seed
            z += 0x9E3779B97F4A7C15ull;
            uint64_t r = z;
            r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
            r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
            word = static_cast<uint32_t>(r ^ (r >> 31));
        }
    }
    uint32_t next() {
        uint32_t result = rotl(s[1] * 5, 7) * 9;
        // Taken before s[1] is changed below, since the step mixes in the old value.
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

Xoshiro& Gen() {
    static Xoshiro gen = [] {
        Xoshiro g;
        g.seed(std::random_device{}());
        return g;
    }();
    return gen;
}
uint64_t g_draws = 0;
std::optional<uint32_t> g_seed; // of the last InitState
uint64_t g_seedings = 0;

uint32_t Next() {
    ++g_draws;
    return Gen().next();
}

} // namespace

void Random::InitState(uint32_t seed) {
    Gen().seed(seed);
    g_draws = 0;
    g_seed = seed;
    ++g_seedings;
}

uint64_t Random::seedings() { return g_seedings; }

std::optional<uint32_t> Random::seed() { return g_seed; }

void Random::Skip(uint64_t draws) {
    for (uint64_t i = 0; i < draws; ++i) Next();
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    // An empty or reversed range returns the minimum and uses up no draw, which matters when draws
    // are counted for a replay.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, as the difference of two int32 values can overflow. For Range(0,
    // 6) the span is 6, and a draw of 0x80000000 gives 3.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 random bits onto the span without a modulo bias worth noticing.
    uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = static_cast<float>(Next() >> 8) / 16777215.0f; // 24 bits, 0 and 1 both reachable
    return minInclusive + (maxInclusive - minInclusive) * t;
}

// Draws points in the square until one falls inside the circle, which keeps them evenly spread.
// Each try costs two draws, so the number used varies.
Vector2 Random::insideUnitCircle() {
    for (;;) {
        float x = Range(-1.f, 1.f);
        float y = Range(-1.f, 1.f);
        if (x * x + y * y <= 1.f) return {x, y};
    }
}

uint64_t Random::drawCount() { return g_draws; }

} // namespace engine
