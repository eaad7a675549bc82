// The defender and enemy records with their lookups. TheCharacterManager (the long-lived
// component) holds one of these; records are never added after loading, so the pointers the
// lookups return stay valid for the run.
#pragma once

#include <vector>

#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"

class CharacterLists {
public:
    std::vector<DefenderData> LIST_DEFENDER;
    std::vector<EnemyConfigData> LIST_ENEMY;

    // The first record with that key, or null.
    const DefenderData* GetDefenderData(TheEnumManager::DEFENDER _defender) const;
    const EnemyConfigData* GetEnemyData(TheEnumManager::ENEMY_ID _enemy) const;
};
