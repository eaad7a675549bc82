// The window back end under a private Xvfb server, and the art and sound generators.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "engine/TempDir.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/battle/LevelDefinition.h"
#include "game/battle/TheGameStatus.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/KeyboardShortcuts.h"
#include "game/ui/TheUIManager.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/LevelDressing.h"
#include "game/scenes/SoundGenerator.h"
#include "headless/HeadlessBackend.h"
#include "sdl/SdlAudioDevice.h"
#include "sdl/SdlWindow.h"
#include "app/WindowBoot.h"
#include "support/Child.h"
#include "support/Display.h"
#include "support/Files.h"

namespace fs = std::filesystem;

namespace {

// ---- generators ---------------------------------------------------------------------------

bool AllTransparent(const std::vector<uint8_t>& rgba) {
    // Starts at byte 3 and steps by 4, so it reads just the alpha byte of each RGBA pixel. An
    // empty buffer passes as transparent.
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 0) return false;
    return true;
}

// Walks the catalogues themselves, so a newly registered sprite or clip is checked without a
// change here.
TEST(AssetGenerators, EverySpriteAndClipGetsContentOfItsRegisteredSize) {
    scenes::RegisterAssetCatalogue();
    scenes::GenerateAssets();
    for (const auto& e : scenes::SpriteCatalogue()) {
        const engine::Sprite* s = engine::Resources::FindSprite(e.path);
        ASSERT_NE(s, nullptr) << e.path;
        EXPECT_EQ(s->width, e.width) << e.path;
        EXPECT_EQ(s->height, e.height) << e.path;
        // Four bytes per pixel: a 96 x 96 sprite must hold 36864. The cast comes first so that the
        // product is worked out in size_t.
        ASSERT_EQ(s->rgba.size(), static_cast<size_t>(e.width) * e.height * 4) << e.path;
        EXPECT_FALSE(AllTransparent(s->rgba)) << e.path << " has no visible pixel";
    }
    for (const auto& e : scenes::ClipCatalogue()) {
        const engine::AudioClip* c = engine::Resources::FindAudioClip(e.path);
        ASSERT_NE(c, nullptr) << e.path;
        EXPECT_FLOAT_EQ(c->length, e.length) << e.path;
        // The cast drops any fraction of a sample, so the generator has to round its sample count
        // down too.
        ASSERT_EQ(c->samples.size(), static_cast<size_t>(e.length * engine::AudioClip::kSampleRate)) << e.path;
        // Wider than a sample on purpose: the absolute value of -32768 is 32768, which an int16_t
        // cannot hold.
        int32_t peak = 0;
        for (int16_t v : c->samples) peak = std::max<int32_t>(peak, std::abs(v));
        // 8000 is about a quarter of the 16-bit full scale of 32767.
        EXPECT_GT(peak, 8000) << e.path << " is (nearly) silent";
    }
}

// Pictures of one family must tell their members apart at a glance.
TEST(AssetGenerators, FamiliesDifferFromOneAnother) {
    scenes::RegisterAssetCatalogue();
    const std::vector<std::vector<std::string>> families = {
        {"BG/Land_1", "BG/Land_2", "BG/Land_3", "BG/Land_4", "BG/Land_5"},
        {"Defenders/soldier_normal", "Defenders/soldier_lazer", "Defenders/soldier_gun_machine", "Defenders/cannon",
         "Defenders/rocket", "Defenders/cannon_airplane"},
        {"Enemies/Car_1", "Enemies/Tank_1", "Enemies/AirPlane_1", "Enemies/Soldier"},
    };
    for (const auto& family : families) {
        // The first member's size is used for the whole family, so the buffers have equal lengths
        // and can be compared byte by byte below.
        const engine::Sprite* first = engine::Resources::LoadSprite(family[0]);
        std::vector<std::vector<uint8_t>> pics;
        for (const auto& path : family) pics.push_back(scenes::DrawSprite(path, first->width, first->height));
        // Each unordered pair is compared once; b starts after a, so no picture meets itself.
        for (size_t a = 0; a < pics.size(); ++a)
            for (size_t b = a + 1; b < pics.size(); ++b) {
                double diff = 0.0;
                for (size_t i = 0; i < pics[a].size(); ++i) diff += std::abs(pics[a][i] - pics[b][i]);
                // The mean runs over all bytes, alpha included. Two opaque pictures 4 apart in
                // red, green and blue average (4 + 4 + 4 + 0) / 4 = 3.0, which is not enough.
                EXPECT_GT(diff / static_cast<double>(pics[a].size()), 3.0) << family[a] << " vs " << family[b];
            }
    }
}

// Walk frames are one figure whose legs move: different, though only a little.
TEST(AssetGenerators, WalkFramesChange) {
    for (int i = 1; i <= 4; ++i) {
        const auto a = scenes::DrawSprite("Enemies/Soldier_Walk_" + std::to_string(i), 96, 96);
        // i % 4 + 1 gives the next frame and wraps around: 1 is compared with 2, 3 with 4, and 4
        // with 1, so the step that closes the walk cycle is tested as well.
        const auto b = scenes::DrawSprite("Enemies/Soldier_Walk_" + std::to_string(i % 4 + 1), 96, 96);
        size_t changed = 0;
        // Compares alpha alone, so a pixel counts when the outline changes there; a mere change of
        // colour inside the figure does not. At least 41 of the 9216 pixels must differ.
        for (size_t k = 0; k < a.size(); k += 4) changed += a[k + 3] != b[k + 3];
        EXPECT_GT(changed, 40u) << "frame " << i;
    }
}

TEST(AssetGenerators, UnknownPathsGiveNothingAndLoopsCloseSmoothly) {
    // AllTransparent accepts an empty buffer too, so this holds whether the generator returns
    // clear pixels or none.
    EXPECT_TRUE(AllTransparent(scenes::DrawSprite("Nowhere/Thing", 8, 8)));
    EXPECT_TRUE(scenes::SynthesiseClip("Nowhere/Thing", 0.5f).empty());
    // A looping engine hum must not jump where it wraps around.
    for (const char* hum : {"Sounds/tank_moving", "Sounds/airplane_moving"}) {
        std::vector<int16_t> s = scenes::SynthesiseClip(hum, 2.f);
        // Has to stop the test here: front() and back() on an empty vector are undefined.
        ASSERT_GT(s.size(), 2u);
        // The last and first samples are played back to back when the clip loops, so their
        // distance is the step heard at the seam.
        const int32_t jump = std::abs(s.front() - s.back());
        int32_t typical = 0;
        // The largest step between neighbours inside the clip is the yardstick: a seam no larger
        // than that is just one more step of the wave. The subtraction is done in int, so even
        // 32767 - (-32768) = 65535 does not overflow.
        for (size_t i = 1; i < s.size(); ++i) typical = std::max<int32_t>(typical, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(jump, typical) << hum;
    }
}

TEST(SdlAudio, WavImageHoldsTheSamples) {
    // Zero, both signs and both ends of the 16-bit range, so a lost sign or a clipped extreme
    // shows up.
    const std::vector<int16_t> samples = {0, 1000, -1000, 32767, -32768};
    const std::vector<uint8_t> wav = sdl::SdlAudioDevice::WavImage(samples, 44100);
    // A 44-byte header and two bytes per sample: 44 + 5 * 2 = 54 here.
    ASSERT_EQ(wav.size(), 44u + samples.size() * 2);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    // The size of the sample data, stored low byte first. Its two low bytes are enough for the 10
    // bytes used here.
    EXPECT_EQ(wav[40] | (wav[41] << 8), static_cast<int>(samples.size() * 2));
    // Samples are stored low byte first as well: -1000 is 0xFC18, written as 18 FC. The cast to
    // int16_t brings the sign back.
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)), samples[i]);
}

// ---- the window under Xvfb ----------------------------------------------------------------

class WindowTest : public ::testing::Test {
protected:
    // Leaves each test in the first level of the first map with the tutorial popup open. Tests
    // that need the field must close that popup first. A skip in here also keeps the test body
    // from running.
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        // A window that cannot be started skips the test with the reason instead of failing it.
        if (!m_boot.Start({.game = {.contentDir = BULWARK_CONTENT_DIR},
                           .width = 1280,
                           .height = 800,
                           .software = true,
                           .art = WindowArt::Pictures,
                           .firstScene = "Slash"}))
            GTEST_SKIP() << "window tests skipped: " << m_boot.error();
        // The Slash scene gets a frame before TheDataManager::Instance is used on the next line.
        engine::Runtime::Current().Step(1.f / 60.f);
        // Map and level are chosen before Gameplay is loaded. Levels count from 0 here, whereas
        // the scripts and the shot command below write the first one as level=1.
        TheDataManager::Instance->THE_PLAYER.eCurrentMap = TheEnumManager::MAP::map1;
        TheDataManager::Instance->THE_PLAYER.iCurrentLevel = 0;
        engine::SceneManager::LoadSceneNow("Gameplay");
        engine::Runtime::Current().Advance(0.5f);
    }

    // The centre of a widget's rectangle in window points (top-left origin).
    static SDL_Point CentreOf(const char* path, float fx = 0.5f) {
        engine::GameObject* go = engine::FindObject(path);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. The early return
        // then avoids the null pointer, and the failure is already recorded.
        EXPECT_NE(go, nullptr) << path;
        if (!go) return {0, 0};
        // The object at the path must carry a Button itself; the component is used without a null
        // check.
        const engine::Rect r = go->GetComponent<engine::Button>()->layoutRect();
        // fx picks the point along the width, 0 being the left edge and 1 the right. Colour checks
        // use a small value to land on the button's plate beside its label.
        const engine::Vector2 s = engine::Canvas::CanvasToScreen({r.x + r.width * fx, r.y + r.height * 0.5f});
        // Screen points count y upwards and window points downwards: in the 800-pixel window a
        // screen y of 100 becomes 700.
        return {static_cast<int>(s.x), engine::Screen::height() - static_cast<int>(s.y)};
    }
    // Sends a left-button event through SDL's queue and has the window handle it before returning.
    // No frame is run, so callers must step the runtime before they look at the outcome.
    void Mouse(Uint32 type, SDL_Point p) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = p.x;
        e.button.y = p.y;
        // Names the test's own window as the target, as SDL does for a real mouse event.
        e.button.windowID = SDL_GetWindowID(m_window.window());
        SDL_PushEvent(&e);
        m_window.PumpEvents();
    }
    // Press and release arrive at the same point with no frame between them; the time that follows
    // lets the button's action take effect.
    void Click(SDL_Point p) {
        Mouse(SDL_MOUSEBUTTONDOWN, p);
        Mouse(SDL_MOUSEBUTTONUP, p);
        engine::Runtime::Current().Advance(0.1f);
    }
    // Rows are stored from the top without padding, four bytes a pixel: (640, 5) in a 1280-wide
    // frame starts at byte (5 * 1280 + 640) * 4 = 28160. The pointer is good only while f is
    // neither resized nor destroyed.
    const uint8_t* Pixel(const std::vector<uint8_t>& f, int32_t w, int x, int y) {
        return &f[(static_cast<size_t>(y) * w + x) * 4];
    }

    // Must stay declared before m_window, which is bound to this object's window; members are
    // initialised in the order of their declaration.
    WindowBoot m_boot;
    sdl::SdlWindow& m_window = m_boot.window();
};

TEST_F(WindowTest, BattleIsDrawnWithBarsFieldAndStartButton) {
    Click(CentreOf("tutorial/buSkip")); // the first level opens the tutorial over the field
    std::vector<uint8_t> f;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(m_window.Capture(f, w, h));
    // The pixel positions below are written for exactly this size, so another one ends the test.
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 800);

    std::set<uint32_t> colours;
    // Looks at each 97th pixel, about 10,500 in all. As 1280 is not a multiple of 97, the sampled
    // columns shift from row to row instead of forming stripes. The colour is packed into 24 bits,
    // alpha left out.
    for (size_t i = 0; i < f.size(); i += 4 * 97) colours.insert(f[i] | (f[i + 1] << 8) | (f[i + 2] << 16));
    EXPECT_GT(colours.size(), 200u) << "the frame looks blank";

    // 1280 x 800 is taller than 16:9: 40-pixel black bars above and below the field.
    for (int y : {5, 795}) {
        const uint8_t* p = Pixel(f, w, 640, y);
        EXPECT_LT(p[0] + p[1] + p[2], 10) << "bar at y " << y;
    }

    // A free corner of the field shows the level's ground under the translucent sky (the level
    // hides the sky in four battles out of ten; then its alpha counts as 0).
    engine::GameObject* landObj = engine::FindObject("Land");
    engine::GameObject* skyObj = engine::FindObject("Sky", true);
    ASSERT_TRUE(landObj && skyObj && landObj->GetComponent<engine::SpriteRenderer>() &&
                skyObj->GetComponent<engine::SpriteRenderer>());
    const engine::Sprite* land = landObj->GetComponent<engine::SpriteRenderer>()->sprite;
    const engine::Sprite* sky = skyObj->GetComponent<engine::SpriteRenderer>()->sprite;
    ASSERT_TRUE(land && sky && !land->rgba.empty() && !sky->rgba.empty());
    // With a hidden sky the blend below comes down to the tinted ground alone.
    const float skyAlpha = skyObj->activeInHierarchy() ? skyObj->GetComponent<engine::SpriteRenderer>()->color.a : 0.f;
    const engine::Color tint = landObj->GetComponent<engine::SpriteRenderer>()->color; // the world's ground colour
    // Points of the lower field no road, spot, home or prop of the level covers (the field is
    // 1280 x 720 pixels, 19.2 units wide, under the 40-pixel bar).
    const LevelDefinition def = LoadLevelDefinition(BULWARK_CONTENT_DIR, LevelResourcePath(0, 0));
    // The places are worked out afresh instead of being read from the scene, so this relies on
    // PlaceProps giving the same result for the same level.
    const std::vector<scenes::PropPlacement> props = scenes::PlaceProps(def, 1);
    // Tells whether a world position lies too near something drawn on the ground. Each kind of
    // object has its own clearance in world units, and points it rejects are not compared.
    auto covered = [&](engine::Vector2 at) {
        for (const scenes::PropPlacement& p : props)
            if (engine::Vector2::Distance(p.at, at) < p.size * 0.6f) return true;
        for (engine::Vector2 s : def.buildSpots)
            if (engine::Vector2::Distance(s, at) < 0.7f) return true;
        if (engine::Vector2::Distance(def.homePosition, at) < 1.6f) return true;
        // Walks each segment in steps of 2% and measures the distance to each step. On a segment
        // 10 units long the steps are 0.2 apart, well within the 0.8 clearance. A road of fewer
        // than two points has no segment and is passed over.
        for (const LevelRoad& r : def.roads)
            for (size_t i = 0; i + 1 < r.points.size(); ++i)
                for (float t = 0.f; t <= 1.f; t += 0.02f)
                    if (engine::Vector2::Distance(r.points[i] + (r.points[i + 1] - r.points[i]) * t, at) < 0.8f)
                        return true;
        return false;
    };
    int checked = 0;
    // Tries a 40-pixel grid over the lower field, row by row from the left, and ends both loops
    // once two free points have been compared.
    for (int sy = 560; sy <= 720 && checked < 2; sy += 40)
        for (int sx = 40; sx <= 1000 && checked < 2; sx += 40) {
            // The window's centre (640, 400) is the world's origin, and 1280 pixels / 19.2 units
            // gives 66.67 pixels per unit. Window point (40, 560) becomes about (-9.0, -2.4); y
            // changes sign because the world counts upwards.
            const engine::Vector2 at{(static_cast<float>(sx) - 640.f) / 66.67f,
                                     (400.f - static_cast<float>(sy)) / 66.67f};
            if (covered(at) || (sy > 700 && sx > 380 && sx < 900)) continue; // under the start hint
            // Finds the picture's pixel behind the window point: the upper bar's 40 pixels come
            // off, then the 1280 x 720 field is scaled to the sprite. For a 640 x 360 sprite, (40,
            // 560) gives (20, 260).
            const int lx = sx * land->width / 1280, ly = (sy - 40) * land->height / 720;
            const uint8_t* g = &land->rgba[(static_cast<size_t>(ly) * land->width + lx) * 4];
            // Reuses lx and ly, which were scaled to the ground's size, so the sky sprite has to
            // have the same dimensions.
            const uint8_t* c = &sky->rgba[(static_cast<size_t>(ly) * sky->width + lx) * 4];
            const float a = c[3] / 255.f * skyAlpha;
            const float tints[3] = {tint.r, tint.g, tint.b};
            const uint8_t* p = Pixel(f, w, sx, sy);
            // Ordinary alpha blending of the sky over the tinted ground. Ground 100, tint 1, sky
            // 200 and alpha 0.25 give 75 + 50 = 125, so 111 to 139 passes.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], g[k] * tints[k] * (1.f - a) + c[k] * a, 14.f)
                    << "channel " << k << " at " << sx << "," << sy;
            ++checked;
        }
    // Without this a level that covers all the grid points would pass with nothing compared.
    EXPECT_EQ(checked, 2) << "no free corner of the field to look at";

    // The start button's green plate, left of its label, where its layout puts it.
    const SDL_Point plate = CentreOf("m_buStartGame", 0.12f);
    const uint8_t* p = Pixel(f, w, plate.x, plate.y);
    // Green must stand clear of both other channels; a white or grey pixel, bright as it may be,
    // fails.
    EXPECT_GT(p[1], p[0] + 40) << "start button not green at " << plate.x << "," << plate.y;
    EXPECT_GT(p[1], p[2] + 40);
}

TEST_F(WindowTest, ClickOnStartButtonStartsTheBattleAndStaysOffTheField) {
    Click(CentreOf("tutorial/buSkip"));
    engine::GameObject* start = engine::FindObject("m_buStartGame");
    ASSERT_TRUE(start && start->activeInHierarchy());

    // A press over a button is the interface's: Input never sees it.
    Mouse(SDL_MOUSEBUTTONDOWN, CentreOf("m_buStartGame"));
    // One frame is also all it takes for the press on open ground to show up further down, so a
    // false here means the press was withheld, not that it is late.
    engine::Runtime::Current().Step(1.f / 60.f);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, CentreOf("m_buStartGame"));
    // The click takes effect after the release; the press above has only begun it.
    engine::Runtime::Current().Advance(0.2f);
    EXPECT_FALSE(start->activeInHierarchy()) << "the start button was not clicked";
    EXPECT_EQ(TheGameStatus::Instance->CURRENT_STATUS, TheGameStatus::GAME_STATUS::Playing);

    // A press on open ground is the field's.
    Mouse(SDL_MOUSEBUTTONDOWN, {80, 680});
    engine::Runtime::Current().Step(1.f / 60.f);
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, {80, 680});
    engine::Runtime::Current().Step(1.f / 60.f);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

TEST_F(WindowTest, ReleaseAwayFromThePressedButtonClicksNothing) {
    Click(CentreOf("tutorial/buSkip"));
    engine::GameObject* start = engine::FindObject("m_buStartGame");
    Mouse(SDL_MOUSEBUTTONDOWN, CentreOf("m_buStartGame"));
    // The press began on the button but ends over open ground, so it must not count as a click.
    Mouse(SDL_MOUSEBUTTONUP, {80, 680});
    engine::Runtime::Current().Advance(0.2f);
    ASSERT_TRUE(start && start->activeInHierarchy()) << "a release off the button clicked it";
    // Space is the keyboard's start button.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&e);
    m_window.PumpEvents();
    // That Space still works shows the button was live all along, so the release position alone
    // kept it from being clicked.
    engine::Runtime::Current().Advance(0.2f);
    EXPECT_FALSE(start->activeInHierarchy()) << "Space did not press start";
}

// Sends a key press with no release and gives the game 0.2 seconds to react. Only the key code is
// filled in, and a pushed event does not alter SDL's own keyboard state, so this reaches just the
// code that handles events by key code.
void PressKey(sdl::SdlWindow& window, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    window.PumpEvents();
    engine::Runtime::Current().Advance(0.2f);
}

// A popup that does not exist counts as not shown, as does one under an inactive parent. An
// EXPECT_FALSE on this therefore means most after an earlier check that the popup was open.
bool Shown(TheUIManager::SCREEN popup) {
    engine::GameObject* go = TheUIManager::Instance->GetPoup(popup);
    return go && go->activeInHierarchy();
}

// Esc leaves whatever popup is on top by its own way out, and pauses a battle with none open.
TEST_F(WindowTest, EscapeLeavesTheTopPopupOrPauses) {
    using S = TheUIManager::SCREEN;
    ASSERT_TRUE(Shown(S::tutorial));
    engine::GameObject* start = engine::FindObject("m_buStartGame");
    PressKey(m_window, SDLK_ESCAPE); // buSkip, not the tutorial's page-back buBack
    EXPECT_FALSE(Shown(S::tutorial));
    EXPECT_FALSE(Shown(S::pause));
    ASSERT_TRUE(start && start->activeInHierarchy());
    // Calls the button directly, as the mouse route has tests of its own.
    start->GetComponent<engine::Button>()->Click();
    engine::Runtime::Current().Advance(0.2f);
    ASSERT_EQ(TheGameStatus::Instance->CURRENT_STATUS, TheGameStatus::GAME_STATUS::Playing);

    PressKey(m_window, SDLK_ESCAPE); // nothing open: pause
    EXPECT_TRUE(Shown(S::pause));
    // The clock stands still from here on, yet the popups below must go on opening and closing.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // Popups named differently, each over the pause panel: the top one goes, the pause stays.
    for (S popup : {S::setting, S::spin, S::rewarded_video, S::shop_iap, S::reset_game, S::about_us}) {
        SCOPED_TRACE(TheEnumManager::Name(popup));
        TheUIManager::Instance->ShowPopup(popup);
        engine::Runtime::Current().Advance(0.2f);
        ASSERT_TRUE(Shown(popup));
        // Asked before the key is sent, to show that Esc will use the popup's own button and not
        // one of the pause panel beneath it.
        engine::Button* out = KeyboardShortcuts::TopCloseButton();
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->gameObject().parent(), TheUIManager::Instance->GetPoup(popup)) << out->gameObject().Path();
        PressKey(m_window, SDLK_ESCAPE);
        EXPECT_FALSE(Shown(popup));
        EXPECT_TRUE(Shown(S::pause));
    }
    // A question with no way out of its own keeps Esc from closing what lies under it.
    TheUIManager::Instance->ShowPopup(S::rate_us);
    engine::Runtime::Current().Advance(0.2f);
    EXPECT_EQ(KeyboardShortcuts::TopCloseButton(), nullptr);
    PressKey(m_window, SDLK_ESCAPE);
    EXPECT_TRUE(Shown(S::rate_us));
    EXPECT_TRUE(Shown(S::pause));
    // Closed from code, since Esc has just been shown to leave it open.
    TheUIManager::Instance->HidePopup(S::rate_us);
    engine::Runtime::Current().Advance(0.2f);

    PressKey(m_window, SDLK_ESCAPE); // the pause panel's resume
    EXPECT_FALSE(Shown(S::pause));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// The number pad's Enter presses the focused button as Enter does.
TEST_F(WindowTest, KeypadEnterPressesTheFocusedButton) {
    using S = TheUIManager::SCREEN;
    PressKey(m_window, SDLK_ESCAPE); // the tutorial goes
    engine::GameObject* start = engine::FindObject("m_buStartGame");
    ASSERT_TRUE(start && start->activeInHierarchy());
    start->GetComponent<engine::Button>()->Click();
    engine::Runtime::Current().Advance(0.2f);
    PressKey(m_window, SDLK_ESCAPE);
    ASSERT_TRUE(Shown(S::pause));
    // Moves the focus to one of the panel's buttons. The test does not depend on which one, as the
    // check below accepts several outcomes.
    PressKey(m_window, SDLK_TAB);
    PressKey(m_window, SDLK_KP_ENTER);
    // Pressing a button may close the pause, restart the clock, or open the settings or the
    // encyclopedia. Any one of these makes this false; only if none of them happened was the key
    // ignored.
    const bool untouched =
        Shown(S::pause) && engine::Time::timeScale() == 0.f && !Shown(S::setting) && !Shown(S::encyclopedia);
    EXPECT_FALSE(untouched) << "the pause popup's focused button was not pressed";
}

// Sends one controller event and runs 0.2 seconds. code is a button number for
// SDL_CONTROLLERBUTTONDOWN and an axis number for any other type. value matters only for an axis
// and must fit 16 bits, from -32768 to 32767.
void Controller(sdl::SdlWindow& window, uint32_t type, int32_t code, int32_t value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERBUTTONDOWN) {
        e.cbutton.button = static_cast<Uint8>(code);
        e.cbutton.state = SDL_PRESSED;
    } else {
        e.caxis.axis = static_cast<Uint8>(code);
        e.caxis.value = static_cast<Sint16>(value);
    }
    SDL_PushEvent(&e);
    window.PumpEvents();
    engine::Runtime::Current().Advance(0.2f);
}

// A game controller's events through SDL's queue: B leaves the tutorial, the stick moves the
// selection once per lean, a trigger fires a support, Start pauses.
TEST_F(WindowTest, AControllerPlaysThroughTheWindow) {
    using S = TheUIManager::SCREEN;
    ASSERT_TRUE(Shown(S::tutorial));
    Controller(m_window, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(Shown(S::tutorial));
    // About 92% of the axis's full range of 32767, a clear lean to the right.
    Controller(m_window, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    const engine::GameObject* panel = engine::FindObject("TRACK_BUTTON_BUILDING_PLAYER");
    ASSERT_TRUE(panel && panel->activeInHierarchy()) << "the stick selected no spot";
    // The circle's position stands for the selected spot; it is kept so that the next moves can be
    // compared with it.
    const engine::Vector3 first = engine::FindObject("m_objCircle")->transform().position();
    Controller(m_window, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 32000); // still the same lean
    EXPECT_EQ(engine::FindObject("m_objCircle")->transform().position(), first);
    // The stick has to come back to the centre before another lean counts as new.
    Controller(m_window, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Controller(m_window, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_GT(engine::FindObject("m_objCircle")->transform().position().x, first.x) << "a new lean moved nothing";
    // Read before the trigger is pulled, so the check holds for any starting stock and asks for
    // exactly one to be used.
    const int32_t stock = TheDataManager::Instance->THE_PLAYER.iSupport_HomeDefense();
    Controller(m_window, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(TheDataManager::Instance->THE_PLAYER.iSupport_HomeDefense(), stock - 1);
    Controller(m_window, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Shown(S::pause));
}

// A popup's button is drawn where its layout says, and a mouse click there presses it.
TEST_F(WindowTest, ClickOnADrawnPopupButtonPressesIt) {
    using S = TheUIManager::SCREEN;
    Click(CentreOf("tutorial/buSkip"));
    ASSERT_FALSE(Shown(S::tutorial));
    Click(CentreOf("m_buPause"));
    ASSERT_TRUE(Shown(S::pause));

    std::vector<uint8_t> f;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(m_window.Capture(f, w, h));
    // Taken left of the centre to hit the button's plate and not its label.
    const SDL_Point resume = CentreOf("pause/m_buResume", 0.15f);
    const uint8_t* p = Pixel(f, w, resume.x, resume.y);
    EXPECT_GT(p[2], p[0] + 60) << "the resume button is not drawn (blue) at " << resume.x << "," << resume.y;

    Click(CentreOf("pause/m_buResume"));
    EXPECT_FALSE(Shown(S::pause)) << "the click on the drawn resume button did not close the pause";
}

// ---- scripts played in the window -------------------------------------------------------

struct ProcessResult {
    // Starts as a value that none of the tests accept as an exit status.
    int status = -1;
    std::string err;
};

// Runs the program as a child process and returns its exit status and error text. The video driver
// is x11 for tests that open a window and dummy for the shot tests, which need no display.
ProcessResult RunBulwark(const std::vector<std::string>& args, const fs::path& errFile,
                         const char* videoDriver = "x11") {
    ProcessResult r;
    r.status = test_support::WaitExit(test_support::StartBulwark(args, errFile, {{"SDL_VIDEODRIVER", videoDriver}}));
    // Read after the child has ended, so the text is complete.
    r.err = test_support::ReadText(errFile);
    return r;
}

class WindowScriptTest : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_DISPLAY(); }
    // Plays a script in a window, with its own data directory inside the temporary one. Each call
    // overwrites s.bwk, but the data directory stays for later calls in the same test.
    ProcessResult Play(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the child opens it.
        std::ofstream(m_dir / "s.bwk") << text;
        return RunBulwark({"script", (m_dir / "s.bwk").string(), "--window", "--data-dir", (m_dir / "data").string()},
                          m_dir / "err.txt");
    }
    // Returns the picture with its bytes in the order red, green, blue, alpha whatever the file's
    // own format, or null if loading or converting fails. The caller frees the surface.
    static SDL_Surface* LoadPng(const fs::path& p) {
        SDL_Surface* s = IMG_Load(p.c_str());
        if (!s) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        return rgba;
    }
    // Declared before m_dir, which takes its path from it.
    const engine::TempDir m_temp{"bulwark-wscript"};
    const fs::path m_dir = m_temp.path();
};

TEST_F(WindowScriptTest, ScriptedClicksGoThroughTheWindowAndShotsSaveItsPicture) {
    const fs::path a = m_dir / "tutorial.png", b = m_dir / "battle.png";
    ProcessResult r = Play("start Gameplay world=1 level=1\nshot " + a.string() +
                           "\nclick tutorial/buSkip\nexpect-inactive tutorial\nclick m_buStartGame\n"
                           "expect-status Playing\nwait 0.3\nshot " +
                           b.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* sa = LoadPng(a);
    SDL_Surface* sb = LoadPng(b);
    ASSERT_TRUE(sa && sb) << IMG_GetError();
    EXPECT_EQ(sa->w, 1280);
    EXPECT_EQ(sa->h, 720);
    // The tutorial's panel fills the middle of the first picture and is gone from the second.
    size_t differing = 0;
    const auto* pa = static_cast<const uint8_t*>(sa->pixels);
    const auto* pb = static_cast<const uint8_t*>(sb->pixels);
    // The grid has 85 x 40 = 3400 points, so more than 1000 means that about 30% of the panel's
    // area changed.
    for (int y = 200; y < 520; y += 8)
        for (int x = 300; x < 980; x += 8) {
            // Rows are stepped by pitch, which counts bytes and may include padding. One offset
            // serves both pictures, as they come from one run with one window size.
            const size_t i = static_cast<size_t>(y) * sa->pitch + x * 4;
            differing +=
                std::abs(pa[i] - pb[i]) + std::abs(pa[i + 1] - pb[i + 1]) + std::abs(pa[i + 2] - pb[i + 2]) > 60;
        }
    EXPECT_GT(differing, 1000u) << "the tutorial did not close on screen";
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);

    // A check after a window click that does not hold names its line; a shot that cannot be
    // written fails its line instead of passing.
    r = Play("start Gameplay\nclick tutorial/buSkip\nexpect-active tutorial\n");
    // A script that fails ends with 1; the arguments refused in the shot test further down end
    // with 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("s.bwk:3: expected tutorial active, saw it inactive"), std::string::npos) << r.err;
    r = Play("start Gameplay\nshot " + (m_dir / "no/such/dir/x.png").string() + "\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("s.bwk:2: cannot write"), std::string::npos) << r.err;
}

// A recorded battle played again in a window leaves its last frame as a picture of the screen
// it was recorded on.
TEST_F(WindowScriptTest, AReplayInAWindowSavesItsLastFrame) {
    // Left unfinished when the script ends: the replay plays its recorded frames.
    ProcessResult r = Play("start Gameplay world=1 level=1\nclick tutorial/buSkip\nclick m_buStartGame\nwait 1.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(m_dir / "data/replays")) kept.push_back(entry.path());
    // The single script run must have kept exactly one replay, and kept[0] below relies on that.
    ASSERT_EQ(kept.size(), 1u);
    const fs::path out = m_dir / "end.png";
    r = RunBulwark({"replay", kept[0].string(), "--window", "--out", out.string()}, m_dir / "err.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* s = LoadPng(out);
    ASSERT_TRUE(s) << IMG_GetError();
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    // The battle, not an empty window: the field's ground is drawn across the middle.
    const auto* p = static_cast<const uint8_t*>(s->pixels);
    size_t lit = 0;
    for (int y = 200; y < 520; y += 16)
        for (int x = 100; x < 1180; x += 16) {
            const size_t i = static_cast<size_t>(y) * s->pitch + x * 4;
            // The three channels together must exceed 150, an average of 50 each, so black and
            // very dark points do not count.
            lit += p[i] + p[i + 1] + p[i + 2] > 150;
        }
    // The grid has 68 x 20 = 1360 points, so nearly three quarters of them must be lit.
    EXPECT_GT(lit, 1000u);
    SDL_FreeSurface(s);
}

} // namespace

namespace {

// The shot command draws the world it is told to: the green valley is green, the desert sand.
TEST(ShotCommand, DrawsTheNamedWorldAndRefusesAPlaceThatIsNone) {
    const engine::TempDir temp("bulwark-shot");
    const fs::path& dir = temp.path();
    // Adds up green minus red over a patch of ground: above zero means greenish, below zero sandy.
    // A pixel with red 210 and green 180 adds -30.
    auto greenOverRed = [&](const char* world) {
        const fs::path out = dir / (std::string(world) + ".png");
        ProcessResult r = RunBulwark({"shot", "LevelSelection", world, "--out", out.string(), "--size", "640x360"},
                                     dir / "err.txt", "dummy");
        EXPECT_EQ(r.status, 0) << r.err;
        SDL_Surface* s = IMG_Load(out.c_str());
        // Zero fails both strict comparisons below, so a missing picture cannot pass for either
        // world.
        if (!s) return 0.0;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        double sum = 0.0;
        const auto* p = static_cast<const uint8_t*>(rgba->pixels);
        for (int y = 100; y < 300; y += 4)
            for (int x = 20; x < 80; x += 4) { // the ground left of the level buttons
                const size_t i = static_cast<size_t>(y) * rgba->pitch + x * 4;
                sum += static_cast<double>(p[i + 1]) - static_cast<double>(p[i]);
            }
        SDL_FreeSurface(rgba);
        return sum;
    };
    EXPECT_GT(greenOverRed("world=1"), 0.0);
    EXPECT_LT(greenOverRed("world=2"), 0.0);

    ProcessResult r =
        RunBulwark({"shot", "Gameplay", "level=31", "--out", (dir / "x.png").string()}, dir / "err.txt", "dummy");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("\"level=31\" is not"), std::string::npos) << r.err;
    // A refused place must not leave a picture behind either.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

// A shot is the same picture every time (the browser build is compared against it): the
// battle's random choices, its background among them, do not change between runs.
TEST(ShotCommand, TheSameSceneGivesTheSamePicture) {
    const engine::TempDir temp("bulwark-shot");
    const fs::path& dir = temp.path();
    std::string pictures[3];
    // Each round is a process of its own, so no random state carries over from one picture to the
    // next.
    for (int i = 0; i < 3; ++i) {
        const fs::path out = dir / ("battle-" + std::to_string(i) + ".png");
        ProcessResult r =
            RunBulwark({"shot", "Gameplay", "world=1", "level=1", "--out", out.string(), "--size", "640x360"},
                       dir / "err.txt", "dummy");
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(out, std::ios::binary);
        // Keeps the raw bytes of the file, so the comparison covers the PNG encoding as well as
        // the pixels.
        pictures[i].assign(std::istreambuf_iterator<char>(in), {});
        // Three empty files would be equal to one another, so emptiness is ruled out first.
        ASSERT_FALSE(pictures[i].empty());
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    EXPECT_EQ(pictures[0], pictures[2]);
}

} // namespace
