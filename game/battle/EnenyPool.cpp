#include "game/battle/EnenyPool.h"

#include <algorithm>
#include <bit>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectArena.h"
#include "engine/World.h"
#include "game/battle/TheEnemy.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/foundation/Require.h"

const engine::Vector2 EnenyPool::HIDE_POS{1000.f, 1000.f};

void EnenyPool::CreatePool(const std::vector<TheEnumManager::ENEMY_ID>& list) {
    LIST_POOL.reserve(LIST_POOL.size() + list.size());
    size_t made = 0;
    for (TheEnumManager::ENEMY_ID id : list) {
        UnitPool pool(id, this);
        pool.Init();
        made += pool.LIST_ENEMY.size();
        LIST_POOL.push_back(std::move(pool));
    }
    Grew(made);
    engine::Log::Info("CREATE ENEMY POOL: DONE!");
}

void EnenyPool::Grew(size_t by) {
    m_pooled += by;
    if (onGrown) onGrown(m_pooled);
}

EnenyPool::UnitPool* EnenyPool::GetUnitPool(TheEnumManager::ENEMY_ID id) {
    for (UnitPool& pool : LIST_POOL)
        if (pool.eEnemyId == id) return &pool;
    return nullptr;
}

void EnenyPool::UnitPool::Init() {
    const TheCharacterManager* characters = Require(TheCharacterManager::Instance, "TheCharacterManager");
    const EnemyConfigData* data = characters ? characters->GetEnemyData(eEnemyId) : nullptr;
    objPrefab = data ? data->objPrefab : nullptr;
    if (!objPrefab) {
        engine::Log::Error(std::string("no enemy template for ") + TheEnumManager::Name(eEnemyId));
        return;
    }
    // Some headroom, so that growing under load rarely reallocates.
    LIST_ENEMY.reserve(static_cast<size_t>(iTotalEnemy) * 2);
    m_enemies.reserve(static_cast<size_t>(iTotalEnemy) * 2);
    for (int32_t i = 0; i < iTotalEnemy; ++i) Keep(Spawn());
}

engine::GameObject* EnenyPool::UnitPool::GetEnemy() {
    const size_t limit = std::min(LIST_ENEMY.size(), static_cast<size_t>(iTotalEnemy > 0 ? iTotalEnemy : 0));
    // The first idle copy in list order, looking only where the marks say one may be.
    std::vector<uint64_t>& words = m_idle->words;
    for (size_t w = 0; w < words.size() && w * 64 < limit; ++w) {
        for (uint64_t bits = words[w]; bits; bits &= bits - 1) {
            const size_t i = w * 64 + static_cast<size_t>(std::countr_zero(bits));
            if (i >= limit) break;
            engine::GameObject* obj = LIST_ENEMY[i].Get();
            if (obj && !obj->activeInHierarchy()) return obj;
            // Busy or gone. A busy copy whose enemy is switched off would not report going idle,
            // so it stays marked.
            TheEnemy* enemy = i < m_enemies.size() ? m_enemies[i] : nullptr;
            if (!obj || (enemy && enemy->isActiveAndEnabled())) m_idle->Clear(i);
        }
    }
    engine::GameObject* obj = Spawn();
    if (!obj) return nullptr;
    Keep(obj);
    ++iTotalEnemy;
    if (m_owner) m_owner->Grew(1);
    return obj;
}

void EnenyPool::UnitPool::Keep(engine::GameObject* obj) {
    const size_t i = LIST_ENEMY.size();
    LIST_ENEMY.emplace_back(obj);
    TheEnemy* enemy = obj ? obj->GetComponent<TheEnemy>() : nullptr;
    m_enemies.push_back(enemy);
    if (enemy) enemy->JoinPool(m_idle, i);
    // A copy without an enemy is never reported idle: keep it marked for good.
    m_idle->Set(i);
}

engine::GameObject* EnenyPool::UnitPool::Spawn() {
    if (!objPrefab) return nullptr;
    // Copies made one after the other lie side by side, in the order the frame updates them.
    engine::ArenaScope arena;
    engine::GameObject* obj = engine::Instantiate(*objPrefab, {HIDE_POS, 0.f}, engine::Quaternion::identity());
    obj->SetActive(false);
    return obj;
}
