// The turning arithmetic of defenders and rockets, kept apart so tests can check it directly.
// Angles are degrees about the view axis (0, 0, 1).
#pragma once

#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace DefenderRules {

// Largest turn of a defender's rotating part per rendered frame.
inline constexpr float kRotationStepDegrees = 9.f;
// Seconds of scaled time between a defender's target searches, and before its first one.
inline constexpr float kTargetSearchPeriod = 0.4f;
inline constexpr float kFirstTargetSearch = 0.1f;
// Seconds of scaled time before a new defender's first shot, and before the first shot after an
// upgrade (its reload timer starts again).
inline constexpr float kFirstShotDelay = 1.f;
inline constexpr float kShotAfterUpgradeDelay = 0.1f;
// World units per second of a launcher's rocket: fast enough to land near a moving target with
// its small blast.
inline constexpr float kRocketSpeed = 10.f;

// Goal angle of a defender's rotating part for `moveDirection` = part position - target:
// with it, the part's local up axis (+y) points at the target.
float DefenderGoalAngle(engine::Vector3 moveDirection);
// Goal angle of a rocket for `moveDirection` = rocket position - target point.
float RocketGoalAngle(engine::Vector3 moveDirection);
// True when a direction counts as zero (squared length below 1e-10).
inline bool IsZeroVector(engine::Vector3 v) { return v.sqrMagnitude() < 1e-10f; }

// One turn step of a defender: at most kRotationStepDegrees from `current` toward `goal`
// (slerp at t = min(1, 9 / angle); the goal itself when the two are within the 0.999999 cosine).
engine::Quaternion DefenderRotationStep(engine::Quaternion current, engine::Quaternion goal);
// One turn step of a rocket: unchanged when dot > 0.999999, otherwise the normalised linear
// interpolation at t = min(dt * 10, 1).
engine::Quaternion RocketTurnStep(engine::Quaternion current, engine::Quaternion goal, float dt);

// The rocket's next position toward `target` (x, y only; z becomes 0) after `step` world units.
engine::Vector3 RocketMoveStep(engine::Vector3 position, engine::Vector3 target, float step);

// Sound and impact pool of a hit-at-once shot. Kinds outside the base table (the laser and the
// rocket have their own shots) get the rifle's.
struct ShotStyle {
    TheSoundManagerTypes::SOUND sound;
    TheEnumManager::POOL impact;
    bool operator==(const ShotStyle&) const = default;
};
ShotStyle BaseShotStyle(TheEnumManager::DEFENDER kind);

} // namespace DefenderRules
