// The front end played from a fresh install: splash, loading, world and level selection,
// difficulty, daily gift and the reset back to the fresh-install state.
#include "screens/test_front_fixture.h"

#include <fstream>
#include <sstream>

#include "engine/DataFolder.h"
#include "engine/SpriteRenderer.h"
#include "engine/Xml.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/progression/ThePathDataManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/screens/Main_LevelSelection.h"
#include "game/screens/Screen_DailyGift.h"
#include "game/screens/Sreen_RewarededVideo.h"

namespace front_test {
namespace {

// Opens in binary mode so that two star files compare byte for byte, line endings included. A path
// that can't be opened gives an empty string instead of an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The order carries meaning: the index is what MarkedDifficulty returns, and the tests pair 0 with
// Easy and 2 with Hard.
const char* kDifficultyButtons[] = {"m_arrButtonDiffcult_Easy", "m_arrButtonDiffcult_Normal",
                                    "m_arrButtonDiffcult_Hard"};

// The difficulty whose button carries the tick, or -1 unless exactly one does.
int MarkedDifficulty() {
    // marked keeps the last ticked index and ticks counts them. With Easy and Hard both ticked,
    // marked is 2 but ticks is 2 as well, so the result is -1 and not a misleading 2.
    int marked = -1, ticks = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string sprite = FrontEndTest::SpriteAt(kDifficultyButtons[i]);
        // A button must show one of the two sprites; any other name is reported as a failure while
        // the loop goes on to the remaining buttons.
        if (sprite == "UI/DifficultyOn")
            marked = i, ++ticks;
        else
            EXPECT_EQ(sprite, "UI/DifficultyOff");
    }
    return ticks == 1 ? marked : -1;
}

// Builds paths such as "World_2/m_objLock". World names count from 1 while MAP values count from
// 0, hence the w - 1 in the casts below.
std::string World(int n, const char* child) { return "World_" + std::to_string(n) + "/" + child; }

class FrontScenesTest : public FrontEndTest {};

TEST_F(FrontScenesTest, FreshInstallReachesTheWorldSelectionALittleOverFiveSecondsAfterLoading) {
    ASSERT_TRUE(RunUntilScene("Menu", 3.f));
    // The wait is measured from the moment the Menu scene is reached, in unscaled time, so the
    // splash before it doesn't count toward the five seconds.
    const double loadingStarted = engine::Runtime::Current().unscaledTime;
    auto* bar = At<engine::Image>("imaTimeBar");
    Run(0.9f);
    EXPECT_NEAR(bar->fillAmount(), 0.f, 1e-4f); // empty for the first second
    // 0.9 + 2.1 puts the clock at about 3 s. A bar that is empty until 1 s and full at 5 s then
    // stands at (3 - 1) / 4 = 0.5; the tolerance absorbs the frame steps.
    Run(2.1f);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
    EXPECT_TRUE(engine::AppServices::ScreenKeptAwake());

    // About 3 s have passed, so this limit allows up to 7 s in total. The two bounds on waited are
    // the stricter check.
    ASSERT_TRUE(RunUntilScene("WorldSelection", 4.f));
    const double waited = engine::Runtime::Current().unscaledTime - loadingStarted;
    EXPECT_GE(waited, 5.0);
    EXPECT_LT(waited, 5.6);
    Frame();

    EXPECT_EQ(MarkedDifficulty(), 0);
    EXPECT_FALSE(Find(World(1, "m_objLock"))->activeSelf());
    for (int w = 1; w <= 4; ++w) {
        EXPECT_EQ(TextAt(World(w, "m_txtTotalStart")), "0 / 90") << w;
        EXPECT_EQ(Find(World(w, "m_objLock"))->activeSelf(), w != 1) << w;
        // On a fresh install the name comes from the map data, with world w read from map w - 1,
        // so a renamed map doesn't break the test.
        EXPECT_EQ(TextAt(World(w, "m_txtNameWorld")), Data().MAP_MANAGER.GetMap(static_cast<MAP>(w - 1))->DATA.strName);
    }
    EXPECT_TRUE(Visible(SCREEN::daily_gift));
    EXPECT_EQ(TextAt("txtVersion"), "VERSION - " + engine::AppServices::Version());
    // Showing the gift also stores today's date, which later visits are compared with.
    EXPECT_EQ(Store().GetInt("year"), kToday.year);
    EXPECT_EQ(Store().GetInt("month"), kToday.month);
    EXPECT_EQ(Store().GetInt("day"), kToday.day);
}

TEST_F(FrontScenesTest, AnOpenWorldLeadsToItsLevelsAndAnOpenLevelToTheBattle) {
    Enter("WorldSelection");
    // The counter runs on across the test, so the locked world is checked by its difference from
    // this value.
    int32_t clicks = Clicks();
    Click("World_2"); // locked: only the click
    Run(0.5f);
    EXPECT_EQ(Scene(), "WorldSelection");
    EXPECT_EQ(Clicks(), clicks + 1);

    Click("World_1");
    ASSERT_TRUE(RunUntilScene("LevelSelection", 0.5f));
    Frame();
    EXPECT_EQ(Data().THE_PLAYER.eCurrentMap, MAP::map1);
    EXPECT_EQ(TextAt("m_txtTotalStar"), "0 / 90");
    for (int n = 1; n <= 30; ++n) {
        const std::string level = "Level_" + std::to_string(n);
        // With no stars won, level 1 is the next one to play, so it alone has the active objRay.
        // The difficulty mark of a locked level stays in place but is fully transparent.
        EXPECT_EQ(Find(level + "/objRay")->activeSelf(), n == 1) << level;
        auto* mark = At<engine::SpriteRenderer>(level + "/thisDifficuftSpriteRenderer");
        EXPECT_EQ(mark->color.a, n == 1 ? 1.f : 0.f) << level;
    }
    EXPECT_EQ(At<engine::SpriteRenderer>("Level_1/thisDifficuftSpriteRenderer")->sprite->name, "UI/Difficulty_Easy");

    Tap("Level_2"); // locked
    Run(0.5f);
    EXPECT_EQ(Scene(), "LevelSelection");
    // Level_1 is open, so a plain tap here would start the battle. Moving the pointer by 0.5 is
    // what has to prevent it.
    Drag(WorldOf("Level_1"), WorldOf("Level_1") + engine::Vector2{0.5f, 0.f}); // a drag, not a tap
    Run(0.5f);
    EXPECT_EQ(Scene(), "LevelSelection");

    // Plants a wrong level index, so the 0 expected after the tap can't be a leftover and must
    // have been written by the tap.
    Data().THE_PLAYER.iCurrentLevel = 7;
    Tap("Level_1");
    ASSERT_TRUE(RunUntilScene("Gameplay", 0.5f));
    EXPECT_EQ(Data().THE_PLAYER.iCurrentLevel, 0);
}

TEST_F(FrontScenesTest, ALockedWorldSaysWhichLevelOpensIt) {
    Enter("WorldSelection");
    EXPECT_FALSE(Find("World_1/m_objLock")->activeSelf());
    // Each entry is the world that must be finished first: world 2 reads before[0], world 4 reads
    // before[2].
    const char* before[] = {"GREEN VALLEY", "DESERT STORM", "FROZEN PASS"};
    for (int n = 2; n <= 4; ++n) {
        const std::string lock = "World_" + std::to_string(n) + "/m_objLock";
        EXPECT_TRUE(Find(lock)->activeSelf()) << lock;
        EXPECT_EQ(TextAt(lock + "/txtUnlockHint"), "WIN LEVEL 30 OF") << lock;
        EXPECT_EQ(TextAt(lock + "/txtUnlockWorld"), before[n - 2]) << lock;
    }
}

TEST_F(FrontScenesTest, ASwipeMovesTheBoardOnlyTowardTheHiddenHalf) {
    Enter("LevelSelection");
    engine::GameObject* cam = Find("Main Camera");
    const engine::Vector3 cam1 = Main_LevelSelection::Instance->m_vCam1;
    const engine::Vector3 cam2 = Main_LevelSelection::Instance->m_vCam2;
    ASSERT_EQ(cam->transform().position(), cam1);
    // dx is the horizontal length of the drag in world units, negative to the left; after is where
    // the camera must rest once the slide has ended.
    struct Step {
        float dx;
        engine::Vector3 after;
    };
    // A swipe to the left shows the second half; to the right, the first.
    const Step steps[] = {{2.f, cam1}, {-0.8f, cam1}, {-2.f, cam2}, {-2.f, cam2}, {2.f, cam1}};
    // The steps depend on their order, since each starts where the last one ended. The swipe of
    // -0.8 is too short to move the board, the first -2 moves it, the second finds no further
    // half, and the final 2 brings it back.
    for (const Step& s : steps) {
        const engine::Vector3 at = cam->transform().position();
        // The drag starts at the camera's own x, so it begins on the visible part of the board
        // whichever half is shown.
        Drag({at.x, -4.5f}, {at.x + s.dx, -4.5f});
        // Long enough for the slide to finish; the camera position is then compared exactly, so a
        // check in mid-slide would fail.
        Run(1.5f);
        EXPECT_EQ(cam->transform().position(), s.after) << "dx " << s.dx;
    }
    EXPECT_EQ(Scene(), "LevelSelection");
}

TEST_F(FrontScenesTest, TheGiftButtonShowsWhileGiftsRemainAndAVideoIsReady) {
    Enter("LevelSelection");
    Run(3.f); // the ad networks start and load
    TheAdsManager& ads = *TheAdsManager::Instance;
    // Without a ready video the button would be hidden in every case, and the cases that expect it
    // visible would fail for the wrong reason.
    ASSERT_TRUE(ads.isReadyRewardedVideoAd());
    engine::GameObject* gift = Find("buRewardVideo");
    struct Case {
        int32_t giftIndex;
        bool networks;
        bool visible;
    };
    // The gift index and the readiness are varied separately: index 4 still shows the button and 5
    // hides it although a video is ready, while index 1 with the networks off hides it for lack of
    // a video.
    const Case cases[] = {{1, true, true}, {5, true, false}, {4, true, true}, {1, false, false}};
    // Keeps the configured switches. The loop combines them with each case by a logical and, so a
    // network that is disabled to begin with is not turned on by the test.
    const bool admob = ads.thisAdmobAds.isEnable, vistra = ads.thisVistraAds.isEnable;
    for (const Case& c : cases) {
        Sreen_RewarededVideo::iIndex = c.giftIndex;
        ads.thisAdmobAds.isEnable = c.networks && admob;
        ads.thisVistraAds.isEnable = c.networks && vistra;
        Frame();
        EXPECT_EQ(gift->activeSelf(), c.visible) << "gift " << c.giftIndex << (c.networks ? " ready" : " not ready");
    }
    // The last case left the button hidden, so the index and both switches are put back and a
    // frame is run before the click. The index is static and would otherwise keep its value after
    // this test.
    Sreen_RewarededVideo::iIndex = 1;
    ads.thisAdmobAds.isEnable = admob;
    ads.thisVistraAds.isEnable = vistra;
    Frame();
    Click("buRewardVideo");
    EXPECT_TRUE(Visible(SCREEN::rewarded_video));
}

TEST_F(FrontScenesTest, DifficultyMarksFollowTheChoiceAndTheLevelsTheirLastVictory) {
    Enter("WorldSelection");
    Click(kDifficultyButtons[2]);
    EXPECT_EQ(MarkedDifficulty(), 2);
    EXPECT_EQ(Store().GetInt("GameDiffcult"), 2);
    // Changes the value in memory alone. The store still holds 2, so finding Hard again after the
    // reload shows that the scene restores the stored choice.
    Data().THE_PLAYER.eDifficuft = DIFFICUFT::Easy;
    engine::SceneManager::LoadSceneNow("WorldSelection"); // the choice survives a visit
    Frame();
    EXPECT_EQ(MarkedDifficulty(), 2);
    EXPECT_EQ(Data().THE_PLAYER.eDifficuft, DIFFICUFT::Hard);

    // Picks Easy again so that the two sources differ: level 1 must show Hard from its own last
    // victory, while the unplayed level 2 shows the current choice.
    Click(kDifficultyButtons[0]);
    MapManager::InfoLevel& first = *Data().MAP_MANAGER.GetMap(MAP::map1)->GetLevel(0);
    // Two stars are enough to count as a win: the total becomes 2 of 90, and objRay passes from
    // level 1 to level 2.
    first.iStar = 2;
    first.eDifficuft = DIFFICUFT::Hard;
    Click("World_1");
    ASSERT_TRUE(RunUntilScene("LevelSelection", 0.5f));
    Frame();
    EXPECT_EQ(TextAt("m_txtTotalStar"), "2 / 90");
    EXPECT_EQ(At<engine::SpriteRenderer>("Level_1")->sprite->name, "UI/LevelButton_2");
    EXPECT_EQ(At<engine::SpriteRenderer>("Level_1/thisDifficuftSpriteRenderer")->sprite->name, "UI/Difficulty_Hard");
    EXPECT_FALSE(Find("Level_1/objRay")->activeSelf());
    EXPECT_EQ(At<engine::SpriteRenderer>("Level_2/thisDifficuftSpriteRenderer")->sprite->name, "UI/Difficulty_Easy");
    EXPECT_TRUE(Find("Level_2/objRay")->activeSelf());
}

TEST_F(FrontScenesTest, TheDailyGiftShowsOnTheFirstVisitOfEachDate) {
    Enter("WorldSelection");
    EXPECT_TRUE(Visible(SCREEN::daily_gift));
    // Hides the popup without taking the gift, so the next visit stays closed because of the
    // stored date and not because a gift was paid.
    Ui().HidePopup(SCREEN::daily_gift);
    engine::SceneManager::LoadSceneNow("WorldSelection");
    Frame();
    EXPECT_FALSE(Visible(SCREEN::daily_gift));
    engine::AppServices::SetDateOverride(engine::AppServices::Date{2024, 5, 11});
    engine::SceneManager::LoadSceneNow("WorldSelection");
    Frame();
    EXPECT_TRUE(Visible(SCREEN::daily_gift));
    EXPECT_EQ(Store().GetInt("day"), 11);

    // Visits of the world selection, the gift left untaken, across day, month and year changes.
    struct Visit {
        engine::AppServices::Date today;
        bool shown;
    };
    // Every visit is judged against the date stored by the last one that showed the gift. From 11
    // May to 1 June the day number falls, and from 31 December to 1 January both day and month
    // fall, so comparing one part of the date is not enough.
    const Visit visits[] = {
        {{2024, 5, 11}, false}, {{2024, 6, 1}, true},  {{2024, 6, 2}, true},  {{2024, 12, 31}, true},
        {{2025, 1, 1}, true},   {{2025, 1, 1}, false}, {{2024, 12, 6}, true}, // set back, a later month
        {{2024, 12, 6}, false},
    };
    for (const Visit& v : visits) {
        const std::string when =
            std::to_string(v.today.year) + "-" + std::to_string(v.today.month) + "-" + std::to_string(v.today.day);
        // The gift is left untaken, so a popup still open from the visit before would be mistaken
        // for a new one.
        Ui().HideAllPopup();
        engine::AppServices::SetDateOverride(v.today);
        engine::SceneManager::LoadSceneNow("WorldSelection");
        Frame();
        EXPECT_EQ(Visible(SCREEN::daily_gift), v.shown) << when;
        if (v.shown) {
            // Packs the date into one number, 2024-6-1 becoming 20240601, so a single comparison
            // covers year, month and day.
            EXPECT_EQ(Store().GetInt("year") * 10000 + Store().GetInt("month") * 100 + Store().GetInt("day"),
                      v.today.year * 10000 + v.today.month * 100 + v.today.day)
                << when;
        }
    }
}

// The gift pays once a run, and its popup can be left only by taking it: once taken, a new date
// in the same run offers nothing and keeps the stored date, so the next run offers it.
TEST_F(FrontScenesTest, AGiftTakenInThisRunIsNotOfferedAgainUntilTheNextRun) {
    Enter("WorldSelection");
    ASSERT_TRUE(Visible(SCREEN::daily_gift));
    const int32_t gems = Data().THE_PLAYER.iGem();
    Click("daily_gift/M_bButton2");
    Run(1.5f);
    ASSERT_FALSE(Visible(SCREEN::daily_gift));
    // Proves that the gift was paid, which is the condition for the refusal checked next.
    ASSERT_GT(Data().THE_PLAYER.iGem(), gems);

    engine::AppServices::SetDateOverride(engine::AppServices::Date{2024, 5, 11});
    engine::SceneManager::LoadSceneNow("WorldSelection");
    Frame();
    EXPECT_FALSE(Visible(SCREEN::daily_gift));
    EXPECT_EQ(Store().GetInt("day"), kToday.day);

    // The next run starts with a popup that can pay.
    Find("daily_gift")->GetComponent<Screen_DailyGift>()->m_bAllowGetGift = true;
    // The date is still the 11th, but the refused visit did not store it, so the gift counts as
    // due and the day is written this time.
    engine::SceneManager::LoadSceneNow("WorldSelection");
    Frame();
    EXPECT_TRUE(Visible(SCREEN::daily_gift));
    EXPECT_EQ(Store().GetInt("day"), 11);
}

// Both selection screens show the gem balance on a gem board; its number follows every change
// of the balance, and a tap on it opens the gem shop.
TEST_F(FrontScenesTest, GemBoardsOnBothSelectionsFollowTheBalanceAndOpenTheShop) {
    // Reads the balance anew at each call, so the boards are compared with the current value and
    // not with one captured earlier.
    const auto gems = [] { return std::to_string(Data().THE_PLAYER.iGem()); };
    Enter("WorldSelection");
    const std::string world = "CanvasWorldSelection/BoardGem";
    EXPECT_EQ(TextAt(world + "/TextValue"), "180");
    Click("daily_gift/M_bButton1"); // the gift pays
    Run(1.5f);
    // If the gift left the balance at 180, the board check below would pass even for a board that
    // never updates. The spin further down is guarded in the same way.
    ASSERT_NE(gems(), "180");
    EXPECT_EQ(TextAt(world + "/TextValue"), gems());
    Click(world);
    EXPECT_TRUE(Visible(SCREEN::shop_iap));
    Ui().HidePopup(SCREEN::shop_iap);

    Click("World_1");
    ASSERT_TRUE(RunUntilScene("LevelSelection", 0.5f));
    Frame();
    const std::string level = "CanvasLevelSelection/BoardGem";
    EXPECT_EQ(TextAt(level + "/TextValue"), gems());
    const std::string before = gems();
    Click("CanvasLevelSelection/buSpin");
    Click("spin/buSpin"); // a spin is paid in gems
    ASSERT_NE(gems(), before);
    EXPECT_EQ(TextAt(level + "/TextValue"), gems());
    Ui().HidePopup(SCREEN::spin);
    Click(level);
    EXPECT_TRUE(Visible(SCREEN::shop_iap));
    EXPECT_EQ(TextAt("shop_iap/BoardGem/TextValue"), gems());
}

TEST_F(FrontScenesTest, ResetReturnsTheFreshInstallStateAtOnceAndAVictoryAfterItSaves) {
    Enter("WorldSelection");
    Ui().HidePopup(SCREEN::daily_gift);
    // A played game: world 1 completed, gems spent, audio muted, Hard chosen.
    MapManager::Map& world1 = *Data().MAP_MANAGER.GetMap(MAP::map1);
    // Three stars on every level of world 1 complete it, which is what opens world 2 in the check
    // below.
    for (MapManager::InfoLevel& level : world1.LIST_LEVEL) level.iStar = 3;
    Data().THE_PLAYER.eCurrentMap = MAP::map1;
    // Puts the stars on disk too, so the reset has a changed file to replace and not just values
    // in memory.
    ASSERT_TRUE(Data().MAP_MANAGER.Save(MAP::map1));
    Data().THE_PLAYER.iGem(3);
    Data().THE_PLAYER.iSupport_Freeze(0);
    MusicManager::Instance->Mute(true);
    TheSoundManager::Instance->Mute(true);
    Click(kDifficultyButtons[2]);
    engine::SceneManager::LoadSceneNow("WorldSelection");
    Frame();
    // Confirms that the played state is really in force; otherwise the locks checked after the
    // reset could simply have stayed shut.
    ASSERT_FALSE(Find(World(2, "m_objLock"))->activeSelf());
    const std::string initial1 = ReadFile(std::string(BULWARK_CONTENT_DIR) + "/Data/InitialStars/UserData_1.xml");
    // The saved file must differ from the initial one first, or the byte comparison after the
    // reset would pass without any rewrite.
    ASSERT_NE(ReadFile(ThePathDataManager::GetPath_UserData(MAP::map1)), initial1);

    Click("buSetting");
    Click("setting/m_buResetGame");
    ASSERT_TRUE(Visible(SCREEN::reset_game));
    const int32_t clicks = Clicks();
    Click("reset_game/buReset");
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(Visible(SCREEN::reset_game)); // until the world selection opens again

    // At once, without a restart:
    for (int w = 1; w <= 4; ++w) {
        const std::string path = ThePathDataManager::GetPath_UserData(static_cast<MAP>(w - 1));
        EXPECT_EQ(ReadFile(path), ReadFile(std::string(BULWARK_CONTENT_DIR) + "/Data/InitialStars/UserData_" +
                                           std::to_string(w) + ".xml"))
            << path;
    }
    // The size is checked before the loop because an empty list would pass it unnoticed, and maps
    // loaded on top of the old ones would make more than four.
    ASSERT_EQ(Data().MAP_MANAGER.LIST_MAP.size(), 4u);
    for (const MapManager::Map& map : Data().MAP_MANAGER.LIST_MAP) EXPECT_EQ(map.iTotalStar(), 0);
    EXPECT_EQ(Data().THE_PLAYER.iGem(), 180);
    EXPECT_EQ(Data().THE_PLAYER.iSupport_Freeze(), 2);
    EXPECT_EQ(Store().GetInt("FirstTime"), 1);
    EXPECT_EQ(Store().GetString("Music"), "on");
    EXPECT_EQ(Store().GetString("Sound"), "on");
    EXPECT_FALSE(MusicManager::Instance->Mute());
    EXPECT_FALSE(TheSoundManager::Instance->Mute());
    EXPECT_EQ(Data().THE_PLAYER.eDifficuft, DIFFICUFT::Easy);

    // The reopened scene holds an object of the same name, so the id is what tells the new one
    // from the old. It has to be taken before time runs on.
    const engine::ObjectId before = Find("Main_WorldSelection")->id();
    Run(0.4f);
    Frame();
    EXPECT_NE(Find("Main_WorldSelection")->id(), before); // the world selection was opened anew
    EXPECT_FALSE(Visible(SCREEN::reset_game));
    EXPECT_EQ(MarkedDifficulty(), 0);
    EXPECT_TRUE(Visible(SCREEN::daily_gift));
    for (int w = 1; w <= 4; ++w) {
        EXPECT_EQ(TextAt(World(w, "m_txtTotalStart")), "0 / 90") << w;
        EXPECT_EQ(Find(World(w, "m_objLock"))->activeSelf(), w != 1) << w;
    }

    // The first level won right after the reset is written to the new star file.
    Ui().HidePopup(SCREEN::daily_gift);
    Click("World_1");
    ASSERT_TRUE(RunUntilScene("LevelSelection", 0.5f));
    Frame();
    Tap("Level_1");
    ASSERT_TRUE(RunUntilScene("Gameplay", 0.5f));
    Run(0.5f);
    ASSERT_NE(ThePrefabLevel::Instance, nullptr);
    // Sets the hearts to their original number before the win, the condition under which the level
    // is expected to earn 3 stars.
    ThePrefabLevel::Instance->CURRENT_HEART(Data().GAME_CONFIG.ORIGINAL_HEART);
    TheGameStatus::Instance->SetGameStatus(TheGameStatus::GAME_STATUS::Winning);
    Run(1.5f);
    ASSERT_TRUE(Visible(SCREEN::win));
    EXPECT_EQ(Data().MAP_MANAGER.GetMap(MAP::map1)->GetLevel(0)->iStar, 3);
    // Reads the file back from disk, since the star count in memory would be right even if nothing
    // had been saved.
    engine::XmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(ThePathDataManager::GetPath_UserData(MAP::map1)));
    // The first entry under the root holds the 3 stars just won and the second still holds 0, so
    // the save changed the won level and left its neighbour alone.
    EXPECT_EQ(doc.Root().Child(0).Child(1).InnerText(), "3");
    EXPECT_EQ(doc.Root().Child(1).Child(1).InnerText(), "0");
}

} // namespace
} // namespace front_test
