/*
 * Turns the road object's children into a polyline and answers aiming points and remaining lengths
 * along it. Start must run first: it stores the points, registers the road with the level and
 * precomputes the lengths.
 */
#include "game/battle/isRoad.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/battle/BattleRules.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/Require.h"

void isRoad::Awake() { thisTran = &transform(); }

void isRoad::Start() {
    const auto& points = gameObject().children();
    // With fewer than two children the list stays empty, the road is not registered and its
    // lengths read as 0.
    if (points.size() >= 2) {
        LIST_ROAD.reserve(points.size());
        for (engine::GameObject* p : points) LIST_ROAD.push_back(p->transform().position().xy());
        eRoad = gameObject().name() == "Road_Air" ? TheEnumManager::KIND_OF_ROAD::airforce
                                                  : TheEnumManager::KIND_OF_ROAD::infantry;
        if (ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel"))
            level->LIST_ROAD_IN_LELVE.push_back(this);
    }
    iTotalPoint = static_cast<int32_t>(LIST_ROAD.size());
    m_lengthAfter.assign(LIST_ROAD.size(), 0.f);
    // Sums backwards from the last point, whose remaining length is 0. Segments of 3 and 4 units
    // give 7, 4, 0. The loop is skipped for an empty list.
    for (size_t i = LIST_ROAD.size(); i-- > 1;)
        m_lengthAfter[i - 1] = m_lengthAfter[i] + engine::Vector2::Distance(LIST_ROAD[i - 1], LIST_ROAD[i]);
}

float isRoad::LengthAfter(int32_t index) const {
    if (m_lengthAfter.empty()) return 0.f;
    return m_lengthAfter[static_cast<size_t>(BattleRules::ClampRoadIndex(index, iTotalPoint))];
}

engine::Vector2 isRoad::GetPos(int32_t _index) const {
    // An unregistered road is never handed to an enemy; answer its own position rather than fail.
    if (LIST_ROAD.empty()) return thisTran ? thisTran->position().xy() : engine::Vector2{};
    int32_t i = BattleRules::ClampRoadIndex(_index, static_cast<int32_t>(LIST_ROAD.size()));
    engine::Vector2 p = LIST_ROAD[static_cast<size_t>(i)];
    // The offset is not stored, so two calls for the same later point differ.
    if (i < 2) return p;
    return p + engine::Random::insideUnitCircle() * BattleRules::kRoadJitter;
}
