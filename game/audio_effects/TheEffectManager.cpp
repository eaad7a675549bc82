/*
 * Keeps the first manager to wake in instance and starts the firework, particles and sound
 * together.
 */
#include "game/audio_effects/TheEffectManager.h"

#include "engine/ParticleEffect.h"
#include "engine/World.h"
#include "game/audio_effects/TheSoundManager.h"

TheEffectManager* TheEffectManager::instance = nullptr;

TheEffectManager::TheEffectManager() { m_usesUpdate = false; }

void TheEffectManager::Awake() {
    if (!instance)
        instance = this;
    else if (instance != this)
        engine::Destroy(&gameObject());
    engine::DontDestroyOnLoad(&gameObject());
}

void TheEffectManager::OnDestroy() {
    // Only the manager held in instance clears it, so a duplicate's end leaves the first one
    // reachable.
    if (instance == this) instance = nullptr;
}

void TheEffectManager::PlayFirework() {
    for (engine::ParticleEffect* effect : ListParticleSysytem)
        if (effect) effect->Play();
    PlaySfx(TheSoundManager::SOUND::sfxFirework);
}
