#include "game/scenes/SoundGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/Parallel.h"

namespace scenes {
namespace {

constexpr float kRate = static_cast<float>(engine::AudioClip::kSampleRate);
constexpr float kTau = 6.2831853f;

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

float Square(float phase) { return std::fmod(phase, 1.f) < 0.5f ? 1.f : -1.f; }
float Triangle(float phase) { return 4.f * std::fabs(std::fmod(phase, 1.f) - 0.5f) - 1.f; }
float Saw(float phase) { return 2.f * std::fmod(phase, 1.f) - 1.f; }
float NoteHz(int32_t midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }
size_t At(float seconds) { return static_cast<size_t>(std::max(0.f, seconds) * kRate); }

enum class Wave { Sine, Square, Triangle, Saw };
float Osc(Wave w, float phase) {
    switch (w) {
        case Wave::Square: return Square(phase);
        case Wave::Triangle: return Triangle(phase);
        case Wave::Saw: return Saw(phase);
        default: return std::sin(kTau * phase);
    }
}

// A tone from `start` lasting `len` s, gliding from f0 to f1 Hz, with a fast attack and an
// exponential decay (`decay` s to fall to about a third).
void Tone(Buffer& b, float start, float len, float f0, float f1, float gain, Wave w, float decay, float vibrato = 0.f) {
    const size_t s0 = At(start), n = At(len);
    float phase = 0.f;
    for (size_t i = 0; i < n && s0 + i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = f0 + (f1 - f0) * (t / len) + vibrato * std::sin(kTau * 30.f * t);
        phase += f / kRate;
        const float env = std::min(1.f, t / 0.004f) * std::exp(-t / decay) * std::min(1.f, (len - t) / 0.01f);
        b[s0 + i] += gain * env * Osc(w, phase);
    }
}

// Filtered noise: `tone` 0..1 from dull (rumble) to bright (hiss).
void Hiss(Buffer& b, float start, float len, float gain, float decay, float tone, uint32_t seed, float attack = 0.002f) {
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

void Arpeggio(Buffer& b, float start, float step, const std::vector<int32_t>& notes, float gain, Wave w, float decay) {
    for (size_t i = 0; i < notes.size(); ++i) {
        const float f = NoteHz(notes[i]);
        Tone(b, start + step * static_cast<float>(i), step * 3.f, f, f, gain, w, decay);
    }
}

// Dull noise that loops: the stretch past the end is faded into the start, so the last sample
// runs on into the first as the noise itself would.
Buffer LoopedRumble(size_t n, float tone, uint32_t seed) {
    const size_t fade = std::min(n / 2, At(0.25f));
    Noise nz(seed);
    Buffer raw(n + fade);
    float lp = 0.f;
    for (float& v : raw) v = lp += (nz.Next() - lp) * tone;
    Buffer out(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        out[i] = raw[i] * k + raw[n + i] * (1.f - k);
    }
    return out;
}

// A sound that loops without a click: whole cycles of every partial over the clip's length and
// a rumble that closes on itself.
void Drone(Buffer& b, float baseHz, float gain, float wobbleHz, uint32_t seed, float noise) {
    const float len = static_cast<float>(b.size()) / kRate;
    auto whole = [&](float hz) { return std::max(1.f, std::round(hz * len)) / len; };
    const float f = whole(baseHz), wob = whole(wobbleHz);
    const Buffer rumble = LoopedRumble(b.size(), 0.08f, seed);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float am = 0.7f + 0.3f * std::sin(kTau * wob * t);
        // The buzz is a saw of four partials: a plain saw would jump once a cycle.
        float buzz = 0.f;
        for (int32_t k = 1; k <= 4; ++k) buzz += std::sin(kTau * 3.f * f * static_cast<float>(k) * t) / static_cast<float>(k);
        b[i] += gain * am * (0.6f * std::sin(kTau * f * t) + 0.3f * std::sin(kTau * 2.f * f * t) + 0.13f * buzz) +
                noise * rumble[i];
    }
}

// Small bright cracks scattered after `start`: debris and embers.
void Crackle(Buffer& b, float start, float span, int32_t count, float gain, uint32_t seed) {
    Noise when(seed);
    for (int32_t i = 0; i < count; ++i) {
        const float t = start + span * (0.5f + 0.5f * when.Next());
        Hiss(b, t, 0.025f, gain * (0.6f + 0.4f * when.Next()), 0.008f, 0.8f, seed + 1 + static_cast<uint32_t>(i));
    }
}

void Effect(Buffer& b, const std::string& name) {
    const float len = static_cast<float>(b.size()) / kRate;
    if (name == "ClickNext") Tone(b, 0.f, 0.06f, 1300.f, 1500.f, 0.6f, Wave::Square, 0.02f);
    else if (name == "ClickBack") Tone(b, 0.f, 0.08f, 900.f, 600.f, 0.6f, Wave::Square, 0.025f);
    else if (name == "hide_pop_up") Tone(b, 0.f, 0.18f, 900.f, 300.f, 0.5f, Wave::Triangle, 0.08f);
    else if (name == "ui_show_popup") Tone(b, 0.f, 0.18f, 300.f, 950.f, 0.5f, Wave::Triangle, 0.1f);
    else if (name == "moving_board") Hiss(b, 0.f, len, 0.8f, 0.15f, 0.15f, 1, 0.1f);
    else if (name == "mobing_board_single") Hiss(b, 0.f, 0.15f, 0.8f, 0.05f, 0.2f, 2, 0.03f);
    else if (name == "star") Arpeggio(b, 0.f, 0.05f, {84, 88, 91, 96}, 0.4f, Wave::Triangle, 0.06f);
    else if (name == "coin") {
        Tone(b, 0.f, 0.07f, NoteHz(83), NoteHz(83), 0.4f, Wave::Square, 0.1f);
        Tone(b, 0.07f, 0.22f, NoteHz(88), NoteHz(88), 0.4f, Wave::Square, 0.08f);
    } else if (name == "using_player") {
        Boom(b, 0.f, 0.2f, 0.6f, 3, 0.1f);
        Tone(b, 0.1f, 0.08f, 800.f, 800.f, 0.3f, Wave::Square, 0.02f);
    } else if (name == "touch_player_pos") Tone(b, 0.f, 0.1f, 500.f, 700.f, 0.6f, Wave::Sine, 0.04f);
    else if (name == "properties_sell") Arpeggio(b, 0.f, 0.06f, {88, 83, 79}, 0.35f, Wave::Square, 0.05f);
    else if (name == "properties_level_up") Arpeggio(b, 0.f, 0.06f, {72, 76, 79, 84}, 0.35f, Wave::Square, 0.05f);
    else if (name == "soldier_nomarl_shot") {
        Hiss(b, 0.f, 0.12f, 0.9f, 0.03f, 0.6f, 4);
        Tone(b, 0.f, 0.06f, 220.f, 90.f, 0.5f, Wave::Sine, 0.03f);
    } else if (name == "soldier_machine_shot") {
        for (int32_t i = 0; i < 4; ++i) Hiss(b, 0.07f * static_cast<float>(i), 0.06f, 0.8f, 0.02f, 0.7f, 5 + static_cast<uint32_t>(i));
    } else if (name == "soldier_lazer_shot") Tone(b, 0.f, 0.25f, 1900.f, 250.f, 0.45f, Wave::Saw, 0.12f, 60.f);
    else if (name == "canon_shot") {  // a heavy thump behind a short muzzle crack
        Hiss(b, 0.f, 0.05f, 0.5f, 0.012f, 0.5f, 6);
        Tone(b, 0.f, len, 110.f, 42.f, 0.9f, Wave::Sine, 0.07f);
        Hiss(b, 0.f, len, 0.5f, 0.06f, 0.05f, 61);
    } else if (name == "rocket_shot") {
        Hiss(b, 0.f, len, 0.7f, 0.25f, 0.35f, 7, 0.05f);
        Tone(b, 0.f, len, 200.f, 500.f, 0.2f, Wave::Saw, 0.2f);
    } else if (name == "cannon_airplane_shot") {
        Boom(b, 0.f, 0.12f, 0.6f, 8, 0.3f);
        Boom(b, 0.13f, 0.12f, 0.6f, 9, 0.3f);
    } else if (name == "bullet_canon_explosion") {  // the shell lands: a crunch and a little debris
        Tone(b, 0.f, len, 170.f, 55.f, 0.6f, Wave::Sine, 0.05f);
        Hiss(b, 0.f, len, 0.9f, 0.07f, 0.18f, 10, 0.004f);
        Crackle(b, 0.04f, 0.16f, 5, 0.12f, 12);
    }
    else if (name == "lost_blood") Tone(b, 0.f, len, 220.f, 110.f, 0.5f, Wave::Square, 0.2f, 15.f);
    else if (name == "using_skill_freeze") {
        for (int32_t i = 0; i < 5; ++i) Tone(b, 0.04f * static_cast<float>(i), 0.2f, NoteHz(96 - 3 * i), NoteHz(96 - 3 * i), 0.25f, Wave::Sine, 0.08f, 20.f);
        Hiss(b, 0.f, len, 0.2f, 0.15f, 0.9f, 11, 0.05f);
    } else if (name == "using_skill_x5_coin") Arpeggio(b, 0.f, 0.045f, {83, 88, 83, 88, 91, 95}, 0.3f, Wave::Square, 0.04f);
    else if (name == "using_skill_home_defense") Tone(b, 0.f, len, 400.f, 900.f, 0.4f, Wave::Saw, 0.3f, 40.f);
    else if (name == "using_skill_level_up") Arpeggio(b, 0.f, 0.05f, {67, 72, 76, 79, 84}, 0.35f, Wave::Triangle, 0.08f);
    else if (name == "exploision_1") {  // a sharp crack with a short body
        Hiss(b, 0.f, 0.08f, 0.6f, 0.02f, 0.35f, 21);
        Tone(b, 0.f, 0.5f, 150.f, 50.f, 0.8f, Wave::Sine, 0.1f);
        Hiss(b, 0.f, 0.6f, 0.8f, 0.14f, 0.1f, 22);
    } else if (name == "exploision_2") {  // a deep boom rolling on
        Tone(b, 0.f, len, 85.f, 28.f, 0.9f, Wave::Sine, 0.3f);
        Hiss(b, 0.f, len, 0.9f, 0.32f, 0.035f, 23, 0.012f);
    } else if (name == "exploision_3") {  // two blasts, one after the other, and falling debris
        Boom(b, 0.f, 0.5f, 0.7f, 24, 0.12f);
        Boom(b, 0.2f, len - 0.2f, 0.8f, 25, 0.07f);
        Crackle(b, 0.25f, 0.5f, 9, 0.1f, 26);
    } else if (name.rfind("enemy_hit_", 0) == 0) {
        const float k = static_cast<float>(name.back() - '0');
        Tone(b, 0.f, 0.2f, 260.f - 30.f * k, 120.f - 10.f * k, 0.5f, Wave::Square, 0.07f);
        Hiss(b, 0.f, 0.08f, 0.4f, 0.03f, 0.4f, 40 + static_cast<uint32_t>(k));
    } else if (name == "airplane_moving") Drone(b, 95.f, 0.35f, 14.f, 50, 0.25f);
    else if (name == "tank_moving") Drone(b, 42.f, 0.4f, 6.f, 51, 0.5f);
    else if (name == "sfxFirework") {
        Tone(b, 0.f, 0.35f, 800.f, 2200.f, 0.2f, Wave::Sine, 0.4f);
        Boom(b, 0.35f, 0.6f, 0.7f, 52, 0.3f);
        Noise nz(53);
        for (int32_t i = 0; i < 14; ++i) Hiss(b, 0.45f + 0.035f * static_cast<float>(i) + 0.02f * nz.Next(), 0.03f, 0.5f, 0.01f, 0.9f, 54 + static_cast<uint32_t>(i));
    } else if (name == "win") {
        Arpeggio(b, 0.f, 0.15f, {72, 76, 79, 84}, 0.3f, Wave::Square, 0.12f);
        for (int32_t n : {72, 76, 79, 84}) Tone(b, 0.6f, len - 0.6f, NoteHz(n), NoteHz(n), 0.15f, Wave::Triangle, 0.8f);
    } else if (name == "gameover") {
        const int32_t notes[] = {67, 66, 65, 64};
        for (int32_t i = 0; i < 4; ++i) {
            const float f = NoteHz(notes[i]);
            Tone(b, 0.4f * static_cast<float>(i), i == 3 ? len - 1.2f : 0.45f, f, i == 3 ? f * 0.97f : f, 0.3f, Wave::Triangle, i == 3 ? 0.6f : 0.3f, 4.f);
        }
    }
}

// ---- music --------------------------------------------------------------------------------

struct Song {
    float bpm;
    int32_t root;                     // MIDI note of the key
    std::vector<std::vector<int32_t>> chords;  // semitones above the root
    uint32_t seed;
};

// One bar of the song: pad, bass, drums and (for variant 1 and 2) a melody over `chord`.
Buffer RenderBar(const Song& song, size_t chord, int32_t variant) {
    const float beat = 60.f / song.bpm;
    Buffer b(At(beat * 4.f), 0.f);
    const std::vector<int32_t>& c = song.chords[chord];
    for (int32_t n : c) {
        const float f = NoteHz(song.root + n);
        Tone(b, 0.f, beat * 4.f, f, f, 0.06f, Wave::Triangle, beat * 6.f);
    }
    for (int32_t i = 0; i < 4; ++i) {
        const float f = NoteHz(song.root - 12 + c[0] + (i == 3 ? 7 : 0));
        Tone(b, beat * static_cast<float>(i), beat * 0.9f, f, f, 0.16f, Wave::Sine, beat * 0.5f);
        Tone(b, beat * static_cast<float>(i), beat * 0.9f, f * 2.f, f * 2.f, 0.04f, Wave::Square, beat * 0.3f);
    }
    for (int32_t i = 0; i < 4; i += 2) Tone(b, beat * static_cast<float>(i), 0.15f, 130.f, 45.f, 0.35f, Wave::Sine, 0.05f);
    for (int32_t i = 1; i < 4; i += 2) Hiss(b, beat * static_cast<float>(i), 0.15f, 0.18f, 0.05f, 0.5f, song.seed + static_cast<uint32_t>(i));
    for (int32_t i = 0; i < 8; ++i) Hiss(b, beat * 0.5f * static_cast<float>(i), 0.04f, 0.05f, 0.012f, 0.95f, song.seed + 10 + static_cast<uint32_t>(i));
    if (variant > 0) {
        Noise pick(song.seed * 31 + static_cast<uint32_t>(chord * 7 + variant));
        const int32_t scale[] = {0, 2, 4, 7, 9, 12};
        for (int32_t i = 0; i < 8; ++i) {
            if (variant == 1 && i % 2 == 1) continue;  // calmer phrase: quarter notes
            const float r = pick.Next() * 0.5f + 0.5f;
            int32_t note = i % 4 == 0 ? c[static_cast<size_t>(i / 4) % c.size()] + 12 : scale[static_cast<int32_t>(r * 5.99f)] + 12;
            const float f = NoteHz(song.root + note);
            const float step = beat * (variant == 1 ? 1.f : 0.5f);
            Tone(b, beat * 0.5f * static_cast<float>(i), step, f, f, 0.09f, Wave::Square, step * 0.6f);
        }
    }
    return b;
}

void Music(Buffer& b, int32_t track) {
    Song song = track == 1 ? Song{120.f, 60, {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}, 7}
                           : Song{100.f, 57, {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}}, 9};
    // The tempo bends a little so the track holds whole sections of four bars: the loop then
    // comes round at the end of a phrase, not in the middle of a bar.
    const float len = static_cast<float>(b.size()) / kRate;
    const float sections = std::max(1.f, std::round(len * song.bpm / 960.f));
    song.bpm = sections * 960.f / len;
    // Sections of four bars: intro (no melody), A, B, A ... The distinct bars are rendered once.
    std::map<std::pair<size_t, int32_t>, Buffer> bars;
    size_t pos = 0;
    for (size_t bar = 0; pos < b.size(); ++bar) {
        const size_t section = bar / 4;
        const int32_t variant = section == 0 ? 0 : (section % 2 == 1 ? 1 : 2);
        const auto key = std::make_pair(bar % song.chords.size(), variant);
        auto it = bars.find(key);
        if (it == bars.end()) it = bars.emplace(key, RenderBar(song, key.first, key.second)).first;
        const Buffer& src = it->second;
        for (size_t i = 0; i < src.size() && pos + i < b.size(); ++i) b[pos + i] += src[i];
        pos += src.size();
    }
    // Short fades at both ends, so the loop point does not click.
    const size_t fade = std::min(b.size() / 2, At(0.05f));
    for (size_t i = 0; i < fade; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(fade);
        b[i] *= k;
        b[b.size() - 1 - i] *= k;
    }
}

std::vector<int16_t> ToPcm(const Buffer& b, float peakTarget) {
    float peak = 0.f;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    const float k = peak > 0.f ? peakTarget / peak : 0.f;
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(b[i] * k, -1.f, 1.f) * 32767.f);
    return out;
}

}  // namespace

std::vector<int16_t> SynthesiseClip(const std::string& path, float seconds) {
    Buffer b(At(seconds), 0.f);
    if (path.rfind("Music/Track_", 0) == 0) {
        Music(b, std::atoi(path.c_str() + 12));
        return ToPcm(b, 0.55f);
    }
    if (path.rfind("Sounds/", 0) != 0) return {};
    Effect(b, path.substr(7));
    return ToPcm(b, 0.8f);
}

void GenerateSounds() {
    const std::vector<ClipEntry> entries = ClipCatalogue();
    std::vector<std::vector<int16_t>> samples(entries.size());
    // The two music tracks are the long ones; they go first so they start on their own threads.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a].length > entries[b].length; });
    ParallelFor(order.size(), WorkerCount(8), [&](size_t k) {
        samples[order[k]] = SynthesiseClip(entries[order[k]].path, entries[order[k]].length);
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::AudioClip clip;
        clip.length = entries[i].length;
        clip.samples = std::move(samples[i]);
        engine::Resources::RegisterAudioClip(entries[i].path, std::move(clip));
    }
}

}  // namespace scenes
