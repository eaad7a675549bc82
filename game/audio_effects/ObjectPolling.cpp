/*
 * Hands out reusable copies of effect templates. LIST_POOL has to be filled before Awake, which
 * puts an inactive copy in each slot. GetObj judges an object free by its active state alone, so a
 * caller must activate it before asking again, or the same one comes back.
 */
#include "game/audio_effects/ObjectPolling.h"

#include "engine/Template.h"
#include "engine/World.h"

ObjectPolling* ObjectPolling::Instance = nullptr;

namespace {
engine::GameObject* SpawnIdle(const engine::Template* prefab) {
    if (!prefab) return nullptr;
    engine::GameObject* obj = engine::Instantiate(*prefab);
    obj->SetActive(false);
    return obj;
}
} // namespace

ObjectPolling::POOL_CONFIG::POOL_CONFIG(TheEnumManager::POOL kind, const engine::Template* prefab, int32_t initialSize)
    : eKindOfPool(kind), objPrefab(prefab) {
    // Makes empty slots only; Awake fills them. A negative size counts as 0.
    LIST_OBJ->resize(static_cast<size_t>(initialSize > 0 ? initialSize : 0));
}

engine::GameObject* ObjectPolling::POOL_CONFIG::GetObj() {
    for (auto& slot : *LIST_OBJ) {
        engine::GameObject* obj = slot.Get();
        // Content may destroy a pooled copy; its slot is refilled rather than left dead.
        if (!obj || obj->pendingDestroy()) {
            obj = SpawnIdle(objPrefab);
            slot.reset(obj);
        }
        if (obj && !obj->activeInHierarchy()) return obj;
    }
    engine::GameObject* obj = SpawnIdle(objPrefab);
    if (obj) LIST_OBJ->emplace_back(obj);
    return obj;
}

void ObjectPolling::POOL_CONFIG::Hide() {
    for (auto& slot : *LIST_OBJ)
        if (engine::GameObject* obj = slot.Get(); obj && obj->activeSelf()) obj->SetActive(false);
}

void ObjectPolling::POOL_CONFIG::Reserve(size_t count) {
    if (!objPrefab) return;
    // A count below the present size changes nothing, as the pool never shrinks.
    LIST_OBJ->reserve(count);
    while (LIST_OBJ->size() < count) LIST_OBJ->emplace_back(SpawnIdle(objPrefab));
}

ObjectPolling::ObjectPolling() { m_usesUpdate = false; }

void ObjectPolling::Awake() {
    Instance = this;
    for (POOL_CONFIG& pool : LIST_POOL)
        for (auto& slot : *pool.LIST_OBJ) slot.reset(SpawnIdle(pool.objPrefab));
}

void ObjectPolling::OnDestroy() {
    // Another pool may have taken over Instance by now; its pointer is left alone.
    if (Instance == this) Instance = nullptr;
}

ObjectPolling::POOL_CONFIG ObjectPolling::GetPool(TheEnumManager::POOL pool) const {
    auto index = static_cast<size_t>(pool);
    // A value out of range gives a record with no template and a list of its own, so its GetObj
    // returns null.
    return index < LIST_POOL.size() ? LIST_POOL[index] : POOL_CONFIG{};
}

const std::string& ObjectPolling::GetLevelSprite(TheEnumManager::LEVEL level) const {
    static const std::string kNone;
    auto index = static_cast<size_t>(level);
    return index < LIST_LEVEL_SPRITE.size() ? LIST_LEVEL_SPRITE[index] : kNone;
}
