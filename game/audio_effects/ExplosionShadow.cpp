#include "game/audio_effects/ExplosionShadow.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

void ExplosionShadow::OnEnable() {
    // A reused shadow shows its rewound (white) colour from its first drawn frame, not the
    // faded one it was hidden with.
    if (m_fSetTime > 0.f) ApplyColor();
}

void ExplosionShadow::Start() {
    m_fSetTime = m_fTime;
    m_obj = &gameObject();
    m_spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void ExplosionShadow::Update() {
    m_fTime -= engine::Time::deltaTime();
    ApplyColor();
    if (m_fTime > 0.f) return;
    m_fTime = m_fSetTime;
    m_obj->SetActive(false);
}

void ExplosionShadow::ApplyColor() {
    if (!m_spriteRenderer) return;
    float v = m_fSetTime > 0.f ? std::clamp(m_fTime / m_fSetTime, 0.f, 1.f) : 0.f;
    m_spriteRenderer->color = engine::Color(v, v, v, v);
}
