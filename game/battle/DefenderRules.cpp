/*
 * Works out goal angles, single steps of turning or moving, and the sound and impact of a plain
 * shot. Nothing is kept between calls: the caller holds the current rotation or position and
 * passes it back in for the next step.
 */
#include "game/battle/DefenderRules.h"

#include <algorithm>
#include <cmath>

namespace DefenderRules {

// With the target straight above, moveDirection is (0, -1), so -90 - 270 = -360: no turn. This is
// the same rotation as RocketGoalAngle's, one full turn lower.
float DefenderGoalAngle(engine::Vector3 moveDirection) {
    return std::atan2(moveDirection.y, moveDirection.x) * 57.29578f - 270.f;
}

float RocketGoalAngle(engine::Vector3 moveDirection) {
    return std::atan2(moveDirection.y, moveDirection.x) * 57.29578f + 90.f;
}

engine::Quaternion DefenderRotationStep(engine::Quaternion current, engine::Quaternion goal) {
    return engine::Quaternion::RotateTowards(current, goal, kRotationStepDegrees);
}

engine::Quaternion RocketTurnStep(engine::Quaternion current, engine::Quaternion goal, float dt) {
    if (engine::Quaternion::Dot(current, goal) > 0.999999f) return current;
    // The cap at 1 keeps a long frame from passing the goal: dt 0.05 gives t = 0.5, dt 0.2 gives
    // 1.
    return engine::Quaternion::Lerp(current, goal, std::min(dt * 10.f, 1.f));
}

engine::Vector3 RocketMoveStep(engine::Vector3 position, engine::Vector3 target, float step) {
    engine::Vector2 d = target.xy() - position.xy();
    float s = d.sqrMagnitude();
    // At distance 0.1 a step of 0.16 lands on the target (0.01 <= 0.0256) instead of overshooting.
    // Zero distance must return before the division below.
    if (s == 0.f || (step >= 0.f && s <= step * step)) return {target.x, target.y, 0.f};
    engine::Vector2 next = position.xy() + d * step / std::sqrt(s);
    return {next.x, next.y, 0.f};
}

ShotStyle BaseShotStyle(TheEnumManager::DEFENDER kind) {
    using TheEnumManager::DEFENDER;
    using TheEnumManager::POOL;
    using SOUND = TheSoundManagerTypes::SOUND;
    switch (kind) {
    case DEFENDER::soldier_gun_machine:
        return {SOUND::soldier_machine_shot, POOL::eff_exploision_soldier_normal};
    case DEFENDER::cannon:
        return {SOUND::canon_shot, POOL::eff_exploision_soldier_cannon};
    case DEFENDER::cannon_airplane:
        return {SOUND::cannon_airplane_shot, POOL::eff_exploision_soldier_ariplane};
    default:
        return {SOUND::soldier_nomarl_shot, POOL::eff_exploision_soldier_normal};
    }
}

} // namespace DefenderRules
