// The music channel: one background track at a time, picked at random, with a stored mute
// setting ("Music").
#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/Event.h"

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

class MusicManager : public engine::Component {
public:
    // Null in tests that build part of a scene, a legal state: callers then skip the music quietly.
    static MusicManager* Instance;

    engine::AudioSource* m_audioSource = nullptr;
    std::vector<const engine::AudioClip*> LIST_SOUND_TRACK;

    MusicManager();

    // Keeps a playing track; otherwise starts a random one.
    void Play();
    // Always starts a random track, even over a playing one.
    void PlayHard();
    void Stop();

    bool Mute() const;
    // Stores "Music" = "off"/"on" and saves; posts nothing.
    void Mute(bool value);
    bool GetValueMuteFormData() const;

    void HandleAdsOpened();
    void HandleAdsClosed();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::array<Connection, 2> m_connections; // made in OnEnable, dropped in OnDisable
};
