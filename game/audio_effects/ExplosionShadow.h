// The ground mark of a destroyed enemy: darkens and fades over m_fTime seconds (scaled), then
// rewinds its timer and deactivates, ready for reuse.
#pragma once

#include "engine/Component.h"

namespace engine {
class SpriteRenderer;
}

class ExplosionShadow : public engine::Component {
public:
    float m_fTime = 3.f;    // seconds left
    float m_fSetTime = 0.f; // the full time, taken from m_fTime when it starts
    engine::SpriteRenderer* m_spriteRenderer = nullptr;
    engine::GameObject* m_obj = nullptr;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ApplyColor();
};
