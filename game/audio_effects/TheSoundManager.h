// The effects channel: short sounds played as overlapping one-shots on one audio source, with
// a stored mute setting ("Sound") and a limiter for the laser soldier's rapid shots.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

namespace engine {
class AudioSource;
struct AudioClip;
} // namespace engine

class TheSoundManager : public engine::Component {
public:
    using SOUND = TheSoundManagerTypes::SOUND;

    struct SOUND_CONFIG {
        SOUND eSound = SOUND::ClickNext;
        const engine::AudioClip* auAudioClip = nullptr;
    };

    // Null in tests that build part of a scene, a legal state: callers then skip the sound quietly.
    static TheSoundManager* Instance;

    engine::AudioSource* m_audioSource = nullptr;
    // Entry n holds the clip of SOUND value n (see AutoUpdateSoundToList).
    std::vector<SOUND_CONFIG> LIST_SOUND;
    int32_t _countShot = 0;

    TheSoundManager();

    void PlaySound(SOUND sound);
    // Plays `sound` after `time` seconds of real time.
    void PlaySound(SOUND sound, float time);
    void PlaySoundOfEnemyDie();
    void PlaySoundOfExplosion();
    void LazerShot();
    void StopShotLayer();

    bool Mute() const;
    // Stores "Sound" = "off"/"on", saves, and posts the sound on/off event.
    void Mute(bool value);
    bool GetValueMuteFormData() const;

    void HandleAdsOpened();
    void HandleAdsClosed();

    // Rebuilds LIST_SOUND in SOUND order from the clips "Sounds/" + name.
    void AutoUpdateSoundToList();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine IePlaySound(SOUND sound, float time);
    std::array<Connection, 2> m_connections; // made in OnEnable, dropped in OnDisable
};

// Plays an effect through the sound manager. A scene without one is legal (tests that build part
// of a scene, the headless tools), so the sound is then quietly skipped.
void PlaySfx(TheSoundManager::SOUND sound);
