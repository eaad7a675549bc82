// A sound emitter: one channel for its own clip plus any number of overlapping one-shots.
//
// A source plays only while it is enabled and its object active. Disabling or deactivating it
// stops its clip and its one-shots; enabling it again starts its clip from the beginning when
// `playOnAwake` is set (so a looping engine sound runs exactly while its object is active).
// Playing time is real time: pausing the game does not stop sounds.
#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();

    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = true; // play `clip` each time the source becomes enabled

    bool mute() const { return m_mute; }
    void mute(bool value);
    float volume() const { return m_volume; }
    void volume(float value); // clamped to 0..1

    // Starts `clip` from the beginning (restarting it if playing). Nothing without a clip or
    // while the source is disabled.
    void Play();
    void Stop();
    // True from Play until Stop, or until the clip's length has passed when not looping.
    // One-shots do not count.
    bool isPlaying() const;
    // `clip` once at `volume * volumeScale`, overlapping whatever plays. Nothing while disabled.
    void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.f);

    AudioSourceId id() const { return m_id; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    AudioSourceId m_id;
    bool m_mute = false;
    float m_volume = 1.f;
    bool m_playing = false;
    double m_startedAt = 0.0; // unscaled seconds
};

} // namespace engine
