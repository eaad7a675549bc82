// One defender kind. Read-only at run time; Calculator_PowerToDamage is the authoring step that
// produced the stored POWER and LIST_DAMAGE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/TheEnumManager.h"

namespace engine {
class Template;
class GameObject;
struct Vector3;
} // namespace engine

class DefenderData {
public:
    TheEnumManager::DEFENDER eDefender = TheEnumManager::DEFENDER::soldier_normal;
    TheEnumManager::DEFENDER_CAN_KILL eDefenderCanKill = TheEnumManager::DEFENDER_CAN_KILL::all;
    TheEnumManager::RANGE eRange = TheEnumManager::RANGE::medium;
    TheEnumManager::RELOAD eReload = TheEnumManager::RELOAD::medium;
    // Template name from the content; objPrefab is resolved from it once templates exist.
    std::string strPrefab;
    const engine::Template* objPrefab = nullptr;
    std::string strName;
    std::vector<int32_t> LIST_DAMAGE; // per LEVEL, 7 entries
    int32_t iBienThienSpeed = 0;      // authoring only
    int32_t BASE_POWER = 0;           // authoring only
    std::vector<int32_t> POWER;       // per LEVEL, 7 entries

    // Prices use UNIT_COIN_PER_DEFENDER_POWER of the data root's configuration.
    int32_t iBuildPrice() const;
    int32_t GetSellPrice(TheEnumManager::LEVEL _currentlevel) const;
    int32_t GetPriceUpgrade(TheEnumManager::LEVEL _currentLevel) const;
    // Damage of one hit; 0 for a level without an entry.
    int32_t GetDamage(TheEnumManager::LEVEL _level) const;
    float fReload() const; // seconds between shots
    float fRange() const;  // world units

    // Spawns a copy of objPrefab at `_pos` with no rotation; null when the template is missing.
    engine::GameObject* Build(engine::Vector3 _pos) const;

    // "Cal POWER ► DAMAGE": refills POWER and LIST_DAMAGE from BASE_POWER and iBienThienSpeed.
    void Calculator_PowerToDamage();
};
