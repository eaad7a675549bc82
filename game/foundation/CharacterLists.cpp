/*
 * Finds a record by its enumeration key with a linear scan and returns the address of the element
 * inside the vector, not a copy.
 */
#include "game/foundation/CharacterLists.h"

const DefenderData* CharacterLists::GetDefenderData(TheEnumManager::DEFENDER _defender) const {
    for (const DefenderData& data : LIST_DEFENDER)
        if (data.eDefender == _defender) return &data;
    return nullptr;
}

const EnemyConfigData* CharacterLists::GetEnemyData(TheEnumManager::ENEMY_ID _enemy) const {
    for (const EnemyConfigData& data : LIST_ENEMY)
        if (data.eEnemy == _enemy) return &data;
    return nullptr;
}
