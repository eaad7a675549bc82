// Writes the level templates of the four worlds from a few numbers per world and level.
// Pure arithmetic and its own seeded generator: the same build reproduces the same files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class LevelGenerator {
public:
    static constexpr int32_t kWorlds = 4;
    static constexpr int32_t kLevelsPerWorld = 30;
    // The first level of world 1 is laid out by hand (the tutorial and the scripted battles
    // rely on them); the generator leaves these alone.
    static constexpr int32_t kHandMadeLevels = 1;

    static bool IsHandMade(int32_t world, int32_t level) { return world == 1 && level <= kHandMadeLevels; }

    // The JSON text of one level (1-based world and level); empty for a hand-made level.
    static std::string Json(int32_t world, int32_t level);

    // Writes "<levelsDir>/World_N/Level_M.json" for every generated level and returns the
    // paths written. Throws std::runtime_error when a file cannot be written.
    static std::vector<std::filesystem::path> WriteAll(const std::filesystem::path& levelsDir);
};
