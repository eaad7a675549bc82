// The window's art and sound made while the game runs: the small pictures at once, the rest on
// worker threads, registered between frames; and a track that gets its samples late.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/BackgroundAssets.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "sdl/SdlAudioDevice.h"

namespace fs = std::filesystem;

namespace {

// Every catalogue entry registered again with its size or length only, as headless runs have it.
void RegisterEmptyCatalogue() {
    for (const auto& e : scenes::SpriteCatalogue()) {
        engine::Sprite s;
        s.width = e.width;
        s.height = e.height;
        engine::Resources::RegisterSprite(e.path, std::move(s));
    }
    for (const auto& e : scenes::ClipCatalogue()) {
        engine::AudioClip c;
        c.length = e.length;
        engine::Resources::RegisterAudioClip(e.path, std::move(c));
    }
}

size_t Bytes(const scenes::SpriteEntry& e) { return static_cast<size_t>(e.width) * e.height * 4; }

TEST(BackgroundAssets, SmallPicturesAtOnceTheRestOnceFinished) {
    RegisterEmptyCatalogue();
    scenes::BackgroundAssets assets;
    size_t big = 0;
    for (const auto& e : scenes::SpriteCatalogue()) {
        if (e.width * e.height >= scenes::BackgroundAssets::kBigPixels) {
            ++big;
            continue;
        }
        EXPECT_EQ(engine::Resources::FindSprite(e.path)->rgba.size(), Bytes(e)) << e.path << " is not drawn yet";
    }
    EXPECT_GT(big, 5u) << "the backgrounds are drawn in the background";
    assets.Finish();
    EXPECT_TRUE(assets.done());
    for (const auto& e : scenes::SpriteCatalogue())
        EXPECT_EQ(engine::Resources::FindSprite(e.path)->rgba.size(), Bytes(e)) << e.path;
    for (const auto& e : scenes::ClipCatalogue())
        EXPECT_EQ(engine::Resources::FindAudioClip(e.path)->samples.size(),
                  static_cast<size_t>(e.length * engine::AudioClip::kSampleRate))
            << e.path;
    // The same pictures as drawn in the foreground.
    const engine::Sprite* land = engine::Resources::FindSprite("BG/Land_3");
    EXPECT_EQ(land->rgba, scenes::DrawSprite("BG/Land_3", land->width, land->height));
}

TEST(BackgroundAssets, EverythingIsInOnceTheSplashIsOver) {
    const engine::TempDir data("bulwark-assets");
    headless::Install();
    BootGame({data.path(), BULWARK_CONTENT_DIR});
    RegisterEmptyCatalogue();
    {
        scenes::BackgroundAssets assets;
        engine::SceneManager::LoadSceneNow("Slash");
        assets.Pump(); // may or may not be done: the workers run on
        engine::SceneManager::LoadSceneNow("Menu");
        assets.Pump();
        EXPECT_TRUE(assets.done());
        EXPECT_FALSE(engine::Resources::FindSprite("BG/Sky")->rgba.empty());
    }
    ShutdownGame();
}

// The track streams from the clip's own samples, which arrive after it was asked to play.
TEST(SdlAudio, ATrackAskedForBeforeItsSamplesStartsOnceTheyAreThere) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    sdl::SdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    engine::AudioClip empty;
    empty.length = 1.f;
    const engine::AudioClip* clip = engine::Resources::RegisterAudioClip("Music/Late", empty);
    device.Play(7, *clip, {.loop = true});
    device.Update(0.f);
    EXPECT_EQ(device.TimesPlayed("Music/Late"), 0);

    engine::AudioClip ready;
    ready.length = 1.f;
    for (int32_t i = 0; i < engine::AudioClip::kSampleRate; ++i)
        ready.samples.push_back(static_cast<int16_t>(8000.f * std::sin(static_cast<float>(i) * 0.06f)));
    ASSERT_EQ(engine::Resources::RegisterAudioClip("Music/Late", std::move(ready)), clip);
    device.Update(0.f);
    EXPECT_EQ(device.TimesPlayed("Music/Late"), 1);
    EXPECT_EQ(device.musicSource(), 7u);
    device.Update(0.f);
    EXPECT_EQ(device.TimesPlayed("Music/Late"), 1) << "started once";
    device.Stop(7);
    EXPECT_EQ(device.musicSource(), 0u);
    device.Update(0.f);
    EXPECT_EQ(device.TimesPlayed("Music/Late"), 1) << "a stopped track stays stopped";
}

} // namespace
