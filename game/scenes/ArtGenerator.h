// The game's pictures, drawn by code: every sprite of the asset catalogue gets its pixels from
// its row's painter (plain RGBA, rows top to bottom), so the window needs no image files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scenes {

// Pixels for the catalogue entry at `path`, drawn at the given size; transparent when the path
// is not in the catalogue.
std::vector<uint8_t> DrawSprite(const std::string& path, int32_t width, int32_t height);

// Fills every catalogue sprite with its picture (registering each path again with pixels).
void GenerateArt();

} // namespace scenes
