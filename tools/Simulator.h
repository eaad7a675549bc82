// Plays one level headless at the fixed step, as fast as the machine allows.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/battle/BattleDigest.h"
#include "game/foundation/TheEnumManager.h"

struct SimOptions {
    int32_t world = 1; // 1-based
    int32_t level = 1; // 1-based
    TheEnumManager::DIFFICUFT difficulty = TheEnumManager::DIFFICUFT::Easy;
    std::string bot = "basic";
    uint32_t seed = 1;
    std::filesystem::path dataDir; // empty: a fresh temporary folder, removed afterwards
    std::filesystem::path contentDir;
    double maxSimSeconds = 4 * 3600.0; // a battle that never ends counts as lost
    std::filesystem::path recordFile;  // not empty: the battle's replay is written there
};

struct SimResult {
    BattleOutcome outcome; // how the battle stood when the run ended
    double simSeconds = 0.0;
    double wallMs = 0.0;
    bool interrupted = false; // SIGINT or SIGTERM stopped the battle: the outcome is not one
    bool unfinished = false;  // a replay that ended before the battle did
    // The defenders on the field, by kind (DEFENDER order), when the field held the most.
    std::array<int32_t, 6> defenders{};
};

// Throws std::exception with a message for bad options or content. Stops at the end of the frame
// in which SIGINT or SIGTERM arrived (see tools/StopSignal.h).
SimResult RunSimulation(const SimOptions& opts);
std::string FormatSimResult(const SimResult& r, bool json);
