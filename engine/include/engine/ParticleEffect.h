// A burst of particles: state only, the renderer draws it from `elapsed()`.
//
// An effect plays for `duration` seconds of scaled time (forever when looping), so it freezes
// while the game is paused. Disabling or deactivating it stops it. When a non-looping effect
// ends by itself, `stopAction` can deactivate or destroy its object (pooled effects hand
// themselves back this way).
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class ParticleEffect : public Component {
public:
    enum class StopAction : uint8_t { None, Disable, Destroy };

    ParticleEffect() { m_usesUpdate = false; }

    float duration = 1.f; // seconds of scaled time
    bool loop = false;
    bool playOnAwake = false; // play each time the effect becomes enabled
    StopAction stopAction = StopAction::None;
    Color color;

    // Starts from the beginning (restarting a running effect). Nothing while disabled.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Scaled seconds since the last Play.
    float elapsed() const;
    // Plays since the effect was created.
    int32_t playCount() const { return m_playCount; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Finish();

    bool m_playing = false;
    double m_startedAt = 0.0;
    int32_t m_playCount = 0;
};

} // namespace engine
