/*
 * Mixes synthesised sound into a buffer the caller has already sized. Tone and Hiss do the sample
 * work; Boom, Arpeggio and Crackle only work out times, pitches and levels and call them. Drone
 * fills the whole buffer itself, over noise from LoopedRumble. All of them add to what is there,
 * so layers may be laid in any order, and none limits the sum. What falls past the end of the
 * buffer is dropped.
 */
#include "game/scenes/sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace scenes::synth {
namespace {

float Square(float phase) { return std::fmod(phase, 1.f) < 0.5f ? 1.f : -1.f; }
// Starts a cycle at its peak: phase 0 gives 1, 0.5 gives -1.
float Triangle(float phase) { return 4.f * std::fabs(std::fmod(phase, 1.f) - 0.5f) - 1.f; }
float Saw(float phase) { return 2.f * std::fmod(phase, 1.f) - 1.f; }

// The phase counts cycles, not radians; only the sine branch needs kTau.
float Osc(Wave w, float phase) {
    switch (w) {
    case Wave::Square:
        return Square(phase);
    case Wave::Triangle:
        return Triangle(phase);
    case Wave::Saw:
        return Saw(phase);
    default:
        return std::sin(kTau * phase);
    }
}

// Dull noise that loops: the stretch past the end is faded into the start, so the last sample
// runs on into the first as the noise itself would.
Buffer LoopedRumble(size_t n, float tone, uint32_t seed) {
    const size_t fade = std::min(n / 2, At(0.25f));
    Noise nz(seed);
    Buffer raw(n + fade);
    float lp = 0.f;
    // One-pole low-pass: each sample moves by the share `tone` toward the new noise value, so a
    // small share leaves only slow swings.
    for (float& v : raw) v = lp += (nz.Next() - lp) * tone;
    Buffer out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        // At i = 0 the result is raw[n], the sample that follows raw[n - 1], which is the last one
        // of the loop.
        out[i] = raw[i] * k + raw[n + i] * (1.f - k);
    }
    return out;
}

} // namespace

// Equal temperament around note 69 at 440 Hz: 12 semitones lower, note 57 gives 220 Hz.
float NoteHz(int32_t midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }
size_t At(float seconds) { return static_cast<size_t>(std::max(0.f, seconds) * kRate); }

void Tone(Buffer& b, float start, float len, float f0, float f1, float gain, Wave w, float decay, float vibrato) {
    const size_t s0 = At(start), n = At(len);
    float phase = 0.f;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = f0 + (f1 - f0) * (t / len) + vibrato * std::sin(kTau * 30.f * t);
        // The phase is summed step by step because the pitch changes; f * t would make it jump
        // ahead as f glides.
        phase += f / kRate;
        // Three factors: a 4 ms attack, the decay, and a 10 ms ramp to zero so the cut at `len`
        // does not click. `decay` must not be zero, as the first sample would divide 0 by 0.
        const float env = std::min(1.f, t / 0.004f) * std::exp(-t / decay) * std::min(1.f, (len - t) / 0.01f);
        b[s0 + i] += gain * env * Osc(w, phase);
    }
}

void Hiss(Buffer& b, float start, float len, float gain, float decay, float tone, uint32_t seed, float attack) {
    Noise nz(seed);
    const size_t s0 = At(start), n = At(len);
    float lp = 0.f;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        lp += (nz.Next() - lp) * tone;
        const float env = std::min(1.f, t / attack) * std::exp(-t / decay) * std::min(1.f, (len - t) / 0.01f);
        b[s0 + i] += gain * env * lp;
    }
}

void Boom(Buffer& b, float start, float len, float gain, uint32_t seed, float tone) {
    Tone(b, start, len * 0.6f, 120.f, 35.f, gain, Wave::Sine, len * 0.25f);
    Hiss(b, start, len, gain * 0.9f, len * 0.3f, tone, seed);
}

// Each note rings for three steps, so up to three overlap and their levels add up.
void Arpeggio(Buffer& b, float start, float step, const std::vector<int32_t>& notes, float gain, Wave w, float decay) {
    for (size_t i = 0; i < notes.size(); ++i) {
        const float f = NoteHz(notes[i]);
        Tone(b, start + step * static_cast<float>(i), step * 3.f, f, f, gain, w, decay);
    }
}

void Drone(Buffer& b, float baseHz, float gain, float wobbleHz, uint32_t seed, float noise) {
    const float len = static_cast<float>(b.size()) / kRate;
    // Rounds a frequency to whole cycles over the buffer, at least one: 55.3 Hz over 2 s is 110.6
    // cycles, taken as 111, or 55.5 Hz.
    auto whole = [&](float hz) { return std::max(1.f, std::round(hz * len)) / len; };
    const float f = whole(baseHz), wob = whole(wobbleHz);
    const Buffer rumble = LoopedRumble(b.size(), 0.08f, seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float am = 0.7f + 0.3f * std::sin(kTau * wob * t);
        // The buzz is a saw of four partials: a plain saw would jump once a cycle.
        float buzz = 0.f;
        for (int32_t k = 1; k <= 4; ++k)
            buzz += std::sin(kTau * 3.f * f * static_cast<float>(k) * t) / static_cast<float>(k);
        b[i] += gain * am * (0.6f * std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2.f * f * t) + 0.13f * buzz) +
                noise * rumble[i];
    }
}

void Crackle(Buffer& b, float start, float span, int32_t count, float gain, uint32_t seed) {
    Noise when(seed);
    for (int32_t i = 0; i < count; ++i) {
        // Next() gives -1 to 1, mapped here to 0 to 1, so each crack starts inside the span.
        const float t = start + span * (0.5f + 0.5f * when.Next());
        Hiss(b, t, 0.025f, gain * (0.6f + 0.4f * when.Next()), 0.008f, 0.8f, seed + 1 + static_cast<uint32_t>(i));
    }
}

} // namespace scenes::synth
