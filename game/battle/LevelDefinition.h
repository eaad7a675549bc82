// What a level template file holds, checked against the rules every level must respect.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

struct LevelRoad {
    std::string name; // "Road_Air" is the air road
    std::vector<engine::Vector2> points;
    bool isAir() const { return name == "Road_Air"; }
};

struct LevelDefinition {
    std::string source; // resource path, for messages
    int32_t MAX_WAVE = 0;
    int32_t iDEBUG_PLAY_LEVEL = 0;
    std::vector<TheEnumManager::ENEMY_ID> enemies; // the types the level enables
    std::vector<LevelRoad> roads;
    engine::Vector2 homePosition;
    engine::Vector2 homeTriggerSize{2.f, 2.f}; // box around the home, world units
    std::vector<engine::Vector2> buildSpots;
    std::string sprPlayerPos = "PlayerPos/Default";

    bool Enables(TheEnumManager::ENEMY_ID id) const;
};

// Counts a level may not pass: far beyond any playable level, low enough that the wave builder
// and the battle's sums stay small.
namespace LevelLimits {
inline constexpr int32_t kWaves = 100;
inline constexpr size_t kRoads = 16;
inline constexpr size_t kRoadPoints = 64;
inline constexpr size_t kBuildSpots = 64;
inline constexpr float kShortestSegment = 0.01f; // world units
} // namespace LevelLimits

// A level file that breaks a rule: the message names the file, the place and the rule.
class LevelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses and validates a level file's text. `source` names it in messages. Every point lies on
// the battle field (roads may reach into its margin), keys are single and known, counts bounded.
LevelDefinition ParseLevelDefinition(const std::string& text, const std::string& source);
// Reads "<contentDir>/<resourcePath>.json".
LevelDefinition LoadLevelDefinition(const std::filesystem::path& contentDir, const std::string& resourcePath);
// "Data/Levels/World_<map+1>/Level_<level+1>".
std::string LevelResourcePath(int32_t mapIndex, int32_t levelIndex);
