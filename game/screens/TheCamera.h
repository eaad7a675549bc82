// The level-selection camera: glides toward a target position and snaps onto it at the end.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class TheCamera : public engine::Component {
public:
    engine::Vector3 m_vNewPosion; // world units
    bool m_bMove = false;

    // One glide step over `dt` seconds from `position` toward `target`; sets `arrived` when the
    // step ends on the target.
    static engine::Vector3 Glide(engine::Vector3 position, engine::Vector3 target, float dt, bool& arrived);

protected:
    void Update() override;
};
