/*
 * Eases the camera toward a requested position, frame by frame, while the move flag is set.
 */
#include "game/screens/TheCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/Transform.h"

engine::Vector3 TheCamera::Glide(engine::Vector3 position, engine::Vector3 target, float dt, bool& arrived) {
    // A frame of 0.02 s covers a fifth of the remaining gap; from 0.1 s on, the clamp prevents
    // overshooting.
    const float t = std::clamp(10.f * dt, 0.f, 1.f);
    engine::Vector3 next = position + (target - position) * t;
    // Only x decides arrival; returning the target closes whatever is left in y and z.
    arrived = std::fabs(target.x - next.x) < 0.001f;
    return arrived ? target : next;
}

void TheCamera::Update() {
    if (!m_bMove) return;
    bool arrived = false;
    transform().position(Glide(transform().position(), m_vNewPosion, engine::Time::deltaTime(), arrived));
    if (arrived) m_bMove = false;
}
