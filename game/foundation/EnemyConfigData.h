// One enemy type.
#pragma once

#include <cstdint>
#include <string>

#include "game/foundation/TheEnumManager.h"

namespace engine {
class Template;
}

class EnemyConfigData {
public:
    TheEnumManager::GROUP_ENEMY eEnemyGroup = TheEnumManager::GROUP_ENEMY::Soldier;
    TheEnumManager::ENEMY_ID eEnemy = TheEnumManager::ENEMY_ID::Soldier;
    TheEnumManager::KIND_OF_ENEMY eKindOfEnemy = TheEnumManager::KIND_OF_ENEMY::infantry;
    // Template name from the content; objPrefab is resolved from it once templates exist.
    std::string strPrefab;
    const engine::Template* objPrefab = nullptr;
    int32_t iBaseHP = 0;
    float fSpeedMove = 0.f;          // world units per second
    float fSpeedRoationOfBody = 0.f; // degrees per second
    int32_t iDamage = 0;             // hearts taken at the home
    int32_t iCoin = 0;
    int32_t iSoldierToBring = 0; // 0 for types that never carry

    // Hit points for a unit entering during `_wave`, grown by the player's current difficulty
    // and world (read through FoundationContext).
    int32_t GetHp(int32_t _wave) const;
    // A fresh random decision on every read.
    bool isContainSoldier() const;
};
