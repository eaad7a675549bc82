// Pools of reusable effect objects, one per TheEnumManager::POOL value, plus shared battle
// assets. Protocol: GetObj, place the object, activate it; the object deactivates itself when
// its effect ends, which hands it back to the pool.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Weak.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Template;
}

class ObjectPolling : public engine::Component {
public:
    struct POOL_CONFIG {
        TheEnumManager::POOL eKindOfPool = TheEnumManager::POOL::eff_exploision_soldier_normal;
        const engine::Template* objPrefab = nullptr;
        // Shared by every copy of the record, so a copy from GetPool grows the real pool.
        // Its length when the pools are filled is the initial size.
        std::shared_ptr<std::vector<engine::Weak<engine::GameObject>>> LIST_OBJ =
            std::make_shared<std::vector<engine::Weak<engine::GameObject>>>();

        POOL_CONFIG() = default;
        POOL_CONFIG(TheEnumManager::POOL kind, const engine::Template* prefab, int32_t initialSize);

        // An inactive object of the pool (still inactive); grows the pool by one when every
        // object is in use. Null only without a template.
        engine::GameObject* GetObj();
        // Deactivates every object of the pool that is active.
        void Hide();
        // Grows the pool to at least `count` objects now, so showing that many later makes none.
        void Reserve(size_t count);
    };

    // Null in scenes built in part (tests, the overhead benchmark), a legal state: the effects and
    // marks drawn from the pools are then skipped quietly. The spot a sold defender leaves is no
    // effect, so that one reach is checked (see Require).
    static ObjectPolling* Instance;

    // One record per POOL value, in value order.
    std::vector<POOL_CONFIG> LIST_POOL;
    const engine::Template* m_objPlayerPos = nullptr;
    const engine::Template* m_objLight = nullptr;
    // Sprite paths: defender level badges by LEVEL value, difficulty icons by DIFFICUFT value.
    std::vector<std::string> LIST_LEVEL_SPRITE;
    std::vector<std::string> LIST_DIFFICUFT_SPRITE;

    ObjectPolling();

    // A copy of the record at that position; the copy shares the object list.
    POOL_CONFIG GetPool(TheEnumManager::POOL pool) const;
    // "" for a level without a badge.
    const std::string& GetLevelSprite(TheEnumManager::LEVEL level) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};
