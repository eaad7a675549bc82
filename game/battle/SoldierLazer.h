// The laser soldier: its beam is stretched from the soldier to the held target every frame and
// stays on between damage ticks while the target is in range.
#pragma once

#include "engine/Math.h"
#include "game/battle/ThePlayer.h"

namespace engine {
class Transform;
}

class SoldierLazer : public ThePlayer {
public:
    engine::Transform* thisTranLazer = nullptr;
    engine::Vector2 pLaserScale;

    void Shot() override;

protected:
    void Update() override;
    void HandleOnEnemyDestroy(TheEnemy* enemy) override;
};
