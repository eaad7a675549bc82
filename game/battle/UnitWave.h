// One spawn group of a wave: sends `_iNumber` enemies of one type along one road, one after
// another, pausing after each by the type's family.
#pragma once

#include <cstdint>

#include "engine/Routine.h"
#include "engine/Weak.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class GameObject;
}
class isRoad;
class TheEnemy;

class UnitWave {
public:
    UnitWave() = default;
    UnitWave(int32_t totalRoadSameTime, TheEnumManager::ENEMY_ID enemyId)
        : iTotalRoadSameTime(totalRoadSameTime), _eEnemyId(enemyId) {}

    int32_t iTotalRoadSameTime = 0;
    TheEnumManager::ENEMY_ID _eEnemyId = TheEnumManager::ENEMY_ID::Soldier;
    TheEnumManager::KIND_OF_ENEMY eKindOfEnemy = TheEnumManager::KIND_OF_ENEMY::infantry;
    int32_t _iNumber = 0;
    isRoad* _road = nullptr; // a road of the same level template, which owns this group
    bool isCompleted = false;
    engine::Weak<engine::GameObject> objEnemy;
    engine::Weak<TheEnemy> _theEnemy;

    // Derives the kind and the final count from the type and the wave's group count.
    void Init();
    // Starts a spawning run, owned by the running level so that it ends with the level object.
    // Loading the group again before it completed starts a second run beside the first.
    void Load();

private:
    engine::Routine IeSpawn();
};
