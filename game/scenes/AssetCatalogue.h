// Every sprite and sound the game names, registered at start-up by resource path. Headless runs
// need only their sizes and lengths; the window's art and sound generators fill in pixels and
// samples for the same paths.
#pragma once

#include <string>
#include <vector>

namespace scenes {

struct SpriteEntry {
    std::string path;
    int32_t width, height;  // pixels at 100 pixels per world unit
};
struct ClipEntry {
    std::string path;
    float length;  // seconds
};

std::vector<SpriteEntry> SpriteCatalogue();
std::vector<ClipEntry> ClipCatalogue();
// Registers every entry that is not registered yet.
void RegisterAssetCatalogue();
// Draws and synthesises the pixels and samples of every entry (the window needs them; headless
// runs do not).
void GenerateAssets();

}  // namespace scenes
