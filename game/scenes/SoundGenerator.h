// The game's sounds, synthesised by code: every clip of the asset catalogue gets its samples
// from its row's synth (mono 16-bit PCM at AudioClip::kSampleRate), so the window needs no
// sound files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenes {

// Samples for the catalogue clip at `path` lasting `seconds`; empty when the path is not in the
// catalogue.
std::vector<int16_t> SynthesiseClip(const std::string& path, float seconds);

// Fills every catalogue clip with its samples (registering each path again).
void GenerateSounds();

} // namespace scenes
