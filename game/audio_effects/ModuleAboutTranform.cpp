/*
 * Spins an object or fades its sprite, as m_eTyleTranform says. m_fSpeed is the angle added per
 * frame in a spin but the seconds left in a fade; OnEnable refills it from m_fSetSpeed, so
 * activating the object again replays the effect. Move does nothing.
 */
#include "game/audio_effects/ModuleAboutTranform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

void ModuleAboutTranform::OnEnable() {
    m_fSpeed = m_fSetSpeed;
    // Reused fades start opaque on their first drawn frame.
    if (m_eTyleTranform == TYLE_TRANFORM::Color) ApplyColor();
}

void ModuleAboutTranform::Start() {
    m_fSpeed = m_fSetSpeed;
    if (m_eTyleTranform == TYLE_TRANFORM::Color) m_spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (m_eTyleTranform == TYLE_TRANFORM::Rotation) m_transform = &transform();
}

void ModuleAboutTranform::Update() {
    switch (m_eTyleTranform) {
    case TYLE_TRANFORM::Rotation:
        // Per rendered frame on purpose: the spin keeps its look at any game speed.
        if (m_transform) m_transform->localEulerZ(m_transform->localEulerZ() + m_fSpeed);
        break;
    case TYLE_TRANFORM::Color:
        m_fSpeed -= engine::Time::deltaTime();
        ApplyColor();
        if (m_fSpeed <= 0.f) {
            m_fSpeed = m_fSetSpeed;
            gameObject().SetActive(false);
        }
        break;
    case TYLE_TRANFORM::Move:
        break;
    }
}

void ModuleAboutTranform::ApplyColor() {
    if (!m_spriteRenderer) return;
    // With 0.5 of 2 seconds left alpha is 0.25. The clamp catches a last step below zero, and a
    // zero duration gives 0 instead of a division by zero.
    float a = m_fSetSpeed > 0.f ? std::clamp(m_fSpeed / m_fSetSpeed, 0.f, 1.f) : 0.f;
    m_spriteRenderer->color = engine::Color(m_cColor.r, m_cColor.g, m_cColor.b, a);
}
