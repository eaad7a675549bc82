// The level board's second half reached without a swipe: its arrows, page dots and keys, and
// the padlocks of the levels not open yet.
#include <SDL.h>

#include "screens/test_front_fixture.h"

#include "engine/SpriteRenderer.h"
#include "game/screens/Main_LevelSelection.h"
#include "sdl/SdlWindow.h"

namespace front_test {
namespace {

class LevelBoardTest : public FrontEndTest {
protected:
    static bool Shown(const std::string& path) { return Find(path)->activeSelf(); }
    static engine::Vector3 Camera() { return Find("Main Camera")->transform().position(); }
    static int32_t Slides() { return headless::AudioDevice().OneShotCount("Sounds/mobing_board_single"); }
    // The half whose dot is lit: 0 or 1, -1 when none or both are.
    static int32_t LitDot() {
        const bool first = SpriteAt("m_imPageDot_1") == "UI/PageDot_On";
        const bool second = SpriteAt("m_imPageDot_2") == "UI/PageDot_On";
        return first == second ? -1 : (first ? 0 : 1);
    }
};

// Each step is pressed as the player would: by a mouse click on the arrow, or by its key in
// the window, which is routed to the same arrow.
TEST_F(LevelBoardTest, ArrowsAndKeysMoveTheBoardToTheHiddenHalfOnly) {
    Enter("LevelSelection");
    const engine::Vector3 cam1 = Main_LevelSelection::Instance->m_vCam1;
    const engine::Vector3 cam2 = Main_LevelSelection::Instance->m_vCam2;
    sdl::SdlWindow window; // its key handling needs no open window
    auto press = [&](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        window.HandleEvent(e);
    };
    struct Step {
        const char* arrow;
        bool byKey;
        engine::Vector3 after;
        bool moves;
    };
    const Step steps[] = {
        {"buBoardRight", false, cam2, true}, {"buBoardLeft", false, cam1, true},
        {"buBoardRight", true, cam2, true},  {"buBoardRight", true, cam2, false}, // hidden: nothing
        {"buBoardLeft", true, cam1, true},   {"buBoardLeft", true, cam1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.arrow) + (s.byKey ? " by key" : " by click"));
        const bool onFirst = Camera() == cam1;
        ASSERT_EQ(Shown("buBoardRight"), onFirst);
        ASSERT_EQ(Shown("buBoardLeft"), !onFirst);
        EXPECT_EQ(LitDot(), onFirst ? 0 : 1);
        const int32_t clicks = Clicks(), slides = Slides();
        if (s.byKey)
            press(std::string(s.arrow) == "buBoardLeft" ? SDLK_LEFT : SDLK_RIGHT);
        else
            Click(s.arrow);
        Run(1.5f);
        EXPECT_EQ(Camera(), s.after);
        EXPECT_EQ(Clicks(), clicks + (s.moves ? 1 : 0));
        EXPECT_EQ(Slides(), slides + (s.moves ? 1 : 0));
    }
    EXPECT_EQ(Scene(), "LevelSelection");
}

// A key presses only what the player could: an arrow under a popup stays where it is.
TEST_F(LevelBoardTest, KeysLeaveTheBoardAloneUnderAPopup) {
    Enter("LevelSelection");
    Ui().ShowPopup(SCREEN::setting);
    Run(0.2f);
    sdl::SdlWindow window;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_RIGHT;
    window.HandleEvent(e);
    Run(1.5f);
    EXPECT_EQ(Camera(), Main_LevelSelection::Instance->m_vCam1);
}

TEST_F(LevelBoardTest, OnlyLockedLevelsCarryAPadlock) {
    Enter("WorldSelection");
    Data().MAP_MANAGER.GetMap(MAP::map1)->GetLevel(0)->iStar = 3; // opens level 2 as the next one
    Click("World_1");
    ASSERT_TRUE(RunUntilScene("LevelSelection", 0.5f));
    Frame();
    for (int n = 1; n <= 30; ++n) {
        const std::string level = "Level_" + std::to_string(n);
        EXPECT_EQ(Shown(level + "/objLock"), n > 2) << level;
    }
    EXPECT_EQ(At<engine::SpriteRenderer>("Level_3/objLock")->sprite->name, "UI/LevelLock");
}

} // namespace
} // namespace front_test
