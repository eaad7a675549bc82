// The victory, defeat and pause popups inside a real battle booted headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/Xml.h"
#include "game/audio_effects/MusicManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/progression/ThePathDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/screens/Screen_Win.h"
#include "game/ui/TheUIManager.h"
#include "headless/HeadlessBackend.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;
using MAP = TheEnumManager::MAP;
using DIFFICUFT = TheEnumManager::DIFFICUFT;
using SCENE = TheUIManager::SCENE;
using SCREEN = TheUIManager::SCREEN;
using GAME_STATUS = TheGameStatus::GAME_STATUS;

using test_support::ReadText;
// Boots the game on a headless backend in a temporary data directory and plays battles to their
// result by writing hearts and status, clicking the real buttons and advancing time by hand.
// EnterBattle comes before Win, because Win works on ThePrefabLevel::Instance, which EnterBattle
// checks after loading the scene. A win travels from the battle status to the popup, the gem
// balance, the progression in memory and the star file, and the tests read it at those places. The
// two counters here are subscribed to the victory and defeat events for the length of a test.
struct ResultPosts {
    int victories = 0, defeats = 0;
    void Victory() { ++victories; }
    void Defeat() { ++defeats; }
};

// gtest builds a new fixture object for each TEST_F, so the boot, the data directory and the event
// counters are not shared between tests.
class ResultPopupsTest : public ::testing::Test {
protected:
    // The backend is installed before the boot. The random seed and the log are reset after it, so
    // neither the draws nor the log lines of the boot carry over into the test. The subscriptions
    // come last, once the first scene has run a frame.
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-results");
        dir = temp->path();
        headless::Install();
        BootGame({dir, BULWARK_CONTENT_DIR});
        engine::Random::InitState(5);
        engine::Log::Clear();
        engine::SceneManager::LoadSceneNow("Slash");
        Run(1.f / 60.f);
        TheEventManager::OnVictoty.Subscribe(&posts, &ResultPosts::Victory);
        TheEventManager::OnGameover.Subscribe(&posts, &ResultPosts::Defeat);
    }
    // The events are static and were given a pointer to posts, a member of this fixture, so the
    // handlers are removed before the fixture is destroyed. The time scale is global and tests
    // change it to 0 or 2, hence the reset. The directory is released last, after the game that
    // has its data there has shut down.
    void TearDown() override {
        TheEventManager::OnVictoty.Unsubscribe(&posts, &ResultPosts::Victory);
        TheEventManager::OnGameover.Unsubscribe(&posts, &ResultPosts::Defeat);
        ShutdownGame();
        engine::Time::timeScale(1.f);
        temp.reset();
    }

    static void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }
    static TheDataManager& Data() { return *TheDataManager::Instance; }
    static TheUIManager& Ui() { return *TheUIManager::Instance; }
    static bool Visible(SCREEN s) { return Ui().GetPoup(s)->activeSelf(); }
    static engine::GameObject* Find(const std::string& path) {
        // The true flag lets hidden objects be found too, which the check of a hidden
        // m_buNextLevel relies on. A missing path fails the test but still returns null, and the
        // helpers below use the result directly, so the path must exist.
        engine::GameObject* obj = engine::FindObject(path, true);
        EXPECT_NE(obj, nullptr) << path;
        return obj;
    }
    static engine::Button* ButtonAt(const std::string& path) { return Find(path)->GetComponent<engine::Button>(); }
    static std::string TextAt(const std::string& path) { return Find(path)->GetComponent<engine::Text>()->text(); }
    // Compares the red channel alone, and exactly: 1 is the full tint, and a grey of 0.5 reads as
    // unlit.
    static bool Lit(const std::string& path) { return Find(path)->GetComponent<engine::Image>()->color.r == 1.f; }
    // A star is won by colour and by picture at once (the hollow one is not won).
    static bool Won(const std::string& path) {
        const engine::Image* image = Find(path)->GetComponent<engine::Image>();
        // An image without a sprite counts as not won, so it has to be unlit as well to agree.
        EXPECT_EQ(Lit(path), image->sprite && image->sprite->name == "UI/Star")
            << path << ": colour and picture disagree";
        return Lit(path);
    }
    // Click reports whether the button took it, and a hidden button gives false. ASSERT ends this
    // helper but not the calling test, which goes on after the failure.
    static void Click(const std::string& path) { ASSERT_TRUE(ButtonAt(path)->Click()) << path; }

    // Enters the battle of a level and lets the progression load.
    void EnterBattle(MAP world, int32_t level, DIFFICUFT difficulty) {
        // The level counts from 0: index 4 is shown as LEVEL 5. The selection is written before
        // the scene loads, so that the battle starts with this map, level and difficulty.
        ThePlayerData& player = Data().THE_PLAYER;
        player.eCurrentMap = world;
        player.iCurrentLevel = level;
        player.eDifficuft = difficulty;
        engine::SceneManager::LoadSceneNow("Gameplay");
        Run(0.5f);
        ASSERT_NE(ThePrefabLevel::Instance, nullptr);
        ASSERT_FALSE(Data().MAP_MANAGER.LIST_MAP.empty());
    }
    // The battle is won with `hearts` left; the popup opens 1 s of real time later.
    Screen_Win* Win(int32_t hearts) {
        // Hearts go in before the status, because the star count follows from them. At 0.95 s the
        // popup must still be closed; then up to 12 frames of 1/60 s, 0.2 s in total, are stepped
        // until it shows. Stopping at the first visible frame gives the tests a fixed start for
        // timing the presentation. Setting Winning again in the same battle counts as a new
        // victory.
        ThePrefabLevel::Instance->CURRENT_HEART(hearts);
        TheGameStatus::Instance->SetGameStatus(GAME_STATUS::Winning);
        Run(0.95f);
        EXPECT_FALSE(Visible(SCREEN::win));
        for (int i = 0; i < 12 && !Visible(SCREEN::win); ++i) Run(1.f / 60.f);
        EXPECT_TRUE(Visible(SCREEN::win));
        return Ui().GetPoup(SCREEN::win)->GetComponent<Screen_Win>();
    }
    // Shows a popup and lets it reach its first frame, where its buttons are wired.
    static void Show(SCREEN s) {
        Ui().ShowPopup(s);
        Run(1.f / 60.f);
    }
    // Returns a reference into the live progression, so it shows what the game holds in memory,
    // while OnDisk shows what was saved.
    MapManager::InfoLevel& Stored(MAP world, int32_t level) {
        return *Data().MAP_MANAGER.GetMap(world)->GetLevel(level);
    }
    // Stars and difficulty of a level as the star file on disk holds them.
    static std::pair<std::string, std::string> OnDisk(MAP world, int32_t level) {
        // The file is parsed afresh on each call, so the result is what has been written by then.
        // The root's children are the levels in index order. Child 1 goes into second, which the
        // tests compare with the star count; child 0 goes into first, where Hard reads as 3.
        engine::XmlDocument doc;
        EXPECT_TRUE(doc.LoadFile(ThePathDataManager::GetPath_UserData(world)));
        engine::XmlNode node = doc.Root().Child(static_cast<size_t>(level));
        return {node.Child(0).InnerText(), node.Child(1).InnerText()};
    }

    // Owns the directory; dir is a copy of its path.
    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
    ResultPosts posts;
};

TEST_F(ResultPopupsTest, VictoryPaysGemsStoresStarsAndPresentsTheResult) {
    EnterBattle(MAP::map1, 4, DIFFICUFT::Hard);
    // Set by hand so that the texts KILL: 37 and MISS: 2 cannot be mistaken for untouched
    // counters.
    ThePrefabLevel::Instance->m_iKilled = 37;
    ThePrefabLevel::Instance->m_iMiss = 2;
    const int32_t gemsBefore = Data().THE_PLAYER.iGem();
    const int32_t hearts = Data().GAME_CONFIG.ORIGINAL_HEART; // nothing lost: three stars
    Screen_Win* win = Win(hearts);

    EXPECT_EQ(win->iSTAR, 3);
    const int32_t gems = win->iGEM_OF_REWARED;
    // The reward varies within a range, so the amount is taken from the popup, and the balance and
    // later the displayed text are checked against it.
    EXPECT_TRUE(gems >= 30 && gems <= 36) << gems;
    EXPECT_EQ(Data().THE_PLAYER.iGem(), gemsBefore + gems);
    EXPECT_EQ(Stored(MAP::map1, 4).iStar, 3);
    EXPECT_EQ(Stored(MAP::map1, 4).eDifficuft, DIFFICUFT::Hard);
    EXPECT_EQ(OnDisk(MAP::map1, 4), std::make_pair(std::string("3"), std::string("3")));
    // Winning index 4 opens index 5, the level after it.
    EXPECT_TRUE(Stored(MAP::map1, 5).isNextLevel());
    EXPECT_TRUE(Visible(SCREEN::rate_us)); // the fifth level asks for a rating
    EXPECT_EQ(posts.victories, 1);

    // The presentation runs in real time, so it completes while the battle is paused too.
    engine::Time::timeScale(0.f);
    // The title is the map's name in capitals plus the difficulty, so the expected text is built
    // from the loaded map data instead of being fixed here.
    const std::string world = Data().MAP_MANAGER.GetMapData(MAP::map1)->strName;
    std::string upper;
    // toupper takes unsigned char values or EOF, so a char that may be negative is cast first.
    for (char c : world) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(TextAt("win/txtNamePlace"), upper + " - HARD");
    EXPECT_EQ(TextAt("win/txtLevel"), "");
    EXPECT_FALSE(Won("win/imaStar1"));
    // Counted from the opening of the popup, the level text is there by 1.05 s, kills, misses and
    // gems by 2.3 s, the first star by 3.1 s and the other two by 3.5 s. Each check before a step
    // proves that the next item has not appeared early.
    Run(1.05f);
    EXPECT_EQ(TextAt("win/txtLevel"), "LEVEL 5");
    EXPECT_EQ(TextAt("win/txtKill"), "");
    Run(1.25f);
    EXPECT_EQ(TextAt("win/txtKill"), "KILL: 37");
    EXPECT_EQ(TextAt("win/txtMiss"), "MISS: 2");
    EXPECT_EQ(TextAt("win/txtGemGift"), std::to_string(gems));
    Run(0.8f);
    EXPECT_TRUE(Won("win/imaStar1"));
    EXPECT_FALSE(Won("win/imaStar2"));
    Run(0.4f);
    EXPECT_TRUE(Won("win/imaStar2") && Won("win/imaStar3"));

    // Fireworks wait for the battle's own time.
    Run(2.f);
    EXPECT_EQ(engine::FindObject("Firework"), nullptr);
    engine::Time::timeScale(1.f);
    // The 2 s at scale 0 spawned nothing, while 1.05 s at scale 1 are enough, so this delay counts
    // scaled time, unlike the texts and stars above.
    Run(1.05f);
    EXPECT_NE(engine::FindObject("Firework"), nullptr);
}

// Wins one level three times in the same battle. The stars go 3, 1, 2: the second win shows that a
// lower result replaces the stored one, the third that it can rise again. No other level of this
// world has been won, so the world's total equals this level's stars.
TEST_F(ResultPopupsTest, StarsFollowTheHeartsLeftAndAReplayStoresTheLowerCount) {
    EnterBattle(MAP::map2, 2, DIFFICUFT::Normal);
    const int32_t full = Data().GAME_CONFIG.ORIGINAL_HEART;
    const struct {
        int32_t hearts;
        int32_t stars;
    } replays[] = {{full, 3}, {1, 1}, {full / 2, 2}};
    // Running balance: a replay pays again, so each reward is added to the ones before it.
    int32_t gems = Data().THE_PLAYER.iGem();
    for (const auto& r : replays) {
        SCOPED_TRACE(r.hearts);
        Screen_Win* win = Win(r.hearts);
        EXPECT_EQ(win->iSTAR, r.stars);
        gems += win->iGEM_OF_REWARED;
        EXPECT_GE(win->iGEM_OF_REWARED, 15);
        EXPECT_EQ(Data().THE_PLAYER.iGem(), gems);
        EXPECT_EQ(Stored(MAP::map2, 2).iStar, r.stars);
        EXPECT_EQ(Data().MAP_MANAGER.GetMap(MAP::map2)->iTotalStar(), r.stars);
        EXPECT_EQ(OnDisk(MAP::map2, 2).second, std::to_string(r.stars));
        EXPECT_FALSE(Visible(SCREEN::rate_us)); // the third level asks for nothing
        // Win expects the popup to be closed at 0.95 s, so it has to be hidden before the next
        // replay.
        Ui().HidePopup(SCREEN::win);
    }
    EXPECT_EQ(OnDisk(MAP::map1, 2).second, "0"); // other worlds untouched
}

// Takes the star file's whole text before the win and compares it afterwards, which proves it
// unchanged whatever its layout. The stars in memory still rise to 3 in debug mode.
TEST_F(ResultPopupsTest, DebugVictoryPaysGemsButWritesNoStarFile) {
    EnterBattle(MAP::map1, 0, DIFFICUFT::Easy);
    Data().eMode = TheDataManager::MODE::debug;
    const std::string before = ReadText(ThePathDataManager::GetPath_UserData(MAP::map1));
    const int32_t gemsBefore = Data().THE_PLAYER.iGem();
    Win(Data().GAME_CONFIG.ORIGINAL_HEART);
    EXPECT_GT(Data().THE_PLAYER.iGem(), gemsBefore);
    EXPECT_EQ(Stored(MAP::map1, 0).iStar, 3);
    EXPECT_EQ(ReadText(ThePathDataManager::GetPath_UserData(MAP::map1)), before);
    EXPECT_FALSE(Visible(SCREEN::rate_us));
}

TEST_F(ResultPopupsTest, ResultButtonsLeaveTheBattle) {
    const struct {
        const char* popup;
        const char* button;
        SCENE scene;
    } cases[] = {
        {"win", "m_buRestart", SCENE::Gameplay},
        {"win", "m_buLevelSelection", SCENE::LevelSelection},
        {"gameover", "m_buRestart", SCENE::Gameplay},
        {"gameover", "m_buLevelSelection", SCENE::LevelSelection},
        {"gameover", "m_buLevelSelection2", SCENE::LevelSelection},
        {"gameover", "m_buMenu", SCENE::WorldSelection},
    };
    EnterBattle(MAP::map1, 1, DIFFICUFT::Easy);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + "/" + c.button);
        // Menu is the target of no case, so a button that leaves the scene value alone cannot
        // pass.
        Ui().eCurrentScene = SCENE::Menu;
        Show(std::string(c.popup) == "win" ? SCREEN::win : SCREEN::gameover);
        // A reference to the live timer: 0 makes an interstitial due, and a value above 0 after
        // the click shows that one was requested.
        float& adTimer = TheAdsManager::Instance->thisCountTimeAds.fCountTimeGlobal;
        adTimer = 0.f; // an interstitial is due
        Click(std::string(c.popup) + "/" + c.button);
        EXPECT_GT(adTimer, 0.f) << "no interstitial was asked for";
        EXPECT_EQ(Ui().eCurrentScene, c.scene);
        // The click sets the target scene and the loading flag at once; the change itself takes
        // place during the next 0.35 s.
        EXPECT_TRUE(Ui().isLoadingScene);
        Run(0.35f); // the change happens and hides every popup
        EXPECT_FALSE(Ui().isLoadingScene);
        EXPECT_FALSE(Visible(SCREEN::win) || Visible(SCREEN::gameover));
        // Puts the next case back into a battle, whichever scene the button led to.
        engine::SceneManager::LoadSceneNow("Gameplay");
        Run(0.05f);
    }
}

// Unlike the victory popup, this one is open as soon as the status is set, so no time is run. The
// music is silent by then, and hiding the popup starts it again.
TEST_F(ResultPopupsTest, DefeatAnnouncesItselfAndRestartsTheMusicWhenClosed) {
    EnterBattle(MAP::map1, 0, DIFFICUFT::Easy);
    ThePrefabLevel::Instance->CURRENT_HEART(0);
    TheGameStatus::Instance->SetGameStatus(GAME_STATUS::gameover);
    ASSERT_TRUE(Visible(SCREEN::gameover));
    EXPECT_EQ(posts.defeats, 1);
    engine::AudioSource* music = MusicManager::Instance->m_audioSource;
    EXPECT_FALSE(music->isPlaying());
    Ui().HidePopup(SCREEN::gameover);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(ResultPopupsTest, PauseStopsTimeAndResumesAtTheSavedSpeed) {
    EnterBattle(MAP::map1, 0, DIFFICUFT::Easy);
    TheGameStatus& status = *TheGameStatus::Instance;
    // Start, fast speed and pause are clicked in this order so that there is a speed of 2 to come
    // back to; resuming at 1 would mean the saved speed was lost.
    ASSERT_TRUE(status.m_buStartGame->Click());
    ASSERT_TRUE(status.m_buFastSpeed->Click());
    ASSERT_EQ(engine::Time::timeScale(), 2.f);
    ASSERT_TRUE(status.m_buPause->Click());
    ASSERT_TRUE(Visible(SCREEN::pause));
    // The popup's buttons are wired in its first frame, so this has to run before the clicks
    // below.
    Run(1.f / 60.f);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    Click("pause/m_buTutorial");
    EXPECT_TRUE(Visible(SCREEN::tutorial));
    Ui().HidePopup(SCREEN::tutorial);
    EXPECT_EQ(engine::Time::timeScale(), 0.f); // the pause popup still holds the battle

    Click("pause/m_buResume");
    EXPECT_FALSE(Visible(SCREEN::pause));
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
}

TEST_F(ResultPopupsTest, PauseAudioSwitchesShowAndStoreTheSettings) {
    EnterBattle(MAP::map1, 0, DIFFICUFT::Easy);
    // Music is muted before the popup opens and sound is left on, so the first labels show that it
    // reads two separate settings. One click on each then swaps them in label, tint and stored
    // value.
    MusicManager::Instance->Mute(true);
    Show(SCREEN::pause);
    EXPECT_EQ(TextAt("pause/m_buMusic/m_txtMusic"), "Music off");
    EXPECT_FALSE(Lit("pause/m_buMusic"));
    EXPECT_EQ(TextAt("pause/m_buSound/m_txtSound"), "Sound on");
    EXPECT_TRUE(Lit("pause/m_buSound"));

    Click("pause/m_buMusic");
    Click("pause/m_buSound");
    EXPECT_EQ(TextAt("pause/m_buMusic/m_txtMusic"), "Music on");
    EXPECT_TRUE(Lit("pause/m_buMusic"));
    EXPECT_EQ(TextAt("pause/m_buSound/m_txtSound"), "Sound off");
    EXPECT_FALSE(Lit("pause/m_buSound"));
    EXPECT_EQ(engine::KeyValueStore::Instance().GetString("Music"), "on");
    EXPECT_EQ(engine::KeyValueStore::Instance().GetString("Sound"), "off");

    float& adTimer = TheAdsManager::Instance->thisCountTimeAds.fCountTimeGlobal;
    adTimer = 0.f;
    Click("pause/m_buMenu");
    EXPECT_EQ(Ui().eCurrentScene, SCENE::WorldSelection);
    EXPECT_EQ(adTimer, 0.f); // leaving through the pause popup asks for no interstitial
}

// A balance at the top of the 32-bit range (a hand-edited store) plus a victory used to wrap
// to a negative sum.
TEST_F(ResultPopupsTest, AVictoryOnTheLargestBalanceStopsAtTheMaximum) {
    EnterBattle(MAP::map1, 0, DIFFICUFT::Easy);
    // Written straight to the store, so the player data has to pick the balance up from there. A
    // positive reward on top of 2147483647 would leave the 32-bit range, so the balance is held at
    // kMaxGems while the popup still reports a reward above 0.
    engine::KeyValueStore::Instance().SetInt("GemUser", 2147483647);
    Screen_Win* win = Win(Data().GAME_CONFIG.ORIGINAL_HEART);
    EXPECT_GT(win->iGEM_OF_REWARED, 0);
    EXPECT_EQ(Data().THE_PLAYER.iGem(), ThePlayerData::kMaxGems);
    EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("GemUser"), ThePlayerData::kMaxGems);
}

} // namespace

TEST_F(ResultPopupsTest, NextLevelStartsTheFollowingLevelOrIsHiddenAtTheWorldsEnd) {
    EnterBattle(MAP::map2, 0, DIFFICUFT::Normal);
    // Indexes count from 0, so the last is the total minus one. The world needs at least two
    // levels, or both halves of the test would play the same one.
    const int32_t last = Data().MAP_MANAGER.GetMap(MAP::map2)->iTotalLevel() - 1;
    ASSERT_GT(last, 0);
    Win(Data().GAME_CONFIG.ORIGINAL_HEART);
    // Win returns on the frame the popup shows; one more frame wires its buttons before the click.
    Run(1.f / 60.f);
    ASSERT_TRUE(Find("win/m_buNextLevel")->activeSelf()) << "the won level opened the next one";
    float& adTimer = TheAdsManager::Instance->thisCountTimeAds.fCountTimeGlobal;
    adTimer = 0.f;
    Click("win/m_buNextLevel");
    EXPECT_GT(adTimer, 0.f) << "no interstitial was asked for";
    EXPECT_EQ(Ui().eCurrentScene, SCENE::Gameplay);
    // The index goes from 0 to 1 at the click, before the scene changes, so the battle loaded next
    // is the following level.
    EXPECT_EQ(Data().THE_PLAYER.iCurrentLevel, 1);
    Run(0.35f);
    EXPECT_FALSE(Visible(SCREEN::win));

    // The last level of a world has no next level in it.
    EnterBattle(MAP::map2, last, DIFFICUFT::Normal);
    Win(Data().GAME_CONFIG.ORIGINAL_HEART);
    EXPECT_FALSE(Find("win/m_buNextLevel")->activeSelf());
    // A hidden button refuses the click, so the index stays on the last level and does not run
    // past the world.
    EXPECT_FALSE(Ui().GetPoup(SCREEN::win)->GetComponent<Screen_Win>()->m_buNextLevel->Click());
    EXPECT_EQ(Data().THE_PLAYER.iCurrentLevel, last);
}
