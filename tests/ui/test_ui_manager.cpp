// The popup registry and scene changes, links, the bug-report mail and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/AppServices.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "engine/World.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/scenes/Scenes.h"
#include "game/ui/TheUIManager.h"
#include "game/scenes/GameBoot.h"

namespace {

using engine::GameObject;
using SCENE = TheUIManager::SCENE;
using SCREEN = TheUIManager::SCREEN;

// Scene names in the order their builders ran. The builders registered in SetUp append here, so a
// test can tell which scenes were really loaded and which were only asked for.
std::vector<std::string> g_loaded;

// Counts the popup posts; lives outside every scene.
struct PopupPosts {
    int shown = 0, hidden = 0;
    void OnShow() { ++shown; }
    void OnHide() { ++hidden; }
};

// Builds a small interface around a real TheUIManager: one canvas with an empty panel for each
// SCREEN value, and stub scenes that record their names in place of the game's own. Tests call the
// manager, advance the runtime where a delay is involved, and read panels, posts, opened links or
// loaded scenes.
class UiManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so that the link opener, scene builders and subscriptions below are set on
        // the reset state and not wiped by it.
        ResetGlobals();
        engine::AppServices::SetLinkOpener(&links);
        g_loaded.clear();
        // Relies on the enum values running from 0 to Count - 1. The builder captures its name by
        // value because it runs long after this loop step has ended.
        for (int32_t i = 0; i < TheEnumManager::Count<SCENE>; ++i) {
            std::string name = TheEnumManager::Name(static_cast<SCENE>(i));
            engine::SceneManager::Register(name, [name] {
                g_loaded.push_back(name);
                engine::CreateObject(name + "Marker");
            });
        }
        {
            engine::BuildScope scope;
            canvasObj = engine::CreateObject("UI");
            canvas = canvasObj->AddComponent<engine::Canvas>();
            ui = canvasObj->AddComponent<TheUIManager>();
            // Panels go into the list in enum order, so a screen's value is also its index; Panel
            // depends on that. They start inactive, as a popup nobody has opened.
            for (int32_t i = 0; i < TheEnumManager::Count<SCREEN>; ++i) {
                auto screen = static_cast<SCREEN>(i);
                GameObject* panel = engine::CreateObject(TheEnumManager::Name(screen), canvasObj);
                panel->SetActive(false);
                ui->LIST_POP_UP.push_back({screen, panel});
            }
        }
        // The address of a fixture member is handed over, so these events must not be posted once
        // the fixture is gone.
        TheEventManager::OnShowPopup.Subscribe(&posts, &PopupPosts::OnShow);
        TheEventManager::OnHidePopup.Subscribe(&posts, &PopupPosts::OnHide);
    }
    void TearDown() override {
        ResetGlobals();
        scenes::RegisterAll(); // later tests in this process load the game's own scenes
    }

    void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }
    // Indexes by enum value without searching, which holds only while LIST_POP_UP keeps the order
    // SetUp filled it in.
    GameObject* Panel(SCREEN s) const { return ui->LIST_POP_UP[static_cast<size_t>(s)].objPopup; }

    engine::RecordingLinkOpener links;
    PopupPosts posts;
    GameObject* canvasObj = nullptr;
    engine::Canvas* canvas = nullptr;
    TheUIManager* ui = nullptr;
};

TEST_F(UiManagerTest, ShowAndHidePostEveryTimeAndHideAllPostsNothing) {
    ui->ShowPopup(SCREEN::pause);
    ui->ShowPopup(SCREEN::pause); // already visible: all steps again
    EXPECT_TRUE(Panel(SCREEN::pause)->activeSelf());
    EXPECT_EQ(posts.shown, 2);
    ui->HidePopup(SCREEN::pause);
    ui->HidePopup(SCREEN::pause); // already hidden: still posted
    EXPECT_FALSE(Panel(SCREEN::pause)->activeSelf());
    EXPECT_EQ(posts.hidden, 2);

    ui->ShowPopup(SCREEN::setting);
    ui->ShowPopup(SCREEN::success);
    // Both popups close, yet the hidden count below stays at the 2 from the single hides: closing
    // all of them at once is silent.
    ui->HideAllPopup();
    EXPECT_FALSE(Panel(SCREEN::setting)->activeSelf());
    EXPECT_FALSE(Panel(SCREEN::success)->activeSelf());
    EXPECT_EQ(posts.hidden, 2);
    EXPECT_EQ(ui->GetPoup(SCREEN::rate_us), Panel(SCREEN::rate_us));
}

TEST_F(UiManagerTest, TheLastPopupShownIsDrawnAboveTheOthers) {
    ui->ShowPopup(SCREEN::pause);
    ui->ShowPopup(SCREEN::tutorial);
    // Children are drawn in order, so the last child lies on top.
    EXPECT_EQ(canvasObj->children().back(), Panel(SCREEN::tutorial));
    ui->ShowPopup(SCREEN::pause);
    const auto& order = canvasObj->children();
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order.back(), Panel(SCREEN::pause));
    // Showing pause again moves it past tutorial, which drops to second from last.
    EXPECT_EQ(order[order.size() - 2], Panel(SCREEN::tutorial));
    // The count still equals the number of screens, so raising a popup moves its panel and neither
    // duplicates nor loses one.
    EXPECT_EQ(order.size(), static_cast<size_t>(TheEnumManager::Count<SCREEN>));
}

TEST_F(UiManagerTest, PopUpIsShowingIgnoresTheSuccessNotice) {
    struct Case {
        std::vector<SCREEN> shown;
        bool want;
    };
    const Case cases[] = {
        {{}, false},
        {{SCREEN::success}, false},
        {{SCREEN::pause}, true},
        {{SCREEN::success, SCREEN::pause}, true},
        {{SCREEN::shop_iap}, true},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left open; otherwise an old popup could decide this case's
        // answer.
        ui->HideAllPopup();
        for (SCREEN s : c.shown) ui->ShowPopup(s);
        EXPECT_EQ(ui->PopUpIsShowing(), c.want) << c.shown.size();
    }
}

TEST_F(UiManagerTest, DelayedPopupWaitsRealTimeWhilePaused) {
    // With game time stopped, only a delay counted in real time can run out. The checks at 0.95
    // and 1.05 seconds bracket the one second asked for.
    engine::Time::timeScale(0.f);
    ui->ShowPopup(SCREEN::win, 1.f);
    Run(0.95f);
    EXPECT_FALSE(Panel(SCREEN::win)->activeSelf());
    Run(0.1f);
    EXPECT_TRUE(Panel(SCREEN::win)->activeSelf());
}

TEST_F(UiManagerTest, TwoRequestsInOneFrameLoadOnlyTheFirstAndALaterOneIsAccepted) {
    // The first request takes effect on eCurrentScene and isLoadingScene at once, while the load
    // itself comes later. The second arrives while that flag is set and is dropped, not queued.
    ui->OpenScene(SCENE::Gameplay);
    ui->OpenScene(SCENE::LevelSelection);
    EXPECT_EQ(ui->eCurrentScene, SCENE::Gameplay);
    EXPECT_TRUE(ui->isLoadingScene);
    // Long enough for the delayed load: the next test finds nothing loaded after 0.25 seconds and
    // the scene in place after 0.35.
    Run(0.35f);
    EXPECT_EQ(g_loaded, (std::vector<std::string>{"Gameplay"}));
    EXPECT_FALSE(ui->isLoadingScene);
    ui->OpenScene(SCENE::Slash);
    Run(0.35f);
    EXPECT_EQ(g_loaded, (std::vector<std::string>{"Gameplay", "Slash"}));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Slash");
}

TEST_F(UiManagerTest, SceneChangeCompletesAtTimeScaleZeroAndKeepsTheManagerWithHiddenPopups) {
    GameObject* sceneObj = engine::CreateObject("Battle");
    // A weak reference can be asked whether the object still exists after the scene change, where
    // the raw pointer would dangle.
    engine::Weak<GameObject> sceneRef(sceneObj);
    ui->ShowPopup(SCREEN::pause);
    engine::Time::timeScale(0.f);
    ui->OpenScene(SCENE::WorldSelection);
    // Up to here the old scene is still in place, with its popup open; the change falls between
    // 0.25 and 0.35 seconds although the time scale is 0.
    Run(0.25f);
    EXPECT_TRUE(g_loaded.empty());
    EXPECT_TRUE(Panel(SCREEN::pause)->activeSelf());
    Run(0.1f);
    EXPECT_EQ(g_loaded, (std::vector<std::string>{"WorldSelection"}));
    EXPECT_FALSE(sceneRef);
    EXPECT_EQ(TheUIManager::Instance, ui);
    EXPECT_FALSE(Panel(SCREEN::pause)->activeSelf());
    // The scene change closes the popups without posting, so OnHidePopup subscribers hear nothing
    // of it.
    EXPECT_EQ(posts.hidden, 0);
}

TEST_F(UiManagerTest, ASecondManagerRemovesItselfAndLeavesTheFirst) {
    GameObject* other = engine::CreateObject("UI2");
    engine::Weak<GameObject> otherRef(other);
    other->AddComponent<TheUIManager>();
    EXPECT_EQ(TheUIManager::Instance, ui);
    // The second manager's object is not checked until a short run has passed, which gives its
    // removal time to happen. Instance must point to the first manager both before and after.
    Run(0.02f);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(TheUIManager::Instance, ui);
    // The surviving manager's canvas is marked to outlive scene loads, which is why the pointers
    // held by this fixture stay valid across OpenScene.
    EXPECT_TRUE(canvasObj->dontDestroyOnLoad());
}

TEST_F(UiManagerTest, StartOfSceneGivesTheCanvasTheMainCamera) {
    GameObject* camObj = engine::CreateObject("Main Camera");
    camObj->tag("MainCamera");
    engine::Camera* cam = camObj->AddComponent<engine::Camera>();
    // Creating the camera is not enough: the canvas has none until the start of scene is posted.
    EXPECT_FALSE(canvas->worldCamera);
    TheEventManager::PostEvent_StartScene();
    EXPECT_EQ(canvas->worldCamera.Get(), cam);
}

TEST_F(UiManagerTest, BugReportLinkIsJoinedExactlyAndOpenedThroughThePlatform) {
    EXPECT_EQ(TheUIManager::BugReportLink("Bulwark TD", "1.2.3", "support@example.com"),
              "mailto:support@example.com?subject=[Bulwark TD-v1.2.3] Bug Report"
              "&body=Hi, Quillox Team! (Continue your email...)");
    {
        // The component is disabled before the scope closes, so it is already off when the
        // finished object comes into use.
        engine::BuildScope scope;
        auto* data = engine::CreateObject("Data")->AddComponent<TheDataManager>();
        data->enabled(false); // no first-run setup: only its game information is read
        InfoGame info;
        info.NAME_GAME = "Bulwark";
        info.strEmailUser = "bugs@example.org";
        data->LIST_INFO_GAME.push_back(info);
    }
    ui->Button_Email();
    // Asserted, not just expected, because the next check reads element 0.
    ASSERT_EQ(links.Opened().size(), 1u);
    EXPECT_EQ(links.Opened()[0], "mailto:bugs@example.org?subject=[Bulwark-v" + engine::AppServices::Version() +
                                     "] Bug Report&body=Hi, Quillox Team! (Continue your email...)");
    ui->OpenLink("https://example.com/more");
    ui->OpenLink("file:///etc/passwd"); // refused by the platform
    // Three links have been asked for by now, but only the mail and the https one are recorded;
    // the file link leaves the count at 2.
    EXPECT_EQ(links.Opened().size(), 2u);
    EXPECT_EQ(links.Opened()[1], "https://example.com/more");
}

TEST_F(UiManagerTest, QuitWaitsHalfARealSecond) {
    // Stopped game time shows that the wait is real time: no quit after 0.45 seconds, a quit after
    // 0.55.
    engine::Time::timeScale(0.f);
    ui->Button_Quit();
    Run(0.45f);
    EXPECT_FALSE(engine::AppServices::QuitRequested());
    Run(0.1f);
    EXPECT_TRUE(engine::AppServices::QuitRequested());
}

} // namespace
