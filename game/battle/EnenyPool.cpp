#include "game/battle/EnenyPool.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheCharacterManager.h"

const engine::Vector2 EnenyPool::HIDE_POS{1000.f, 1000.f};

void EnenyPool::CreatePool(const std::vector<TheEnumManager::ENEMY_ID>& list) {
    LIST_POOL.reserve(LIST_POOL.size() + list.size());
    for (TheEnumManager::ENEMY_ID id : list) {
        UnitPool pool(id);
        pool.Init();
        LIST_POOL.push_back(std::move(pool));
    }
    engine::Log::Info("CREATE ENEMY POOL: DONE!");
}

EnenyPool::UnitPool* EnenyPool::GetUnitPool(TheEnumManager::ENEMY_ID id) {
    for (UnitPool& pool : LIST_POOL)
        if (pool.eEnemyId == id) return &pool;
    return nullptr;
}

void EnenyPool::UnitPool::Init() {
    const EnemyConfigData* data =
        TheCharacterManager::Instance ? TheCharacterManager::Instance->GetEnemyData(eEnemyId) : nullptr;
    objPrefab = data ? data->objPrefab : nullptr;
    if (!objPrefab) {
        engine::Log::Error(std::string("no enemy template for ") + TheEnumManager::Name(eEnemyId));
        return;
    }
    // Some headroom, so that growing under load rarely reallocates.
    LIST_ENEMY.reserve(static_cast<size_t>(iTotalEnemy) * 2);
    for (int32_t i = 0; i < iTotalEnemy; ++i) LIST_ENEMY.emplace_back(Spawn());
}

engine::GameObject* EnenyPool::UnitPool::GetEnemy() {
    const size_t limit = std::min(LIST_ENEMY.size(), static_cast<size_t>(iTotalEnemy > 0 ? iTotalEnemy : 0));
    for (size_t i = 0; i < limit; ++i) {
        engine::GameObject* obj = LIST_ENEMY[i].Get();
        if (obj && !obj->activeInHierarchy()) return obj;
    }
    engine::GameObject* obj = Spawn();
    if (!obj) return nullptr;
    LIST_ENEMY.emplace_back(obj);
    ++iTotalEnemy;
    return obj;
}

engine::GameObject* EnenyPool::UnitPool::Spawn() {
    if (!objPrefab) return nullptr;
    engine::GameObject* obj = engine::Instantiate(*objPrefab, {HIDE_POS, 0.f}, engine::Quaternion::identity());
    obj->SetActive(false);
    return obj;
}
