/*
 * Wraps the caller's pixels in an SDL surface without copying them and has SDL_image encode it.
 */
#include "sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

namespace sdl {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int32_t width, int32_t height,
              std::string& reason) {
    // SDL only reads the pixels here, whatever its signature says.
    void* pixels = const_cast<uint8_t*>(rgba.data());
    // The surface borrows the buffer, which must hold width * height * 4 bytes and stay alive
    // until the save ends.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        reason = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) reason = IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

} // namespace sdl
