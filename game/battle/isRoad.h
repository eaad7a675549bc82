// A road of the level template: a polyline whose points are the road object's children, in
// child order. Ground units take infantry roads; aircraft take the air road ("Road_Air").
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace engine {
class Transform;
}

class isRoad : public engine::Component {
public:
    isRoad() { m_usesUpdate = false; }

    engine::Transform* thisTran = nullptr;
    TheEnumManager::KIND_OF_ROAD eRoad = TheEnumManager::KIND_OF_ROAD::infantry;
    std::vector<engine::Vector2> LIST_ROAD; // world units, first to last
    int32_t iTotalPoint = 0;

    // Where an enemy heading to point `_index` aims: the index is clamped to the road, points 0
    // and 1 are exact, later ones get a fresh random offset within 0.25 units at every call.
    engine::Vector2 GetPos(int32_t _index) const;
    // Length of the road from point `index` (clamped to the road) to its last point; 0 for a
    // road that was not registered.
    float LengthAfter(int32_t index) const;

protected:
    void Awake() override;
    // Reads the points and registers the road with the running level (roads of fewer than two
    // points are never used).
    void Start() override;

private:
    std::vector<float> m_lengthAfter; // per point
};
