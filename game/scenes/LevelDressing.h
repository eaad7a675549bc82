// How a level is dressed in its world's look: the ground's tint, the roads' rims and surfaces,
// the entries roads start from on the field, the props along the edges and roads, the home.
// Only pictures: nothing here takes part in the battle.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {
class GameObject;
}
struct LevelDefinition;

namespace scenes {

// The world (1..4) a level file belongs to, read from its "Data/Levels/World_<n>/..." path;
// 1 when the path names none.
int32_t WorldOfLevel(const LevelDefinition& def);

// Drawn widths, world units: the road's surface (what the HUD keeps clear of), its rim, the paved
// yard round the home and the mouth a road starts from.
inline constexpr float kRoadSurfaceWidth = 0.9f;
inline constexpr float kRoadRimWidth = 1.06f;
inline constexpr float kHomeYardWidth = 2.1f;
inline constexpr float kEntrySize = 1.5f;

struct Entry {
    engine::Vector2 at; // the road's first point
    float angle;        // degrees, along the first segment
};
// An entry for every ground road that begins on the field (others come in from off the screen).
std::vector<Entry> RoadEntries(const LevelDefinition& def);

struct PropPlacement {
    std::string sprite;
    engine::Vector2 at;
    float size;  // picture side, world units
    float clear; // radius kept free of roads, spots, the home, entries and other props
};
// The same props for the same level every time: along the field's edges and the roads' sides,
// never on a road's drawn width, a build spot, the home's yard or an entry.
std::vector<PropPlacement> PlaceProps(const LevelDefinition& def, int32_t world);

// Adds the pictures of `def` under `root` and tints the scene's ground ("Land") for its world.
void DressLevel(engine::GameObject& root, const LevelDefinition& def);

} // namespace scenes
