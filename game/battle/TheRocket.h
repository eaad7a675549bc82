// The launcher's rocket: flies to a target point at m_fSpeed world units per second of scaled
// time while the battle is Playing, then posts the rocket explosion and deactivates itself.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
class TheEnemy;
class ThePlayer;

class TheRocket : public engine::Component {
public:
    float m_fSpeed = 4.f;
    engine::Weak<TheEnemy> thisEnemyTarget;
    engine::Transform* thisTran = nullptr;
    engine::GameObject* thisObj = nullptr;
    engine::Vector3 vTargetPos;
    engine::GameObject* m_objExplosion = nullptr;
    engine::Quaternion m_quaGoalDirection;
    ThePlayer* thisOwerPlayer = nullptr;
    engine::Vector3 m_vMoveDirection;
    float pAngle = 0.f;

    void SetupTarget(TheEnemy* target);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Move();
    void Turn();
    void Explode();
};
