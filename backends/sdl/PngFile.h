// Writes RGBA pixels (rows top to bottom, 4 bytes a pixel) into a PNG file through SDL_image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdl {

// False with SDL's reason in `reason` when the file could not be written.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
              std::string& reason);

} // namespace sdl
