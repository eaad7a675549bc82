/*
 * Counts down frame by frame and refills the timer on every enable, so an object that was
 * deactivated rather than destroyed gets a full life when shown again.
 */
#include "game/audio_effects/TheTimeLife.h"

#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/TheSoundManager.h"

void TheTimeLife::OnEnable() {
    m_fTime = m_fTimeLife;
    if (pThePlayer && TheSoundManager::Instance)
        TheSoundManager::Instance->PlaySound(TheSoundManager::SOUND::soldier_lazer_shot);
}

void TheTimeLife::Start() { m_fTime = m_fTimeLife; }

void TheTimeLife::Update() {
    m_fTime -= engine::Time::deltaTime();
    if (m_fTime > 0.f) return;
    if (m_eType == TYPE::Actice)
        gameObject().SetActive(false);
    else
        engine::Destroy(&gameObject());
}
