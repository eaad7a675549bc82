/*
 * Plays clips on the shared audio device under an id unique to each source. Whether a clip is
 * still playing is worked out here from unscaled time, as the device is never asked.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {

namespace {
AudioSourceId g_nextSourceId = 1;
}

AudioSource::AudioSource() : m_id(g_nextSourceId++) { m_usesUpdate = false; }

void AudioSource::mute(bool value) {
    m_mute = value;
    Audio::device().SetMute(m_id, value);
}

void AudioSource::volume(float value) {
    // The stored, clamped value is what Play and PlayOneShot send later.
    m_volume = std::clamp(value, 0.f, 1.f);
    Audio::device().SetVolume(m_id, m_volume);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    m_playing = true;
    m_startedAt = Runtime::Current().unscaledTime;
    Audio::device().Play(m_id, *clip, {.volume = m_volume, .mute = m_mute, .loop = loop});
}

void AudioSource::Stop() {
    m_playing = false;
    Audio::device().Stop(m_id);
}

bool AudioSource::isPlaying() const {
    if (!m_playing || !clip) return false;
    // A clip of length 2 started at 10 counts as playing until just before 12; a looping one plays
    // until Stop.
    return loop || Runtime::Current().unscaledTime - m_startedAt < clip->length;
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // One-shots leave m_playing and m_startedAt alone, so isPlaying ignores them.
    Audio::device().PlayOneShot(m_id, *oneShot, {.volume = m_volume * std::max(volumeScale, 0.f), .mute = m_mute});
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Audio::device().Release(m_id); }

} // namespace engine
