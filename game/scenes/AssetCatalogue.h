// Every sprite and sound the game names, with the code that paints or synthesises it: one table
// per family (game/scenes/art and game/scenes/sound), joined here. Headless runs register only
// the sizes and lengths; the window fills in pixels and samples for the same paths. A new sprite
// or sound is one row of its family's table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenes {

struct Canvas2D;

// Paints a picture into a transparent canvas of the entry's size (or any other).
using Painter = void (*)(Canvas2D& cv);
// Fills a silent buffer of the clip's length, at AudioClip::kSampleRate, with a sound at any
// loudness; the clip is scaled to its entry's peak afterwards.
using Synth = void (*)(std::vector<float>& samples);

struct SpriteEntry {
    std::string path;
    int32_t width, height; // pixels at 100 pixels per world unit
    Painter paint;
};
struct ClipEntry {
    std::string path;
    float length; // seconds
    float peak;   // the loudest sample, 0..1 of full scale
    Synth synth;
};

const std::vector<SpriteEntry>& SpriteCatalogue();
const std::vector<ClipEntry>& ClipCatalogue();
// The entry at `path`; null when there is none.
const SpriteEntry* FindSpriteEntry(const std::string& path);
const ClipEntry* FindClipEntry(const std::string& path);

// Registers every entry that is not registered yet.
void RegisterAssetCatalogue();
// Draws and synthesises the pixels and samples of every entry (the window needs them; headless
// runs do not).
void GenerateAssets();

} // namespace scenes
