// What the record formulas read from the data root: the game configuration (UNIT and the gem
// rate) and the player's current difficulty and world. The data root points these at its
// GAME_CONFIG and at THE_PLAYER's fields, so a change of difficulty or world is seen at once.
// Before that (or after Reset) the formulas use GameConfgData's initial values, Easy and map1.
#pragma once

#include "game/foundation/TheEnumManager.h"

class GameConfgData;

struct FoundationContext {
    const GameConfgData* gameConfig = nullptr;
    const TheEnumManager::DIFFICUFT* difficulty = nullptr;
    const TheEnumManager::MAP* currentMap = nullptr;

    static FoundationContext& Current();
    static void Reset() { Current() = FoundationContext{}; }

    // The configuration to read: the data root's, or the initial values when none is set.
    const GameConfgData& Config() const;
    TheEnumManager::DIFFICUFT Difficulty() const { return difficulty ? *difficulty : TheEnumManager::DIFFICUFT::Easy; }
    TheEnumManager::MAP CurrentMap() const { return currentMap ? *currentMap : TheEnumManager::MAP::map1; }
};
