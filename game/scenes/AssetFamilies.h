// The families the asset catalogue is made of, one source file each, and the form of a family
// whose members are the values of a game enumeration.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/foundation/TheEnumManager.h"
#include "game/scenes/AssetCatalogue.h"

namespace scenes {

// game/scenes/art
std::vector<SpriteEntry> LandSprites(); // the battle grounds
std::vector<SpriteEntry> EnemySprites();
std::vector<SpriteEntry> DefenderSprites(); // towers, their level badges and shots
std::vector<SpriteEntry> EffectSprites();
std::vector<SpriteEntry> LevelSprites();    // road, home and build spots
std::vector<SpriteEntry> UiSprites();       // buttons, icons and counters
std::vector<SpriteEntry> TutorialSprites(); // the tutorial's pages
// The sprites the tutorial's pages are made of that the catalogue does not have (none, unless a
// picture was renamed).
std::vector<std::string> TutorialStampsMissing();
std::vector<SpriteEntry> FrontEndSprites(); // world tiles, menu backdrop, clouds, popup boards
// game/scenes/sound
std::vector<ClipEntry> EffectClips();
std::vector<ClipEntry> MusicClips();

// One row per value of the enumeration E, named by the value ("Enemies/" + "Car_1").
template <class E>
struct NamedSprite {
    E value;
    Painter paint;
};
template <class E>
struct NamedClip {
    E value;
    float length;
    Synth synth;
};

// True when the rows hold every value of E once, in order: checked at compile time, so a new
// value cannot go without its row. (A painter's address cannot be compared in a constant
// expression under the sanitizers, so rows are trusted to name one.)
template <class Row, size_t N>
consteval bool EveryValueInOrder(const std::array<Row, N>& rows) {
    using E = decltype(Row::value);
    if (N != static_cast<size_t>(TheEnumManager::Count<E>)) return false;
    for (size_t i = 0; i < N; ++i) {
        if (static_cast<size_t>(rows[i].value) != i) return false;
    }
    return true;
}

template <class E, size_t N>
void AddNamed(std::vector<SpriteEntry>& out, const char* folder, int32_t width, int32_t height,
              const std::array<NamedSprite<E>, N>& rows) {
    for (const auto& r : rows)
        out.push_back({folder + std::string(TheEnumManager::Name(r.value)), width, height, r.paint});
}
template <class E, size_t N>
void AddNamed(std::vector<ClipEntry>& out, const char* folder, float peak, const std::array<NamedClip<E>, N>& rows) {
    for (const auto& r : rows)
        out.push_back({folder + std::string(TheEnumManager::Name(r.value)), r.length, peak, r.synth});
}

} // namespace scenes
