// The two music tracks: a pad, bass, drums and a melody over a loop of four chords, in sections
// of four bars that close on the loop point.
#include <algorithm>
#include <cmath>
#include <map>

#include "game/scenes/AssetFamilies.h"
#include "game/scenes/sound/Synth.h"

namespace scenes {
namespace {

using namespace synth;

constexpr float kPeak = 0.55f; // under the effects, which stand out of the music

struct Song {
    float bpm;
    int32_t root;                             // MIDI note of the key
    std::vector<std::vector<int32_t>> chords; // semitones above the root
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
    for (int32_t i = 0; i < 4; i += 2)
        Tone(b, beat * static_cast<float>(i), 0.15f, 130.f, 45.f, 0.35f, Wave::Sine, 0.05f);
    for (int32_t i = 1; i < 4; i += 2)
        Hiss(b, beat * static_cast<float>(i), 0.15f, 0.18f, 0.05f, 0.5f, song.seed + static_cast<uint32_t>(i));
    for (int32_t i = 0; i < 8; ++i)
        Hiss(b, beat * 0.5f * static_cast<float>(i), 0.04f, 0.05f, 0.012f, 0.95f,
             song.seed + 10 + static_cast<uint32_t>(i));
    if (variant > 0) {
        Noise pick(song.seed * 31 + static_cast<uint32_t>(chord * 7 + variant));
        const int32_t scale[] = {0, 2, 4, 7, 9, 12};
        for (int32_t i = 0; i < 8; ++i) {
            if (variant == 1 && i % 2 == 1) continue; // calmer phrase: quarter notes
            const float r = pick.Next() * 0.5f + 0.5f;
            int32_t note = i % 4 == 0 ? c[static_cast<size_t>(i / 4) % c.size()] + 12
                                      : scale[static_cast<int32_t>(r * 5.99f)] + 12;
            const float f = NoteHz(song.root + note);
            const float step = beat * (variant == 1 ? 1.f : 0.5f);
            Tone(b, beat * 0.5f * static_cast<float>(i), step, f, f, 0.09f, Wave::Square, step * 0.6f);
        }
    }
    return b;
}

void Music(Buffer& b, Song song) {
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

} // namespace

std::vector<ClipEntry> MusicClips() {
    return {
        {"Music/Track_1", 96.f, kPeak,
         [](Buffer& b) {
             Music(b, {120.f, 60, {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}}, 7});
         }},
        {"Music/Track_2", 112.f, kPeak,
         [](Buffer& b) {
             Music(b, {100.f, 57, {{0, 3, 7}, {8, 12, 15}, {3, 7, 10}, {10, 14, 17}}, 9});
         }},
    };
}

} // namespace scenes
