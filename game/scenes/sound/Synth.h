// The pieces every synthesised sound is made of: tones, filtered noise, booms, arpeggios, loop-
// closing drones and crackles, all deterministic so every run sounds the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Audio.h"

namespace scenes::synth {

inline constexpr float kRate = static_cast<float>(engine::AudioClip::kSampleRate);
inline constexpr float kTau = 6.2831853f;

using Buffer = std::vector<float>;

// Deterministic white noise, so every run sounds the same.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 2654435761U + 1U) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffff) / 8388607.5f - 1.f;
    }
};

float NoteHz(int32_t midi);
// The sample at `seconds` from the start.
size_t At(float seconds);
// The buffer's length in seconds.
inline float Length(const Buffer& b) { return static_cast<float>(b.size()) / kRate; }

enum class Wave { Sine, Square, Triangle, Saw };

// A tone from `start` lasting `len` s, gliding from f0 to f1 Hz, with a fast attack and an
// exponential decay (`decay` s to fall to about a third).
void Tone(Buffer& b, float start, float len, float f0, float f1, float gain, Wave w, float decay, float vibrato = 0.f);
// Filtered noise: `tone` 0..1 from dull (rumble) to bright (hiss).
void Hiss(Buffer& b, float start, float len, float gain, float decay, float tone, uint32_t seed, float attack = 0.002f);
void Boom(Buffer& b, float start, float len, float gain, uint32_t seed, float tone);
void Arpeggio(Buffer& b, float start, float step, const std::vector<int32_t>& notes, float gain, Wave w, float decay);
// A sound that loops without a click: whole cycles of every partial over the buffer's length
// and a rumble that closes on itself.
void Drone(Buffer& b, float baseHz, float gain, float wobbleHz, uint32_t seed, float noise);
// Small bright cracks scattered after `start`: debris and embers.
void Crackle(Buffer& b, float start, float span, int32_t count, float gain, uint32_t seed);

} // namespace scenes::synth
