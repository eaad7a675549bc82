// The whole game booted headless on a fresh data folder, with a fixed date and a recording
// link opener, for the front-end scenes and their popups.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <memory>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/progression/TheDataManager.h"
#include "game/screens/Sreen_RewarededVideo.h"
#include "game/ui/TheUIManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessAudioDevice.h"
#include "headless/HeadlessBackend.h"

namespace front_test {

namespace fs = std::filesystem;
using SCREEN = TheUIManager::SCREEN;
using MAP = TheEnumManager::MAP;
using DIFFICUFT = TheEnumManager::DIFFICUFT;

// Boots the game anew for each test on a temporary folder and headless devices, then lets the test
// drive it by clicks, pointer input and frame steps. SetUp leaves the game one frame into the
// Slash scene; Enter moves on to another scene once the progression has loaded. Widgets are looked
// up by path in the object tree. The static helpers reach the game through its global instances,
// so they are usable only between SetUp and TearDown.
inline constexpr engine::AppServices::Date kToday{2024, 5, 10};

class FrontEndTest : public ::testing::Test {
public:
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-front");
        dir = temp->path();
        headless::Install();
        ResetGlobals();
        engine::AppServices::SetDateOverride(kToday);
        // Registered by address: the recorder is a member, and gtest creates a new fixture object
        // for each test, so no links carry over.
        engine::AppServices::SetLinkOpener(&links);
        BootGame({dir, BULWARK_CONTENT_DIR});
        // Seeded after the boot, so numbers drawn while booting don't shift the sequence that the
        // first scene starts from.
        engine::Random::InitState(7);
        engine::SceneManager::LoadSceneNow("Slash");
        Run(1.f / 60.f);
    }
    void TearDown() override {
        ShutdownGame();
        ResetGlobals();
        // The folder goes last, so it outlasts the game that was booted on it.
        temp.reset();
    }

    static void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }
    static void Frame() { engine::Runtime::Current().Step(1.f / 60.f); }
    static const std::string& Scene() { return engine::SceneManager::ActiveSceneName(); }
    static TheDataManager& Data() { return *TheDataManager::Instance; }
    static TheUIManager& Ui() { return *TheUIManager::Instance; }
    static bool Visible(SCREEN s) { return Ui().GetPoup(s)->activeSelf(); }
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

    static engine::GameObject* Find(const std::string& path) {
        // Hidden objects are found too; the quit test looks up QuitConfirm before it is shown. A
        // missing path records a failure but still returns null.
        engine::GameObject* obj = engine::FindObject(path, true);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }
    template <class T>
    static T* At(const std::string& path) {
        engine::GameObject* obj = Find(path);
        return obj ? obj->GetComponent<T>() : nullptr;
    }
    // The path must exist and carry a Text, since the result of At is dereferenced unchecked;
    // SpriteAt likewise needs an Image with a sprite.
    static std::string TextAt(const std::string& path) { return At<engine::Text>(path)->text(); }
    static std::string SpriteAt(const std::string& path) { return At<engine::Image>(path)->sprite->name; }
    // Clicks a widget and lets the frame after the click run.
    static void Click(const std::string& path) {
        engine::Button* b = At<engine::Button>(path);
        ASSERT_NE(b, nullptr) << path;
        // Calls the button directly, without pointer or camera. A failed assertion leaves only
        // this helper, and the calling test goes on.
        ASSERT_TRUE(b->Click()) << path;
        Frame();
    }
    static int32_t Clicks() { return headless::AudioDevice().OneShotCount("Sounds/ClickNext"); }

    // Steps until the scene is active; false after `seconds` without it.
    static bool RunUntilScene(const std::string& name, float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
            if (Scene() == name) return true;
            Frame();
        }
        // Checked once more because the last frame stepped may be the one that activates the
        // scene.
        return Scene() == name;
    }
    // The progression has loaded (0.2 s into the run), then the scene opens directly.
    static void Enter(const std::string& scene) {
        Run(0.3f);
        ASSERT_EQ(Data().MAP_MANAGER.LIST_MAP.size(), 4u);
        engine::SceneManager::LoadSceneNow(scene);
        Frame();
        Frame();
    }

    // A press at one world point and the release at another, one frame apart.
    static void Drag(engine::Vector2 from, engine::Vector2 to) {
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        // Both points are converted before the press, so a camera that moves during the first
        // frame doesn't shift the release point.
        engine::Vector3 a = cam->WorldToScreenPoint({from.x, from.y, 0.f});
        engine::Vector3 b = cam->WorldToScreenPoint({to.x, to.y, 0.f});
        engine::Input::PushPointer(true, {a.x, a.y});
        Frame();
        engine::Input::MovePointer({b.x, b.y});
        engine::Input::PushPointer(false, {b.x, b.y});
        Frame();
    }
    static engine::Vector2 WorldOf(const std::string& path) {
        engine::Vector3 p = Find(path)->transform().position();
        return {p.x, p.y};
    }
    // A drag of no length that goes through real pointer input, unlike Click, so the widget has to
    // lie in the main camera's view.
    static void Tap(const std::string& path) { Drag(WorldOf(path), WorldOf(path)); }

    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
    engine::RecordingLinkOpener links;
};

} // namespace front_test
