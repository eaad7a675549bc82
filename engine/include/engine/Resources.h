// Sprites and sound clips by resource path ("BG/Land_3", "Sounds/ClickNext").
//
// The art and sound generators register everything once at start-up; pointers handed out stay
// valid for the whole run (registering a path again replaces the contents in place). Loading a
// path that was never registered logs one error and returns a placeholder of that name (a
// 64 x 64 sprite, a silent 1 s clip), so a missing asset shows up in the log but never
// crashes the game. Registrations survive Runtime::Reset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/Math.h"

namespace engine {

struct Sprite {
    std::string name;              // the resource path
    int32_t width = 0, height = 0; // pixels
    float pixelsPerUnit = 100.f;
    Vector2 pivot{0.5f, 0.5f}; // fraction of the size, from the bottom-left corner
    std::vector<uint8_t> rgba; // width * height * 4 bytes, rows top to bottom; may be empty
    bool placeholder = false;

    // Whether every pixel is one colour, worked out by the renderer the first time it draws
    // these pixels (`of`: the pixels it looked at), so finding out needs no table that grows.
    struct Flatness {
        const uint8_t* of = nullptr;
        bool uniform = false;
        uint32_t rgba = 0; // 0xRRGGBBAA of the first pixel
    };
    mutable Flatness flatness;

    // Size in world units at scale 1.
    Vector2 worldSize() const {
        return {static_cast<float>(width) / pixelsPerUnit, static_cast<float>(height) / pixelsPerUnit};
    }
};

class Resources {
public:
    static const Sprite* RegisterSprite(std::string path, Sprite sprite);
    static const Sprite* LoadSprite(std::string_view path);
    static const Sprite* FindSprite(std::string_view path); // null when never registered

    static const AudioClip* RegisterAudioClip(std::string path, AudioClip clip);
    static const AudioClip* LoadAudioClip(std::string_view path);
    static const AudioClip* FindAudioClip(std::string_view path); // null when never registered
};

} // namespace engine
