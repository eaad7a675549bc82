// A new player's first level, played in the real window with the sound device open: from the
// splash through the menus by mouse clicks, to a victory with every heart kept.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/WindowBoot.h"
#include "app/WindowScriptDriver.h"
#include "engine/AdSdk.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "engine/Xml.h"
#include "game/battle/TheGameStatus.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/GameBoot.h"
#include "sdl/SdlAudioDevice.h"
#include "sdl/SdlWindow.h"
#include "support/Display.h"

namespace fs = std::filesystem;

namespace {

class FirstLevelInTheWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        setenv("SDL_AUDIODRIVER", "dummy", 1); // no sound card under test; the mixer still runs
        if (!m_boot.Start({.game = {.contentDir = BULWARK_CONTENT_DIR},
                           .software = true,
                           .sound = true,
                           .playerClosesAds = true, // as the game: a player closes an ad
                           .art = WindowArt::Everything}))
            GTEST_SKIP() << "window tests skipped: " << m_boot.error();
        ASSERT_TRUE(m_audio.open()) << "the mixer did not open";
        engine::Random::InitState(11);
        engine::SceneManager::LoadSceneNow("Slash");
    }

    // One frame as the window plays it: its events, a step of the game, a picture on screen.
    void Frame() { m_player.Frame(); }
    // Frames until `done` holds, for at most `seconds`; whether it came to hold.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Wait(float seconds) {
        Until([] { return false; }, seconds);
    }

    // A press and release at a screen point (engine pixels, bottom-left origin), a frame apart.
    void Tap(engine::Vector2 screen) { m_player.Tap(screen); }
    void TapWorld(const std::string& object) {
        engine::GameObject* go = engine::FindObject(object);
        ASSERT_NE(go, nullptr) << object;
        const engine::Vector3 p = go->transform().position();
        Tap(engine::Camera::main()->WorldToScreenPoint({p.x, p.y, 0.f}).xy());
    }
    // A mouse click at the middle of the button as drawn; true when that button took it.
    bool Click(const std::string& path) {
        engine::GameObject* go = engine::FindObject(path);
        engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
        if (!button) return false;
        const engine::Rect r = button->layoutRect();
        Tap(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}));
        return m_window.lastClicked() == button;
    }
    // Clicks the button once nothing covers it any more; an ad on the way is closed by its own
    // close button first, as a player would.
    bool ClickWhenReachable(const std::string& path, float seconds = 8.f) {
        return Until(
            [&] {
                if (engine::AdOverlay::IsShowing()) {
                    Click("m_buCloseAd");
                    return false;
                }
                return Click(path);
            },
            seconds);
    }

    static bool Active(const std::string& path) {
        engine::GameObject* go = engine::FindObject(path);
        return go && go->activeInHierarchy();
    }
    static bool InScene(const char* scene) { return engine::SceneManager::ActiveSceneName() == scene; }
    static int32_t Coins() {
        engine::GameObject* go = engine::FindObject("m_txtCurrentCoin");
        return go ? std::atoi(go->GetComponent<engine::Text>()->text().c_str()) : 0;
    }
    static TheGameStatus::GAME_STATUS Status() { return TheGameStatus::Instance->CURRENT_STATUS; }

    int32_t StoredStars(int32_t level) const {
        engine::XmlDocument doc;
        if (!doc.LoadFile((m_boot.dataDir() / "UserData_1.xml").string())) return -1;
        return std::atoi(doc.Root().Child(static_cast<size_t>(level - 1)).Child(1).InnerText().c_str());
    }

    WindowBoot m_boot;
    sdl::SdlWindow& m_window = m_boot.window();
    sdl::SdlAudioDevice& m_audio = m_boot.audio();
    WindowScriptDriver m_player{m_window}; // the mouse and the frames of `bulwark script --window`
};

TEST_F(FirstLevelInTheWindow, FromTheSplashToAThreeStarVictoryWithSound) {
    ASSERT_TRUE(Until([] { return InScene("WorldSelection"); }, 12.f))
        << "stuck in " << engine::SceneManager::ActiveSceneName();
    // The first visit brings the daily gift: a box is picked, then the gift closes by itself.
    ASSERT_TRUE(Until([] { return Active("daily_gift"); }, 2.f));
    ASSERT_TRUE(ClickWhenReachable("daily_gift/M_bButton2"));
    ASSERT_TRUE(Until([] { return !Active("daily_gift"); }, 5.f));
    ASSERT_TRUE(ClickWhenReachable("World_1"));
    ASSERT_TRUE(Until([] { return InScene("LevelSelection"); }, 3.f));
    Wait(1.2f); // the fade that opens the scene lets taps through, but a player waits for it
    TapWorld("Level_1");
    ASSERT_TRUE(Until([] { return InScene("Gameplay") && TheGameStatus::Instance; }, 3.f));

    // The first battle opens with its tutorial; two riflemen before the start.
    ASSERT_TRUE(ClickWhenReachable("tutorial/buSkip"));
    for (const char* spot : {"PlayerPos_2", "PlayerPos_4"}) {
        TapWorld(spot);
        ASSERT_TRUE(Click("buBuy_soldier_normal")) << spot;
    }
    ASSERT_TRUE(Click("m_buStartGame"));
    ASSERT_TRUE(Click("m_buFastSpeed"));

    // More riflemen along the road as the kills pay for them, until the field is won.
    const std::vector<std::string> spots = {"PlayerPos_7", "PlayerPos_3", "PlayerPos_1",  "PlayerPos_6",
                                            "PlayerPos_9", "PlayerPos_5", "PlayerPos_10", "PlayerPos_8"};
    size_t next = 0;
    const bool over = Until(
        [&] {
            if (Status() == TheGameStatus::GAME_STATUS::Winning || Status() == TheGameStatus::GAME_STATUS::gameover)
                return true;
            if (next < spots.size() && Coins() >= 100 && !Active("TRACK_BUTTON_BUILDING_PLAYER")) {
                TapWorld(spots[next]);
                if (Click("buBuy_soldier_normal")) ++next;
            }
            return false;
        },
        400.f);
    ASSERT_TRUE(over) << "the battle did not end";
    ASSERT_EQ(Status(), TheGameStatus::GAME_STATUS::Winning);
    EXPECT_EQ(engine::FindObject("m_txtCurrentHeart")->GetComponent<engine::Text>()->text(), "15");

    ASSERT_TRUE(Until([] { return Active("win"); }, 3.f)) << "no victory popup";
    Wait(5.f); // the result is presented line after line
    for (const char* star : {"win/imaStar1", "win/imaStar2", "win/imaStar3"}) {
        const engine::Color c = engine::FindObject(star)->GetComponent<engine::Image>()->color;
        EXPECT_GT(c.r + c.g + c.b, 2.9f) << star << " is not lit";
    }
    EXPECT_EQ(StoredStars(1), 3);

    // What the mixer played on the way: clicks, the music, the riflemen's shots, the enemies'
    // explosions and the victory's fanfare.
    EXPECT_GT(m_audio.TimesPlayed("Sounds/ClickNext"), 3);
    EXPECT_GT(m_audio.TimesPlayed("Music/Track_1") + m_audio.TimesPlayed("Music/Track_2"), 0);
    EXPECT_GT(m_audio.TimesPlayed("Sounds/soldier_nomarl_shot"), 20);
    EXPECT_GT(m_audio.TimesPlayed("Sounds/exploision_1") + m_audio.TimesPlayed("Sounds/exploision_2") +
                  m_audio.TimesPlayed("Sounds/exploision_3"),
              5);
    EXPECT_EQ(m_audio.TimesPlayed("Sounds/star"), 3);
    EXPECT_EQ(m_audio.TimesPlayed("Sounds/win"), 1);
    EXPECT_EQ(m_audio.TimesPlayed("Sounds/gameover"), 0);
}

} // namespace
