// Music and effect managers: stored mute settings, track choice, one-shots, the laser limiter,
// advertisement volumes, the single surviving instance, and the firework.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/ParticleEffect.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "engine/World.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheEffectManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/audio_effects/TheTimeLife.h"
#include "game/battle/ThePlayer.h"
#include "game/foundation/TheEventManager.h"
#include "game/scenes/GameBoot.h"

namespace fs = std::filesystem;
using engine::AudioSource;
using engine::GameObject;
using engine::KeyValueStore;
using SOUND = TheSoundManager::SOUND;

namespace {

// Records what the sources ask of the sound system.
class RecordingDevice final : public engine::IAudioDevice {
public:
    std::vector<std::string> played;   // clips started on a source's channel
    std::vector<std::string> oneShots; // clips played on top
    // Calls to Stop from every source, so tests compare it before and after a step instead of
    // expecting an absolute number.
    int32_t stops = 0;

    // Only the clip's name is kept. The source id is dropped, so music and effects share the same
    // lists and a test tells them apart by clip name.
    void Play(engine::AudioSourceId, const engine::AudioClip& clip, const engine::PlayOptions&) override {
        played.push_back(clip.name);
    }
    void Stop(engine::AudioSourceId) override { ++stops; }
    void PlayOneShot(engine::AudioSourceId, const engine::AudioClip& clip, const engine::PlayOptions&) override {
        oneShots.push_back(clip.name);
    }
    void SetMute(engine::AudioSourceId, bool) override {}
    void SetVolume(engine::AudioSourceId, float) override {}
    void Release(engine::AudioSourceId) override {}
    void Update(float) override {}
    void Reset() override {
        played.clear();
        oneShots.clear();
        stops = 0;
    }
    // Builds the same "Sounds/" name under which SetUp registers the clip for that value, then
    // counts exact matches. The result is per sound, while oneShots.size() counts the sounds of
    // every value together.
    int32_t OneShotsOf(SOUND s) const {
        std::string name = std::string("Sounds/") + TheEnumManager::Name(s);
        return static_cast<int32_t>(std::count(oneShots.begin(), oneShots.end(), name));
    }
};

// Subscribed by address, so a counter must be unsubscribed before it goes out of scope.
struct EventCounter {
    int32_t count = 0;
    void Handle() { ++count; }
};

// Returns the registered clip when there is one, so each test gets the same track under a name
// however often it asks. The 60 s length keeps a track playing through the second or so of game
// time the tests let pass.
const engine::AudioClip* Track(const char* name) {
    if (const engine::AudioClip* c = engine::Resources::FindAudioClip(name)) return c;
    engine::AudioClip clip;
    clip.length = 60.f;
    return engine::Resources::RegisterAudioClip(name, clip);
}

class AudioManagers : public ::testing::Test {
protected:
    // The order matters: the data folder is moved to the temporary one before the store opens, so
    // "prefs.db" doesn't land in the previous root, and the recorder is in place before a test
    // creates any manager. The old root and device are remembered for TearDown.
    void SetUp() override {
        temp_.emplace("bulwark-audio");
        previousRoot_ = engine::DataFolder::Root();
        engine::DataFolder::SetRoot(temp_->path());
        ASSERT_TRUE(KeyValueStore::Instance().Open("prefs.db"));
        previousDevice_ = &engine::Audio::device();
        engine::Audio::SetDevice(&device_);
        ResetGlobals();
        // Effect clips the game would have generated; kept when they already exist.
        for (int32_t i = 0; i < TheEnumManager::Count<SOUND>; ++i) {
            std::string path = std::string("Sounds/") + TheEnumManager::Name(static_cast<SOUND>(i));
            if (!engine::Resources::FindAudioClip(path)) engine::Resources::RegisterAudioClip(path, {});
        }
    }
    // Undoes SetUp: the previous device returns while device_ still exists, since Audio holds only
    // its address, and the store is closed before its folder is released.
    void TearDown() override {
        ResetGlobals();
        engine::Audio::SetDevice(previousDevice_);
        KeyValueStore::Instance().Close();
        engine::DataFolder::SetRoot(previousRoot_);
        temp_.reset();
    }

    static AudioSource* AddSource(GameObject* go) {
        auto* source = go->AddComponent<AudioSource>();
        // Keeps the source from starting by itself, so each entry in device_.played comes from a
        // manager's request.
        source->playOnAwake = false;
        return source;
    }
    // The source is added before the manager because the manager applies its stored mute setting
    // as soon as it is created. AutoUpdateSoundToList then fills LIST_SOUND from the registered
    // clips, which SetUp has provided.
    TheSoundManager* MakeSoundManager() {
        GameObject* go = engine::CreateObject("TheSoundManager");
        AddSource(go);
        auto* manager = go->AddComponent<TheSoundManager>();
        manager->AutoUpdateSoundToList();
        return manager;
    }
    // The track list is set after the component is added. That is early enough because the music
    // picks its track on the first frame, so callers must not step the runtime before this
    // returns.
    MusicManager* MakeMusicManager() {
        GameObject* go = engine::CreateObject("MusicManager");
        AddSource(go)->loop = true;
        auto* manager = go->AddComponent<MusicManager>();
        manager->LIST_SOUND_TRACK = {Track("Tests/Track_A"), Track("Tests/Track_B"), Track("Tests/Track_C")};
        return manager;
    }
    // Runtime::Reset and a store opened again from its file: what a new start of the game finds.
    void Restart() {
        // Destroys the managers, so pointers obtained before Restart are dead and callers must
        // make new ones.
        engine::Runtime::Reset();
        KeyValueStore::Instance().Close();
        ASSERT_TRUE(KeyValueStore::Instance().Open("prefs.db"));
    }
    static std::string Stored(const char* key) { return KeyValueStore::Instance().GetString(key); }
    static void Frame() { engine::Runtime::Current().Step(1.f / 60.f); }

    RecordingDevice device_;
    // Not owned: the device that was active before the test, handed back in TearDown.
    engine::IAudioDevice* previousDevice_ = nullptr;
    // Optional so that SetUp and TearDown decide when the folder appears and goes, rather than the
    // fixture's construction and destruction.
    std::optional<engine::TempDir> temp_;
    fs::path previousRoot_;
};

TEST_F(AudioManagers, FreshStoreHoldsOnForBothChannelsAfterTheFirstFrame) {
    // Guards the premise: with a key already present, "on" below would prove nothing about
    // defaults.
    ASSERT_FALSE(KeyValueStore::Instance().HasKey("Music"));
    MusicManager* music = MakeMusicManager();
    TheSoundManager* sound = MakeSoundManager();
    Frame();
    EXPECT_EQ(Stored("Music"), "on");
    EXPECT_EQ(Stored("Sound"), "on");
    EXPECT_FALSE(music->Mute());
    EXPECT_FALSE(sound->Mute());
    // The defaults must have been saved to the file, not just set in memory.
    EXPECT_FALSE(KeyValueStore::Instance().HasUnsavedChanges());
    // The first frame also starts a track.
    EXPECT_TRUE(music->m_audioSource->isPlaying());
    EXPECT_EQ(device_.played.size(), 1u);
}

TEST_F(AudioManagers, EachMuteSettingSurvivesARestartOnItsOwn) {
    struct Case {
        bool muteMusic, muteSound;
    };
    // The two mixed cases would fail if both managers shared one key. Neither muted is the fresh
    // store case tested above.
    for (Case c : {Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.muteMusic << " sound " << c.muteSound);
        // Clears what the previous round stored, and saves that, so each round starts from the
        // defaults.
        KeyValueStore::Instance().DeleteAll();
        KeyValueStore::Instance().Save();
        MusicManager* music = MakeMusicManager();
        TheSoundManager* sound = MakeSoundManager();
        Frame();
        if (c.muteMusic) music->Mute(true);
        if (c.muteSound) sound->Mute(true);
        Restart();

        // The effects apply their setting when created, the music on its first frame.
        sound = MakeSoundManager();
        // Checked before any frame, because the effects must have their setting by then; the music
        // is checked only after Frame.
        EXPECT_EQ(sound->Mute(), c.muteSound);
        music = MakeMusicManager();
        Frame();
        EXPECT_EQ(music->Mute(), c.muteMusic);
        EXPECT_EQ(Stored("Music"), c.muteMusic ? "off" : "on");
        EXPECT_EQ(Stored("Sound"), c.muteSound ? "off" : "on");
        // Removes this round's managers. Otherwise those made in the next round would count as
        // second copies and be dropped.
        engine::Runtime::Reset();
    }
}

TEST_F(AudioManagers, OnlyTheEffectsMutePostsTheSoundEvent) {
    EventCounter counter;
    // Subscribed before the manager exists, so the event posted during its creation is counted
    // too.
    TheEventManager::OnSoundTurnOnOff.Subscribe(&counter, &EventCounter::Handle);
    TheSoundManager* sound = MakeSoundManager();
    MusicManager* music = MakeMusicManager();
    Frame();
    EXPECT_EQ(counter.count, 1); // the stored setting applied when created
    music->Mute(true);
    EXPECT_EQ(counter.count, 1);
    sound->Mute(true);
    EXPECT_EQ(counter.count, 2);
    EXPECT_TRUE(sound->Mute());
    EXPECT_TRUE(sound->m_audioSource->mute());
    TheEventManager::OnSoundTurnOnOff.Unsubscribe(&counter, &EventCounter::Handle);
}

// Shots at 0, 0.05 and 0.10 s bring _countShot to 3 but only two are heard: the counter also rises
// for a silenced shot. Advancing 0.15 s more reaches 0.25 s, past the first shot's reset at 0.2 s,
// so the counter is 0 and the fourth shot becomes the third one heard.
TEST_F(AudioManagers, LaserLimiterLetsTwoShotsThroughUntilAResetFires) {
    TheSoundManager* sound = MakeSoundManager();
    sound->LazerShot();
    engine::Runtime::Current().Advance(0.05f);
    sound->LazerShot();
    engine::Runtime::Current().Advance(0.05f);
    sound->LazerShot();
    EXPECT_EQ(device_.OneShotsOf(SOUND::soldier_lazer_shot), 2);
    EXPECT_EQ(sound->_countShot, 3);

    // The first shot's reset fires 0.2 s after it; the next shot is heard again.
    engine::Runtime::Current().Advance(0.15f);
    EXPECT_EQ(sound->_countShot, 0);
    sound->LazerShot();
    EXPECT_EQ(device_.OneShotsOf(SOUND::soldier_lazer_shot), 3);
    EXPECT_EQ(device_.oneShots.size(), 3u);
}

TEST_F(AudioManagers, LaserResetWaitsWhileTheGameIsPaused) {
    TheSoundManager* sound = MakeSoundManager();
    sound->LazerShot();
    sound->LazerShot();
    // The reset runs on game time, so a full second at scale 0 doesn't bring it closer and the
    // third shot stays silent.
    engine::Time::timeScale(0.f);
    engine::Runtime::Current().Advance(1.f);
    sound->LazerShot();
    EXPECT_EQ(device_.OneShotsOf(SOUND::soldier_lazer_shot), 2);
}

TEST_F(AudioManagers, PlayKeepsAPlayingTrackAndPlayHardStartsANewOne) {
    engine::Random::InitState(7);
    MusicManager* music = MakeMusicManager();
    Frame();
    ASSERT_EQ(device_.played.size(), 1u);
    const engine::AudioClip* first = music->m_audioSource->clip;

    // One second into a 60 s track, so it is still playing and Play has nothing to do.
    engine::Runtime::Current().Advance(1.f);
    music->Play();
    EXPECT_EQ(device_.played.size(), 1u);
    EXPECT_EQ(music->m_audioSource->clip, first);
    EXPECT_TRUE(music->m_audioSource->isPlaying());

    // Taken just before PlayHard, so the check sees the one stop it makes before starting the new
    // track, whatever was stopped earlier.
    int32_t stops = device_.stops;
    music->PlayHard();
    EXPECT_EQ(device_.played.size(), 2u);
    EXPECT_EQ(device_.stops, stops + 1);

    music->Stop();
    EXPECT_FALSE(music->m_audioSource->isPlaying());
    // Nothing is playing now, so the same Play that was ignored above starts a track.
    music->Play();
    EXPECT_EQ(device_.played.size(), 3u);
    EXPECT_TRUE(music->m_audioSource->isPlaying());
}

TEST_F(AudioManagers, PlayHardPicksEveryTrackAtRandom) {
    // A fixed seed makes the draws repeatable. With 60 even draws from three tracks, missing one
    // is practically impossible.
    engine::Random::InitState(11);
    MusicManager* music = MakeMusicManager();
    std::set<std::string> heard;
    for (int i = 0; i < 60; ++i) {
        music->PlayHard();
        heard.insert(device_.played.back());
    }
    EXPECT_EQ(heard, (std::set<std::string>{"Tests/Track_A", "Tests/Track_B", "Tests/Track_C"}));
}

TEST_F(AudioManagers, RandomEffectsStayInTheirRange) {
    struct Case {
        // Pointer to member, so one loop drives both methods.
        void (TheSoundManager::*play)();
        SOUND first, last;
    };
    const Case cases[] = {
        {&TheSoundManager::PlaySoundOfEnemyDie, SOUND::enemy_hit_1, SOUND::enemy_hit_4},
        {&TheSoundManager::PlaySoundOfExplosion, SOUND::exploision_1, SOUND::exploision_3},
    };
    TheSoundManager* sound = MakeSoundManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::Name(c.first));
        engine::Random::InitState(3);
        device_.oneShots.clear();
        // Each call must give exactly one one-shot, hence 200 in total. Every clip in the range
        // must occur, and the counts in the range must add up to 200, which leaves none for a clip
        // outside it.
        for (int i = 0; i < 200; ++i) (sound->*c.play)();
        ASSERT_EQ(device_.oneShots.size(), 200u);
        int32_t inRange = 0;
        for (auto v = static_cast<int32_t>(c.first); v <= static_cast<int32_t>(c.last); ++v) {
            EXPECT_GT(device_.OneShotsOf(static_cast<SOUND>(v)), 0) << TheEnumManager::Name(static_cast<SOUND>(v));
            inRange += device_.OneShotsOf(static_cast<SOUND>(v));
        }
        EXPECT_EQ(inRange, 200);
    }
}

TEST_F(AudioManagers, SoundListFollowsTheSoundValuesAndEveryRequestSounds) {
    TheSoundManager* sound = MakeSoundManager();
    // An assertion, since the loop below indexes the list by enum value and would run past the end
    // of a shorter one.
    ASSERT_EQ(static_cast<int32_t>(sound->LIST_SOUND.size()), TheEnumManager::Count<SOUND>);
    for (int32_t i = 0; i < TheEnumManager::Count<SOUND>; ++i) {
        const auto& entry = sound->LIST_SOUND[static_cast<size_t>(i)];
        EXPECT_EQ(static_cast<int32_t>(entry.eSound), i);
        ASSERT_NE(entry.auAudioClip, nullptr);
        EXPECT_EQ(entry.auAudioClip->name, std::string("Sounds/") + TheEnumManager::Name(entry.eSound));
    }
    sound->PlaySound(SOUND::ClickNext);
    sound->PlaySound(SOUND::ClickNext);
    EXPECT_EQ(device_.oneShots, (std::vector<std::string>{"Sounds/ClickNext", "Sounds/ClickNext"}));
    // One-shots leave the channel's own clip alone.
    EXPECT_EQ(sound->m_audioSource->clip, nullptr);
}

// Unlike the laser reset, this delay ignores the time scale: at 0.4 s the 0.5 s wait is still
// running, at 0.6 s it is over.
TEST_F(AudioManagers, DelayedSoundWaitsRealTimeEvenWhilePaused) {
    TheSoundManager* sound = MakeSoundManager();
    engine::Time::timeScale(0.f);
    sound->PlaySound(SOUND::win, 0.5f);
    engine::Runtime::Current().Advance(0.4f);
    EXPECT_EQ(device_.OneShotsOf(SOUND::win), 0);
    engine::Runtime::Current().Advance(0.2f);
    EXPECT_EQ(device_.OneShotsOf(SOUND::win), 1);
}

TEST_F(AudioManagers, AdvertisementsSilenceAndRestoreBothChannels) {
    MusicManager* music = MakeMusicManager();
    TheSoundManager* sound = MakeSoundManager();
    TheEventManager::PostEvent_OnAdsOpened();
    EXPECT_EQ(music->m_audioSource->volume(), 0.f);
    EXPECT_EQ(sound->m_audioSource->volume(), 0.f);
    TheEventManager::PostEvent_OnAdsClosed();
    EXPECT_EQ(music->m_audioSource->volume(), 1.f);
    EXPECT_EQ(sound->m_audioSource->volume(), 1.f);

    // Disabled managers no longer listen.
    music->gameObject().SetActive(false);
    sound->gameObject().SetActive(false);
    TheEventManager::PostEvent_OnAdsOpened();
    EXPECT_EQ(music->m_audioSource->volume(), 1.f);
    EXPECT_EQ(sound->m_audioSource->volume(), 1.f);
}

TEST_F(AudioManagers, FirstManagersSurviveASceneThatBringsSecondCopies) {
    MusicManager* music = MakeMusicManager();
    TheSoundManager* sound = MakeSoundManager();
    auto* effects = engine::CreateObject("TheEffectManager")->AddComponent<TheEffectManager>();
    Frame();
    ASSERT_EQ(device_.played.size(), 1u);
    // Makes the stored value differ from the default, so a copy that wrote "on" over it would be
    // noticed below.
    music->Mute(true);

    // Weak handles turn false once their object is destroyed, so the copies can be checked after
    // they are gone.
    std::vector<engine::Weak<GameObject>> copies;
    engine::SceneManager::Register("AudioManagersScene", [&] {
        copies = {&MakeMusicManager()->gameObject(), &MakeSoundManager()->gameObject(),
                  engine::CreateObject("TheEffectManager")};
        copies.back()->AddComponent<TheEffectManager>();
    });
    engine::SceneManager::LoadSceneNow("AudioManagersScene");
    // Gives the copies a frame in which they would start a track or store a setting if they were
    // still at work.
    Frame();

    for (auto& copy : copies) EXPECT_FALSE(copy) << "a second copy stayed";
    EXPECT_EQ(MusicManager::Instance, music);
    EXPECT_EQ(TheSoundManager::Instance, sound);
    EXPECT_EQ(TheEffectManager::instance, effects);
    // The departing copies neither started a track nor rewrote the settings.
    EXPECT_EQ(device_.played.size(), 1u);
    // Muting silences the track without stopping it, and the scene change doesn't interrupt it
    // either.
    EXPECT_TRUE(music->m_audioSource->isPlaying());
    EXPECT_EQ(Stored("Music"), "off");
    EXPECT_EQ(Stored("Sound"), "on");

    // The managers outlive a scene but not the runtime, and they must clear their static pointers
    // so a later start doesn't find dead objects.
    engine::Runtime::Reset();
    EXPECT_EQ(MusicManager::Instance, nullptr);
    EXPECT_EQ(TheSoundManager::Instance, nullptr);
    EXPECT_EQ(TheEffectManager::instance, nullptr);
}

TEST_F(AudioManagers, FireworkStartsEveryEffectThenSounds) {
    MakeSoundManager();
    GameObject* go = engine::CreateObject("TheEffectManager");
    auto* manager = go->AddComponent<TheEffectManager>();
    for (int i = 0; i < 3; ++i) {
        auto* effect = engine::CreateObject("Firework", go)->AddComponent<engine::ParticleEffect>();
        effect->duration = 2.f;
        manager->ListParticleSysytem.push_back(effect);
    }
    manager->PlayFirework();
    for (engine::ParticleEffect* effect : manager->ListParticleSysytem) {
        EXPECT_EQ(effect->playCount(), 1);
        EXPECT_TRUE(effect->isPlaying());
    }
    // One sound for the whole firework, not one for each of the three effects.
    EXPECT_EQ(device_.oneShots, (std::vector<std::string>{"Sounds/sfxFirework"}));
}

TEST_F(AudioManagers, LaserBeamLifeSoundsEachTimeItIsShown) {
    MakeSoundManager();
    // A defender that never wakes: only its identity matters to the beam.
    GameObject* defender = nullptr;
    {
        engine::BuildScope scope;
        defender = engine::CreateObject("Defender");
        defender->SetActive(false);
        defender->AddComponent<ThePlayer>();
    }
    GameObject* beam = engine::CreateObject("Beam");
    // Inactive while it is set up, so type, lifetime and owner are in place before the first
    // activation plays the sound.
    beam->SetActive(false);
    auto* life = beam->AddComponent<TheTimeLife>();
    life->m_eType = TheTimeLife::TYPE::Actice;
    life->m_fTimeLife = 0.1f;
    life->pThePlayer = defender->GetComponent<ThePlayer>();
    // The 0.1 s life ends within the 0.2 s step and the beam is only switched off, not destroyed.
    // The second pass shows the same object again and expects a second sound and a new countdown.
    for (int shown = 1; shown <= 2; ++shown) {
        beam->SetActive(true);
        EXPECT_EQ(device_.OneShotsOf(SOUND::soldier_lazer_shot), shown);
        engine::Runtime::Current().Advance(0.2f);
        EXPECT_FALSE(beam->activeSelf());
    }
}

} // namespace
