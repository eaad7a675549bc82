// The keyboard's shortcuts, headless: keys pushed through the engine's input press the buttons a
// player would press with the mouse, and only those a popup leaves reachable.
#include <functional>

#include "screens/test_front_fixture.h"

#include "game/battle/TheGameStatus.h"
#include "game/screens/Main_LevelSelection.h"

namespace front_test {
namespace {

using engine::KeyCode;
using GAME_STATUS = TheGameStatus::GAME_STATUS;

// Fixture for driving the front end by key alone. A test queues a key in the engine's input, lets
// the game run so the press is handled, and then reads the result from popups, scene objects, the
// battle status or the time scale. Press allows 0.2 seconds for this; a test whose effect takes
// longer pushes the key itself and runs for longer.
class KeyboardShortcutsTest : public FrontEndTest {
protected:
    static void Press(KeyCode key) {
        engine::Input::PushKey(key);
        Run(0.2f);
    }
    // Asks for activeInHierarchy, so a panel under an inactive parent counts as hidden, and so
    // does a popup that has no object.
    static bool Shown(SCREEN popup) {
        engine::GameObject* go = Ui().GetPoup(popup);
        return go && go->activeInHierarchy();
    }
    // A name that is not found also gives false, so a check that something is gone means little
    // unless the same name was seen active before. The first step below does that for
    // m_buStartGame.
    static bool Active(const char* name) {
        engine::GameObject* go = engine::FindObject(name);
        return go && go->activeInHierarchy();
    }
    static GAME_STATUS Status() { return TheGameStatus::Instance->CURRENT_STATUS; }
};

TEST_F(KeyboardShortcutsTest, KeysRunTheFirstBattleThroughItsButtons) {
    Run(0.3f);
    // Map and level are chosen before the scene loads, because the tutorial expected below depends
    // on this being the first level, index 0.
    Data().THE_PLAYER.eCurrentMap = MAP::map1;
    Data().THE_PLAYER.iCurrentLevel = 0;
    engine::SceneManager::LoadSceneNow("Gameplay");
    Run(0.5f);
    ASSERT_TRUE(Shown(SCREEN::tutorial)); // the first level opens it over the field
    struct Step {
        KeyCode key;
        const char* does;
        std::function<bool()> after;
    };
    // The steps form one chain: each starts in the state the previous one left, so their order
    // matters. Space first starts the battle and then pauses it, and the time scale goes from 0
    // while paused to 1 on resuming and 2 after F.
    const Step steps[] = {
        {KeyCode::Escape, "leaves the tutorial by its skip, without pausing",
         [] { return !Shown(SCREEN::tutorial) && !Shown(SCREEN::pause) && Active("m_buStartGame"); }},
        {KeyCode::Space, "starts the battle",
         [] { return !Active("m_buStartGame") && Status() == GAME_STATUS::Playing; }},
        {KeyCode::Space, "then pauses it", [] { return Shown(SCREEN::pause) && engine::Time::timeScale() == 0.f; }},
        {KeyCode::Q, "a key without a shortcut presses nothing",
         [] { return Shown(SCREEN::pause) && engine::Time::timeScale() == 0.f; }},
        {KeyCode::Escape, "resumes by the pause panel's way out",
         [] { return !Shown(SCREEN::pause) && engine::Time::timeScale() == 1.f; }},
        {KeyCode::F, "speeds the battle up", [] { return engine::Time::timeScale() == 2.f; }},
        {KeyCode::Escape, "pauses with no popup open", [] { return Shown(SCREEN::pause); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.does);
        Press(s.key);
        EXPECT_TRUE(s.after());
    }
}

TEST_F(KeyboardShortcutsTest, ArrowsTurnTheLevelBoardOnlyWhenNoPopupCoversIt) {
    Enter("LevelSelection");
    const engine::Vector3 cam1 = Main_LevelSelection::Instance->m_vCam1;
    const engine::Vector3 cam2 = Main_LevelSelection::Instance->m_vCam2;
    auto camera = [] { return engine::FindObject("Main Camera")->transform().position(); };
    Ui().ShowPopup(SCREEN::setting);
    Run(0.2f);
    // Pushed directly instead of through Press, since the camera gets 1.5 seconds to travel before
    // its position is compared.
    engine::Input::PushKey(KeyCode::RightArrow);
    Run(1.5f);
    EXPECT_EQ(camera(), cam1) << "an arrow under a popup moved the board";
    Ui().HidePopup(SCREEN::setting);
    Run(0.2f);
    // The second right arrow expects cam2 again: at the last board the key neither wraps round nor
    // moves the camera further.
    const struct {
        KeyCode key;
        engine::Vector3 after;
    } steps[] = {{KeyCode::RightArrow, cam2}, {KeyCode::RightArrow, cam2}, {KeyCode::LeftArrow, cam1}};
    for (const auto& s : steps) {
        engine::Input::PushKey(s.key);
        Run(1.5f);
        EXPECT_EQ(camera(), s.after);
    }
}

// Going to the background writes what the store still holds unsaved, in every scene.
TEST_F(KeyboardShortcutsTest, LosingTheFocusSavesWhatIsNotSavedYet) {
    Enter("WorldSelection");
    Store().SetInt("BackgroundProbe", 5); // a change whose own save has not happened
    // Without a pending change the later check for none would pass even if losing the focus saved
    // nothing.
    ASSERT_TRUE(Store().HasUnsavedChanges());
    Frame();
    EXPECT_TRUE(Store().HasUnsavedChanges()) << "nothing saves without the focus going";
    engine::Input::PushFocus(false);
    Frame();
    EXPECT_FALSE(Store().HasUnsavedChanges());
    bool inFile = false;
    // Reads the file back through Inspect instead of asking the live store, which would return 5
    // from memory either way. Entries are compared as text, hence "5".
    for (const auto& [key, value] : engine::KeyValueStore::Inspect(Store().File()).entries)
        inFile = inFile || (key == "BackgroundProbe" && value == "5");
    EXPECT_TRUE(inFile);
}

} // namespace
} // namespace front_test
