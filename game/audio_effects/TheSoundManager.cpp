/*
 * Keeps one sound player alive across scenes and finds a clip by using the sound's enum value as
 * an index into LIST_SOUND, so that list has to be filled in enum order before anything is heard.
 * The mute setting is read back from the store in Awake, and each later change is written at once.
 * Ads silence the channel through its volume, which leaves the mute flag and its stored value
 * alone.
 */
#include "game/audio_effects/TheSoundManager.h"

#include <string>

#include "engine/AudioSource.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/foundation/TheEventManager.h"

TheSoundManager* TheSoundManager::Instance = nullptr;

namespace {
constexpr const char* kMuteKey = "Sound";
// Laser shots that may overlap before the next reset.
constexpr int32_t kMaxOverlappingShots = 2;
constexpr float kShotWindow = 0.2f;
} // namespace

TheSoundManager::TheSoundManager() {
    m_usesUpdate = false;
    LIST_SOUND.reserve(TheEnumManager::Count<SOUND>);
}

void TheSoundManager::Awake() {
    if (Instance && Instance != this) {
        // A later scene brought its own copy: the first one keeps playing.
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    m_audioSource = GetComponent<engine::AudioSource>();
    // The audio source has to be fetched first: Mute stores what the source reads back, so without
    // one a saved "off" would be overwritten with "on".
    Mute(GetValueMuteFormData());
}

void TheSoundManager::OnEnable() {
    m_connections = {TheEventManager::OnAdsClosed.Connect(this, &TheSoundManager::HandleAdsClosed),
                     TheEventManager::OnAdsOpened.Connect(this, &TheSoundManager::HandleAdsOpened)};
}

void TheSoundManager::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void TheSoundManager::OnDestroy() {
    // A duplicate destroyed in Awake is not Instance, so its end leaves the first manager
    // registered.
    if (Instance == this) Instance = nullptr;
}

void PlaySfx(TheSoundManager::SOUND sound) {
    if (TheSoundManager::Instance) TheSoundManager::Instance->PlaySound(sound);
}

void TheSoundManager::PlaySound(SOUND sound) {
    if (!Instance || !m_audioSource) return;
    auto index = static_cast<size_t>(sound);
    // A negative value turns into a huge size_t, so this one check covers both ends of the range
    // and a list not yet filled.
    if (index >= LIST_SOUND.size()) return;
    m_audioSource->PlayOneShot(LIST_SOUND[index].auAudioClip);
}

void TheSoundManager::PlaySound(SOUND sound, float time) { StartCoroutine(IePlaySound(sound, time)); }

engine::Routine TheSoundManager::IePlaySound(SOUND sound, float time) {
    co_await engine::WaitForSecondsRealtime(time);
    PlaySound(sound);
}

void TheSoundManager::PlaySoundOfEnemyDie() {
    // The + 1 brings enemy_hit_4 into the draw. Any enum value between the two ends can come up,
    // so only hit sounds may stand there.
    PlaySound(static_cast<SOUND>(
        engine::Random::Range(static_cast<int32_t>(SOUND::enemy_hit_1), static_cast<int32_t>(SOUND::enemy_hit_4) + 1)));
}

void TheSoundManager::PlaySoundOfExplosion() {
    PlaySound(static_cast<SOUND>(engine::Random::Range(static_cast<int32_t>(SOUND::exploision_1),
                                                       static_cast<int32_t>(SOUND::exploision_3) + 1)));
}

void TheSoundManager::LazerShot() {
    // With shots at 0, 0.05 and 0.1 s, two play and the third is counted but dropped. Dropped
    // shots start no timer, so steady fire cannot keep putting off the reset.
    ++_countShot;
    if (_countShot > kMaxOverlappingShots) return;
    PlaySound(SOUND::soldier_lazer_shot);
    Invoke(&TheSoundManager::StopShotLayer, kShotWindow);
}

void TheSoundManager::StopShotLayer() { _countShot = 0; }

bool TheSoundManager::Mute() const { return m_audioSource && m_audioSource->mute(); }

void TheSoundManager::Mute(bool value) {
    if (m_audioSource) m_audioSource->mute(value);
    auto& store = engine::KeyValueStore::Instance();
    store.SetString(kMuteKey, Mute() ? "off" : "on");
    store.Save();
    TheEventManager::PostEvent_SoundTurnOnOff();
}

bool TheSoundManager::GetValueMuteFormData() const {
    return engine::KeyValueStore::Instance().GetString(kMuteKey) == "off";
}

void TheSoundManager::HandleAdsOpened() {
    if (m_audioSource) m_audioSource->volume(0.f);
}

void TheSoundManager::HandleAdsClosed() {
    if (m_audioSource) m_audioSource->volume(1.f);
}

void TheSoundManager::AutoUpdateSoundToList() {
    LIST_SOUND.clear();
    for (int32_t i = 0; i < TheEnumManager::Count<SOUND>; ++i) {
        auto sound = static_cast<SOUND>(i);
        std::string path = std::string("Sounds/") + TheEnumManager::Name(sound);
        // The entry is added whatever the load returns, so one absent clip does not shift the
        // sounds after it.
        LIST_SOUND.push_back({sound, engine::Resources::LoadAudioClip(path)});
    }
}
