// Audio sources against the recording headless device, and clips and sprites by path.
#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/World.h"
#include "headless/HeadlessAudioDevice.h"
#include "headless/HeadlessBackend.h"

using namespace engine;

namespace {

// Starts each test from a reset runtime with the headless device installed, so play counts begin
// at zero. The tests drive sources through the engine and then read back what the device recorded,
// by clip path or by source id.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        headless::Install();
    }
    void TearDown() override { Runtime::Reset(); }
    Runtime& rt() { return Runtime::Current(); }
    headless::HeadlessAudioDevice& device() { return headless::AudioDevice(); }

    // Registers a clip that has only a length, no sound data. The returned pointer belongs to the
    // resource registry, not to the local c, so tests can keep using it.
    static const AudioClip* Clip(const char* path, float length) {
        AudioClip c;
        c.length = length;
        return Resources::RegisterAudioClip(path, c);
    }
    // Each call creates a new object. Outside a BuildScope the source is awake before the caller
    // can assign a clip, so such tests start playback themselves.
    static AudioSource* Source(const char* name = "speaker") { return CreateObject(name)->AddComponent<AudioSource>(); }
};

TEST_F(AudioTest, OneShotsAreCountedAndAudibilityFollowsMuteAndVolume) {
    const AudioClip* click = Clip("Sounds/ClickNext", 0.2f);
    const AudioClip* boom = Clip("Sounds/exploision_1", 1.f);
    AudioSource* sfx = Source();
    sfx->PlayOneShot(click);
    sfx->PlayOneShot(click);
    sfx->PlayOneShot(boom);
    sfx->PlayOneShot(boom, 0.f); // overlapping, but silent
    sfx->mute(true);
    sfx->PlayOneShot(click);
    sfx->mute(false);
    sfx->volume(0.f);
    sfx->PlayOneShot(boom);
    // A null clip is accepted quietly and leaves the counts as they are.
    sfx->PlayOneShot(nullptr);
    sfx->enabled(false);
    sfx->PlayOneShot(click); // a disabled source plays nothing

    // Two plain clicks and the muted one make 3, of which 2 are audible; the click on the disabled
    // source is not counted. The boom is also counted 3 times, but only its first play is audible,
    // since one had scale 0 and another source volume 0.
    EXPECT_EQ(device().OneShotCount("Sounds/ClickNext"), 3);
    EXPECT_EQ(device().AudibleOneShotCount("Sounds/ClickNext"), 2);
    EXPECT_EQ(device().OneShotCount("Sounds/exploision_1"), 3);
    EXPECT_EQ(device().AudibleOneShotCount("Sounds/exploision_1"), 1);
    EXPECT_EQ(device().TotalOneShots(), 6);
    EXPECT_EQ(device().OneShotCount("Sounds/win"), 0);
    EXPECT_FALSE(sfx->isPlaying()); // one-shots are not the source's clip

    // Resetting the runtime also wipes the device's records.
    Runtime::Reset();
    EXPECT_EQ(device().TotalOneShots(), 0);
}

TEST_F(AudioTest, MuteAndVolumeReachTheDevice) {
    AudioSource* music = Source("music");
    AudioSource* engineSound = Source("tank");
    music->mute(true);
    engineSound->volume(0.7f);
    EXPECT_TRUE(device().Muted(music->id()));
    EXPECT_FALSE(device().Muted(engineSound->id()));
    EXPECT_FLOAT_EQ(device().Volume(engineSound->id()), 0.7f);
    // Volume is clamped to 1 at the source, and the device is given the clamped value.
    engineSound->volume(1.5f);
    EXPECT_FLOAT_EQ(engineSound->volume(), 1.f);
    EXPECT_FLOAT_EQ(device().Volume(engineSound->id()), 1.f);

    music->clip = Clip("Sounds/track_1", 60.f);
    music->Play();
    // Exactly one play: assigning the clip to a source that is already awake does not start it,
    // only Play does.
    EXPECT_EQ(device().PlayCount("Sounds/track_1"), 1);
    EXPECT_EQ(device().AudiblePlayCount("Sounds/track_1"), 0);
    EXPECT_TRUE(music->isPlaying()); // muted sources still play
}

TEST_F(AudioTest, LoopingSourceRunsExactlyWhileItsObjectIsActive) {
    const AudioClip* tank = Clip("Sounds/engine_tank", 2.f);
    AudioSource* src;
    AudioSource* quiet;
    {
        BuildScope scope; // fields are set before the source wakes, as in a scene
        src = Source("objAudioOfTank");
        src->clip = tank;
        src->loop = true;
        quiet = Source("manual");
        quiet->clip = tank;
        quiet->loop = true;
        quiet->playOnAwake = false;
    }
    EXPECT_TRUE(src->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(device().LoopingCount("Sounds/engine_tank"), 1);
    // Five seconds is two and a half times the clip's length, so only looping can keep it playing.
    rt().Advance(5.f);
    EXPECT_TRUE(src->isPlaying());

    src->gameObject().SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(device().LoopingCount("Sounds/engine_tank"), 0);
    // This call must not be remembered either: the play count of 2 further down covers just the
    // start on waking and the restart on reactivation.
    src->Play(); // nothing while inactive
    EXPECT_EQ(device().LoopingCount("Sounds/engine_tank"), 0);

    src->gameObject().SetActive(true);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(device().PlayingClip(src->id()), "Sounds/engine_tank");
    EXPECT_EQ(device().PlayCount("Sounds/engine_tank"), 2);

    // Switching the object off and on restarts only sources with playOnAwake set, so this one
    // stays silent.
    quiet->gameObject().SetActive(false);
    quiet->gameObject().SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioTest, ClipWithoutLoopEndsAfterItsLengthInRealTime) {
    AudioSource* music = Source("music");
    music->clip = Clip("Sounds/track_2", 0.5f);
    rt().timeScale = 0.f; // a paused game does not hold the music
    music->Play();
    // The clip lasts 0.5 s: at 0.4 s it still plays, and the next step brings the total to 0.55 s,
    // past its end. Source and device are both checked, as the two must agree.
    rt().Advance(0.4f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(device().IsPlaying(music->id()));
    rt().Advance(0.15f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(device().IsPlaying(music->id()));

    music->Play();
    // Stop takes effect at once, with no Advance in between.
    music->Stop();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(device().IsPlaying(music->id()));
}

TEST_F(AudioTest, MissingResourcesGetAPlaceholderAndOneLogLine) {
    Log::Clear();
    // The echo setting is global, so its value is saved here and put back once the log has been
    // checked.
    bool echo = Log::Echo();
    Log::SetEcho(false);
    const AudioClip* missing = Resources::LoadAudioClip("Sounds/never_made");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, "Sounds/never_made");
    EXPECT_TRUE(missing->placeholder);
    EXPECT_FLOAT_EQ(missing->length, 1.f);
    // A second load returns the same placeholder and adds no log line, while Find reports null for
    // a path that has only a placeholder.
    EXPECT_EQ(Resources::LoadAudioClip("Sounds/never_made"), missing);
    EXPECT_EQ(Resources::FindAudioClip("Sounds/never_made"), nullptr);
    const Sprite* sprite = Resources::LoadSprite("BG/never_drawn");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "BG/never_drawn");
    int lines = 0;
    // Each comparison adds 0 or 1, and filtering on "never_" ignores unrelated log lines. The
    // expected 2 is one line for the clip, although it was loaded twice, and one for the sprite.
    for (const std::string& line : Log::Lines()) lines += line.find("never_") != std::string::npos;
    EXPECT_EQ(lines, 2);
    Log::SetEcho(echo);

    // Registering the path later fills in the same clip, so pointers taken earlier stay good.
    AudioClip real;
    real.length = 0.25f;
    // Registration overwrites the placeholder in place: same address, new length of 0.25, flag
    // cleared. From then on Find returns it too.
    EXPECT_EQ(Resources::RegisterAudioClip("Sounds/never_made", real), missing);
    EXPECT_FALSE(missing->placeholder);
    EXPECT_FLOAT_EQ(missing->length, 0.25f);
    EXPECT_EQ(Resources::FindAudioClip("Sounds/never_made"), missing);
}

} // namespace
