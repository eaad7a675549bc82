/*
 * Plays random tracks through one audio source that is kept across scene loads. Awake claims
 * Instance, and Start applies the stored mute setting before it plays. The ad handlers, connected
 * while the component is enabled, change the volume and not the mute flag, so closing an ad does
 * not unmute the music.
 */
#include "game/audio_effects/MusicManager.h"

#include "engine/AudioSource.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/foundation/TheEventManager.h"

MusicManager* MusicManager::Instance = nullptr;

namespace {
constexpr const char* kMuteKey = "Music";
}

MusicManager::MusicManager() { m_usesUpdate = false; }

void MusicManager::Awake() {
    // A later manager destroys its own object and leaves the first one in place.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    m_audioSource = GetComponent<engine::AudioSource>();
}

void MusicManager::OnEnable() {
    m_connections = {TheEventManager::OnAdsClosed.Connect(this, &MusicManager::HandleAdsClosed),
                     TheEventManager::OnAdsOpened.Connect(this, &MusicManager::HandleAdsOpened)};
}

void MusicManager::Start() {
    // Comes before Play, so a muted game lets no sound out at the start.
    Mute(GetValueMuteFormData());
    Play();
}

void MusicManager::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void MusicManager::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the manager still in use.
    if (Instance == this) Instance = nullptr;
}

void MusicManager::Play() {
    if (m_audioSource && m_audioSource->isPlaying()) return;
    PlayHard();
}

void MusicManager::PlayHard() {
    if (!m_audioSource || LIST_SOUND_TRACK.empty()) return;
    // The upper bound has to be exclusive, since an index equal to the size lies past the last
    // track.
    auto index = engine::Random::Range(0, static_cast<int32_t>(LIST_SOUND_TRACK.size()));
    m_audioSource->Stop();
    m_audioSource->clip = LIST_SOUND_TRACK[static_cast<size_t>(index)];
    m_audioSource->Play();
}

void MusicManager::Stop() {
    if (m_audioSource) m_audioSource->Stop();
}

bool MusicManager::Mute() const { return m_audioSource && m_audioSource->mute(); }

void MusicManager::Mute(bool value) {
    if (m_audioSource) m_audioSource->mute(value);
    auto& store = engine::KeyValueStore::Instance();
    store.SetString(kMuteKey, Mute() ? "off" : "on");
    store.Save();
}

// The stored word describes the music, so "off" means muted; other text reads as not muted.
bool MusicManager::GetValueMuteFormData() const {
    return engine::KeyValueStore::Instance().GetString(kMuteKey) == "off";
}

void MusicManager::HandleAdsOpened() {
    if (m_audioSource) m_audioSource->volume(0.f);
}

void MusicManager::HandleAdsClosed() {
    if (m_audioSource) m_audioSource->volume(1.f);
}
