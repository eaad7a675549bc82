#include "game/battle/isRoad.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/battle/BattleRules.h"
#include "game/battle/ThePrefabLevel.h"

void isRoad::Awake() { thisTran = &transform(); }

void isRoad::Start() {
    const auto& points = gameObject().children();
    if (points.size() >= 2) {
        LIST_ROAD.reserve(points.size());
        for (engine::GameObject* p : points) LIST_ROAD.push_back(p->transform().position().xy());
        eRoad = gameObject().name() == "Road_Air" ? TheEnumManager::KIND_OF_ROAD::airforce
                                                  : TheEnumManager::KIND_OF_ROAD::infantry;
        if (ThePrefabLevel::Instance) ThePrefabLevel::Instance->LIST_ROAD_IN_LELVE.push_back(this);
    }
    iTotalPoint = static_cast<int32_t>(LIST_ROAD.size());
}

engine::Vector2 isRoad::GetPos(int32_t _index) const {
    // An unregistered road is never handed to an enemy; answer its own position rather than fail.
    if (LIST_ROAD.empty()) return thisTran ? thisTran->position().xy() : engine::Vector2{};
    int32_t i = BattleRules::ClampRoadIndex(_index, static_cast<int32_t>(LIST_ROAD.size()));
    engine::Vector2 p = LIST_ROAD[static_cast<size_t>(i)];
    if (i < 2) return p;
    return p + engine::Random::insideUnitCircle() * BattleRules::kRoadJitter;
}
