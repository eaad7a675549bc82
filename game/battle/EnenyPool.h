// Per-type pools of enemy objects. An enemy returns to its pool simply by being deactivated
// when it leaves the field; pools only grow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Weak.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class GameObject;
class Template;
} // namespace engine

class TheEnemy;

// One bit per pooled object of a type that may be idle: set when its enemy leaves the field
// (deactivation), cleared once the pool finds the object busy. Shared with the pooled enemies.
struct EnemyIdleMarks {
    std::vector<uint64_t> words;
    void Set(size_t i) {
        if (i / 64 >= words.size()) words.resize(i / 64 + 1, 0);
        words[i / 64] |= uint64_t{1} << (i % 64);
    }
    void Clear(size_t i) { words[i / 64] &= ~(uint64_t{1} << (i % 64)); }
};

class EnenyPool {
public:
    class UnitPool {
    public:
        UnitPool() = default;
        explicit UnitPool(TheEnumManager::ENEMY_ID id, EnenyPool* owner = nullptr) : eEnemyId(id), m_owner(owner) {}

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
        // Puts a new copy in the lists, marked idle.
        void Keep(engine::GameObject* obj);

        // Beside LIST_ENEMY: each copy's enemy (null for a template without one, which is then
        // looked at on every search), and the marks of the copies that may be idle.
        std::vector<TheEnemy*> m_enemies;
        std::shared_ptr<EnemyIdleMarks> m_idle = std::make_shared<EnemyIdleMarks>();
        EnenyPool* m_owner = nullptr; // told when this pool grows
    };

    // Where idle and removed enemies wait, far outside the view.
    static const engine::Vector2 HIDE_POS;

    std::vector<UnitPool> LIST_POOL;

    // Told the number of pooled objects of every type whenever it grows (the level's pools made,
    // a wave outgrowing one): no more enemies than that can be on the field, so what is kept per
    // enemy there makes its room at these moments, which allocate anyway, not in a later frame.
    std::function<void(size_t)> onGrown;

    void CreatePool(const std::vector<TheEnumManager::ENEMY_ID>& list);
    // Null when the level created no pool of that type.
    UnitPool* GetUnitPool(TheEnumManager::ENEMY_ID id);

private:
    void Grew(size_t by);

    size_t m_pooled = 0;
};
