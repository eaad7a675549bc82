// What makes a battle look like its world. The five ground pictures are neutral and come up at
// random in any world; the level tints the one drawn with its world's ground colour and lays its
// roads, props, entries and home in the world's own pictures ("Level/Road_Valley", ...).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/scenes/art/Canvas2D.h"

namespace scenes::paint {

struct WorldStyle {
    const char* key;   // names the world's pictures
    Rgba ground;       // multiplies the neutral ground picture
    Rgba road, rut;    // road surface and its worn wheel tracks
    Rgba kerb;         // the road's rim, drawn under every road so crossings merge into one
    Rgba wall, roof;   // the home
    Rgba propA, propB; // the props' main colours
};

inline constexpr std::array<WorldStyle, 4> kWorldStyles = {{
    // Green Valley: meadow, dirt tracks, a timber keep under a slate roof (not red: a lost heart
    // flashes the home red).
    {"Valley",
     {0.6f, 0.84f, 0.45f},
     {0.45f, 0.31f, 0.18f},
     {0.39f, 0.26f, 0.15f},
     {0.3f, 0.2f, 0.12f},
     {0.62f, 0.46f, 0.3f},
     {0.36f, 0.44f, 0.6f},
     {0.2f, 0.5f, 0.2f},
     {0.52f, 0.5f, 0.46f}},
    // Desert Storm: sand, dark gravel roads, a sandstone fort under a striped awning.
    {"Desert",
     {1.f, 0.86f, 0.6f},
     {0.42f, 0.32f, 0.24f},
     {0.36f, 0.27f, 0.2f},
     {0.24f, 0.17f, 0.12f},
     {0.86f, 0.7f, 0.46f},
     {0.86f, 0.4f, 0.2f},
     {0.3f, 0.56f, 0.32f},
     {0.66f, 0.5f, 0.34f}},
    // Frozen Pass: snow, ploughed grey roads, a log lodge under a snowy roof.
    {"Frozen",
     {0.9f, 0.95f, 1.f},
     {0.4f, 0.42f, 0.46f},
     {0.34f, 0.36f, 0.4f},
     {0.18f, 0.22f, 0.3f},
     {0.5f, 0.34f, 0.24f},
     {0.92f, 0.95f, 1.f},
     {0.16f, 0.38f, 0.3f},
     {0.62f, 0.76f, 0.88f}},
    // Iron Citadel: ash-grey ground, dark tarmac with yellow lines, a riveted steel bunker.
    {"Citadel",
     {0.7f, 0.7f, 0.72f},
     {0.24f, 0.24f, 0.26f},
     {0.2f, 0.2f, 0.22f},
     {0.95f, 0.76f, 0.16f},
     {0.64f, 0.66f, 0.7f},
     {0.44f, 0.46f, 0.5f},
     {0.62f, 0.44f, 0.24f},
     {0.36f, 0.38f, 0.34f}},
}};

// The props a world scatters along the field's edges and its roads: "Props/<key>_<name>", drawn
// `size` world units across; `clear` is the radius (world units) they keep free of everything.
struct PropShape {
    const char* name;
    float size, clear;
};
inline constexpr size_t kPropsPerWorld = 4;
inline constexpr std::array<std::array<PropShape, kPropsPerWorld>, 4> kWorldProps = {{
    {{{"Tree", 1.1f, 0.5f}, {"Bush", 0.6f, 0.28f}, {"Rock", 0.5f, 0.24f}, {"Flowers", 0.5f, 0.22f}}},
    {{{"Cactus", 0.7f, 0.3f}, {"Rock", 0.6f, 0.28f}, {"Palm", 1.1f, 0.48f}, {"Scrub", 0.5f, 0.22f}}},
    {{{"Pine", 1.f, 0.45f}, {"Rock", 0.55f, 0.26f}, {"Drift", 0.7f, 0.3f}, {"Stump", 0.55f, 0.25f}}},
    {{{"Crate", 0.55f, 0.3f}, {"Barrels", 0.6f, 0.3f}, {"TankTrap", 0.6f, 0.28f}, {"Sandbags", 0.8f, 0.36f}}},
}};

// The style of world 1..4; any other number gets the first.
inline const WorldStyle& StyleOfWorld(int32_t world) {
    return kWorldStyles[world >= 1 && world <= 4 ? static_cast<size_t>(world - 1) : 0];
}

} // namespace scenes::paint
