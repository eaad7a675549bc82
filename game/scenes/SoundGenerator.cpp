/*
 * Turns the clip catalogue into playable audio. A row's synth fills a float buffer, which is
 * scaled to the row's peak level and converted to 16-bit samples. The whole catalogue is
 * synthesised in parallel, then registered clip by clip in catalogue order.
 */
#include "game/scenes/SoundGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Jobs.h"
#include "engine/Resources.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/sound/Synth.h"

namespace scenes {
namespace {

std::vector<int16_t> ToPcm(const synth::Buffer& b, float peakTarget) {
    float peak = 0.f;
    for (float v : b) peak = std::max(peak, std::fabs(v));
    // Scaling works both ways: with a target of 0.8, a peak of 0.4 gives a gain of 2 and a peak of
    // 1.6 a gain of 0.5. A silent buffer gets gain 0, which avoids dividing by zero.
    const float k = peak > 0.f ? peakTarget / peak : 0.f;
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(b[i] * k, -1.f, 1.f) * 32767.f);
    return out;
}

} // namespace

std::vector<int16_t> SynthesiseClip(const std::string& path, float seconds) {
    const ClipEntry* e = FindClipEntry(path);
    if (!e) return {};
    synth::Buffer b(synth::At(seconds), 0.f);
    e->synth(b);
    return ToPcm(b, e->peak);
}

void GenerateSounds() {
    const std::vector<ClipEntry>& entries = ClipCatalogue();
    std::vector<std::vector<int16_t>> samples(entries.size());
    // The two music tracks are the long ones; they go first so they start on their own threads.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries[a].length > entries[b].length; });
    engine::ParallelFor(order.size(), engine::JobPool::Cores(8), [&](size_t k) {
        // Job k writes just the slot of its own clip, so the jobs share no output and need no
        // lock.
        samples[order[k]] = SynthesiseClip(entries[order[k]].path, entries[order[k]].length);
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        engine::AudioClip clip;
        clip.length = entries[i].length;
        clip.samples = std::move(samples[i]);
        engine::Resources::RegisterAudioClip(entries[i].path, std::move(clip));
    }
}

} // namespace scenes
