// Small motion of an effect: spins it (degrees per rendered frame, whatever the game speed) or
// fades its sprite over m_fSetSpeed seconds of scaled time and then deactivates it.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class SpriteRenderer;
class Transform;
} // namespace engine

class ModuleAboutTranform : public engine::Component {
public:
    enum class TYLE_TRANFORM : int32_t { Rotation = 0, Move = 1, Color = 2 };

    TYLE_TRANFORM m_eTyleTranform = TYLE_TRANFORM::Rotation;
    float m_fSetSpeed = 0.f; // degrees per frame (Rotation) or fade seconds (Color)
    float m_fSpeed = 0.f;
    engine::Transform* m_transform = nullptr;
    engine::SpriteRenderer* m_spriteRenderer = nullptr;
    engine::Color m_cColor{1.f, 1.f, 1.f, 1.f};

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ApplyColor();
};
