// Per-type pools of enemy objects. An enemy returns to its pool simply by being deactivated
// when it leaves the field; pools only grow.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Weak.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class GameObject;
class Template;
}  // namespace engine

class EnenyPool {
public:
    class UnitPool {
    public:
        UnitPool() = default;
        explicit UnitPool(TheEnumManager::ENEMY_ID id) : eEnemyId(id) {}

        TheEnumManager::ENEMY_ID eEnemyId = TheEnumManager::ENEMY_ID::Soldier;
        const engine::Template* objPrefab = nullptr;
        std::vector<engine::Weak<engine::GameObject>> LIST_ENEMY;
        int32_t iTotalEnemy = 10;

        // Takes the type's template from its record and parks iTotalEnemy inactive copies.
        void Init();
        // The first pooled object that still exists and is inactive; a new copy when none is.
        engine::GameObject* GetEnemy();

    private:
        engine::GameObject* Spawn();
    };

    // Where idle and removed enemies wait, far outside the view.
    static const engine::Vector2 HIDE_POS;

    std::vector<UnitPool> LIST_POOL;

    void CreatePool(const std::vector<TheEnumManager::ENEMY_ID>& list);
    // Null when the level created no pool of that type.
    UnitPool* GetUnitPool(TheEnumManager::ENEMY_ID id);
};
