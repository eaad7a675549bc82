/*
 * Sends one group of enemies along its road as a coroutine. Init settles kind and number, and the
 * road must be set before Load starts the run. Each turn takes an enemy from its type's pool,
 * activates it, puts it on the road and waits.
 */
#include "game/battle/UnitWave.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/battle/BattleRules.h"
#include "game/battle/EnenyPool.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/Require.h"

void UnitWave::Init() {
    eKindOfEnemy = BattleRules::IsAirforce(_eEnemyId) ? TheEnumManager::KIND_OF_ENEMY::airforce
                                                      : TheEnumManager::KIND_OF_ENEMY::infantry;
    _iNumber = BattleRules::GroupSize(iTotalRoadSameTime);
}

// The coroutine keeps using this object, so the group must stay at its address until the run ends.
void UnitWave::Load() {
    if (ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel")) level->StartCoroutine(IeSpawn());
}

// The run ignores the battle status on purpose: it keeps sending while scaled time runs.
engine::Routine UnitWave::IeSpawn() {
    // A group without a road comes from a level the loader would reject; it sends nobody.
    if (!_road) engine::Log::Error(std::string("no road for a group of ") + TheEnumManager::Name(_eEnemyId));
    for (int32_t i = 0; _road && i < _iNumber; ++i) {
        TheEnemyManager* enemies = Require(TheEnemyManager::Instance, "TheEnemyManager");
        EnenyPool::UnitPool* pool = enemies ? enemies->ENEMY_POOL.GetUnitPool(_eEnemyId) : nullptr;
        // When no enemy is obtained, the turn is still used up without a pause, so the group sends
        // one fewer.
        engine::GameObject* obj = pool ? pool->GetEnemy() : nullptr;
        objEnemy = obj;
        _theEnemy = obj ? obj->GetComponent<TheEnemy>() : nullptr;
        float pause = 0.f;
        if (TheEnemy* enemy = _theEnemy.Get()) {
            obj->SetActive(true);
            enemy->Init(_road);
            if (enemy->DATA) pause = BattleRules::SpawnPause(enemy->DATA->eEnemyGroup);
        }
        if (pause > 0.f) co_await engine::WaitForSeconds(pause);
    }
    // Also reached without a road, so such a group does not hold up its wave's completion.
    isCompleted = true;
}
