/*
 * Plays a timed effect by remembering its start time; whether it still plays is worked out from
 * the runtime clock, and an invoked Finish carries out the stop action.
 */
#include "engine/ParticleEffect.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/World.h"

namespace engine {

void ParticleEffect::Play() {
    if (!isActiveAndEnabled()) return;
    m_playing = true;
    m_startedAt = Runtime::Current().time;
    ++m_playCount;
    // A restart drops the Finish of the earlier play, which would otherwise end the new one early.
    CancelInvoke(&ParticleEffect::Finish);
    if (!loop && stopAction != StopAction::None) Invoke(&ParticleEffect::Finish, duration);
}

void ParticleEffect::Stop() {
    m_playing = false;
    CancelInvoke(&ParticleEffect::Finish);
}

bool ParticleEffect::isPlaying() const {
    if (!m_playing) return false;
    // The time test is needed besides the flag: without a stop action no Finish is scheduled to
    // clear m_playing.
    return loop || elapsed() + 1e-6f < duration;
}

float ParticleEffect::elapsed() const {
    return m_playing ? static_cast<float>(Runtime::Current().time - m_startedAt) : 0.f;
}

void ParticleEffect::Finish() {
    m_playing = false;
    if (stopAction == StopAction::Disable)
        gameObject().SetActive(false);
    else if (stopAction == StopAction::Destroy)
        Destroy(&gameObject());
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() { Stop(); }

} // namespace engine
