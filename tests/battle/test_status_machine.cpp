// The battle status machine: the bar buttons, the time scale around popups, and the results.
#include <gtest/gtest.h>

#include <string>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/MusicManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheEventManager.h"
#include "game/ui/TheUIManager.h"
#include "support/PopupManager.h"
#include "game/scenes/GameBoot.h"

namespace {

using engine::GameObject;
using GAME_STATUS = TheGameStatus::GAME_STATUS;
using SCREEN = TheUIManager::SCREEN;

// Checks how the battle status, the time scale and the popups act on each other. The fixture
// builds popups, a two-wave level, music and a button bar, then runs a moment so that the buttons
// are wired. Tests click buttons, show and hide popups or set a status, then read the status, the
// time scale, the saved speed and the pictures. A popup that holds the battle sets the time scale
// to 0 and keeps the old speed in fCurrentTimeScale until it closes. Each button shares its object
// with an Image, because the tests read its picture from there.
engine::Button* MakeButton(const std::string& name, GameObject* parent) {
    GameObject* obj = engine::CreateObject(name, parent);
    obj->AddComponent<engine::Image>();
    return obj->AddComponent<engine::Button>();
}

// Holds the scene for the status tests. Its pointers are borrowed from the engine's world, which
// is reset before and after each test.
class StatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        for (const char* path : {"Test/Pause", "Test/SpeedNormal", "Test/SpeedFast"}) {
            engine::Sprite s;
            s.width = s.height = 4;
            engine::Resources::RegisterSprite(path, s);
        }
        MakeUi();
        MakeLevel();
        MakeMusic();
        {
            // The scope closes only after the buttons, pictures and first status are set, so the
            // status component does not begin with empty fields.
            engine::BuildScope scope;
            GameObject* bar = engine::CreateObject("Bar");
            status = bar->AddComponent<TheGameStatus>();
            status->m_buStartGame = MakeButton("Start", bar);
            status->m_buFastSpeed = MakeButton("Fast", bar);
            status->m_buPause = MakeButton("Pause", bar);
            status->m_objTextPause = engine::CreateObject("TextPause", bar);
            status->m_objSpeedThree = engine::CreateObject("SpeedThree", bar);
            status->m_objSpeedThree->SetActive(false);
            status->m_spPause = "Test/Pause";
            status->m_spSpeedNormal = "Test/SpeedNormal";
            status->m_spSpeedFast = "Test/SpeedFast";
            status->CURRENT_STATUS = GAME_STATUS::WaittingUser;
        }
        Run(0.02f); // Start wires the buttons
    }
    void TearDown() override { ResetGlobals(); }

    void MakeUi() { ui = test_support::MakePopupManager(); }

    // A level whose first wave is done, so starting the battle loads wave 2.
    void MakeLevel() {
        level = engine::CreateObject("Level")->AddComponent<ThePrefabLevel>();
        // Wave 1 counts as finished because its single unit wave is marked completed; wave 2 holds
        // a default one.
        UnitWave done;
        done.isCompleted = true;
        level->LIST_WAVE.emplace_back(1, 1);
        level->LIST_WAVE.back().LIST_UNIT_WAVE.push_back(done);
        level->LIST_WAVE.emplace_back(2, 1);
        level->LIST_WAVE.back().LIST_UNIT_WAVE.emplace_back();
    }

    // The music player, disabled so that it reads no stored setting; its source plays a loop.
    void MakeMusic() {
        // The clip has a length but no sound data. Because it loops, it cannot end by itself, so a
        // silent source later means that something stopped it.
        engine::AudioClip clip;
        clip.length = 10.f;
        const engine::AudioClip* track = engine::Resources::RegisterAudioClip("Test/Track", clip);
        engine::BuildScope scope;
        GameObject* obj = engine::CreateObject("Music");
        music = obj->AddComponent<engine::AudioSource>();
        music->clip = track;
        music->loop = true;
        obj->AddComponent<MusicManager>()->enabled(false);
    }

    void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }
    // A failed ASSERT returns from this helper only, and the test goes on after it.
    void Click(engine::Button* b) { ASSERT_TRUE(b->Click()); }
    bool Visible(SCREEN s) const { return ui->GetPoup(s)->activeSelf(); }
    // A missing picture is reported as an empty string, which the speed test uses to tell that a
    // click changed nothing.
    std::string SpeedSprite() const {
        const engine::Sprite* s = status->m_buFastSpeed->GetComponent<engine::Image>()->sprite;
        return s ? s->name : "";
    }
    void StartBattle() {
        Click(status->m_buStartGame);
        ASSERT_EQ(status->CURRENT_STATUS, GAME_STATUS::Playing);
    }

    TheUIManager* ui = nullptr;
    TheGameStatus* status = nullptr;
    ThePrefabLevel* level = nullptr;
    engine::AudioSource* music = nullptr;
};

TEST_F(StatusTest, StartButtonPlaysAtNormalSpeedLoadsTheWaveAndGoesAway) {
    ASSERT_EQ(TheGameStatus::Instance, status);
    // A speed other than 1, so the test can see that starting the battle sets the speed instead of
    // leaving it.
    engine::Time::timeScale(0.5f);
    StartBattle();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    // The current wave was 1, and its completed state lets the start move on to 2.
    EXPECT_EQ(level->m_iCurrentWave, 2);
    EXPECT_EQ(status->m_buStartGame->GetComponent<engine::Image>()->sprite->name, "Test/Pause");
    EXPECT_FALSE(status->m_objTextPause->activeSelf());
    EXPECT_FALSE(status->m_buStartGame->gameObject().activeSelf());
    EXPECT_EQ(SpeedSprite(), "Test/SpeedNormal"); // the time-scale change was announced
}

TEST_F(StatusTest, FastSpeedTogglesOnlyWhilePlaying) {
    struct Case {
        GAME_STATUS status;
        float before, after;
        const char* sprite;
        bool third = false; // the setting that lets the button reach 3x
    };
    // Without the setting the speed goes 1, 2, 1; with it the speed goes 1, 2, 3, 1. A value
    // outside the cycle, such as 0.5, goes to 1. In the statuses other than Playing, speed and
    // picture stay as they were.
    const Case cases[] = {
        {GAME_STATUS::Playing, 1.f, 2.f, "Test/SpeedFast"},
        {GAME_STATUS::Playing, 2.f, 1.f, "Test/SpeedNormal"},
        {GAME_STATUS::Playing, 0.5f, 1.f, "Test/SpeedNormal"},
        {GAME_STATUS::Playing, 1.f, 2.f, "Test/SpeedFast", true},
        {GAME_STATUS::Playing, 2.f, 3.f, "Test/SpeedFast", true},
        {GAME_STATUS::Playing, 3.f, 1.f, "Test/SpeedNormal", true},
        {GAME_STATUS::Playing, 3.f, 1.f, "Test/SpeedNormal"}, // the setting was turned off at 3x
        {GAME_STATUS::WaittingUser, 1.f, 1.f, ""},
        {GAME_STATUS::Winning, 1.f, 1.f, ""},
        {GAME_STATUS::gameover, 2.f, 2.f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TheEnumManager::Name(c.status) << " at " << c.before << " third "
                                        << c.third);
        // The setting is shared by the whole class and not held by one object, so every case sets
        // it and the test turns it off at the end.
        TheGameStatus::ThirdSpeedOffered(c.third);
        status->CURRENT_STATUS = c.status;
        engine::Time::timeScale(c.before);
        // Cleared after the time scale is set, because that change can itself update the picture;
        // what is read later then comes from the click.
        status->m_buFastSpeed->GetComponent<engine::Image>()->sprite = nullptr;
        // The click succeeds in every status, so it is the handler that ignores it outside
        // Playing.
        Click(status->m_buFastSpeed);
        EXPECT_EQ(engine::Time::timeScale(), c.after);
        EXPECT_EQ(SpeedSprite(), c.sprite);
        EXPECT_EQ(status->CURRENT_STATUS, c.status);
        // The extra marker belongs to 3x alone and must go out when the speed returns to 1.
        EXPECT_EQ(status->m_objSpeedThree->activeSelf(), c.after == 3.f && c.status == GAME_STATUS::Playing);
    }
    TheGameStatus::ThirdSpeedOffered(false);
}

TEST_F(StatusTest, PauseAtDoubleSpeedResumesAtDoubleSpeedWithTheFastPicture) {
    StartBattle();
    Click(status->m_buFastSpeed);
    Click(status->m_buPause);
    EXPECT_TRUE(Visible(SCREEN::pause));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    // The speed to come back to is kept here while the real time scale is 0.
    EXPECT_EQ(status->fCurrentTimeScale, 2.f);
    // Pausing is seen in the time scale, not in the status, which stays Playing.
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Playing);
    EXPECT_EQ(SpeedSprite(), "Test/SpeedFast"); // 0 leaves the picture alone
    ui->HidePopup(SCREEN::pause);
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
    EXPECT_EQ(SpeedSprite(), "Test/SpeedFast");
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Playing);
}

TEST_F(StatusTest, SecondPopupKeepsTheFirstSavedSpeedAndOnlyTheLastHideResumes) {
    StartBattle();
    Click(status->m_buFastSpeed);
    ui->ShowPopup(SCREEN::pause);
    // Time already stands at 0 when this popup opens. Saving the speed again would store 0, and
    // the battle would stay frozen after both popups close.
    ui->ShowPopup(SCREEN::tutorial);
    EXPECT_EQ(status->fCurrentTimeScale, 2.f);
    ui->HidePopup(SCREEN::tutorial);
    // The pause popup is still open, so closing the one above it must not start time.
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    ui->HidePopup(SCREEN::pause);
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
}

TEST_F(StatusTest, SuccessNoticeDoesNotHoldTheBattle) {
    StartBattle();
    ui->ShowPopup(SCREEN::success);
    ui->ShowPopup(SCREEN::pause);
    ui->HidePopup(SCREEN::pause);
    // The notice is still on screen while time runs, so it is not counted among the popups that
    // hold the battle.
    EXPECT_TRUE(Visible(SCREEN::success));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(StatusTest, ClosingAPopupBeforeTheStartPlaysButKeepsTheStartButton) {
    ui->ShowPopup(SCREEN::tutorial);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    ui->HidePopup(SCREEN::tutorial);
    // Closing the popup moves the status from WaittingUser to Playing, yet the wave stays at 1:
    // loading the next wave is left to the start button.
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Playing);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(status->m_buStartGame->gameObject().activeSelf());
    EXPECT_EQ(level->m_iCurrentWave, 1);
}

TEST_F(StatusTest, HideResumesAtTheWholePartOfTheSavedSpeed) {
    StartBattle();
    engine::Time::timeScale(1.5f);
    ui->ShowPopup(SCREEN::setting);
    // The saved value keeps its fraction; it is dropped on resuming, so 1.5 comes back as 1.
    EXPECT_EQ(status->fCurrentTimeScale, 1.5f);
    ui->HidePopup(SCREEN::setting);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(StatusTest, VictoryPopupOpensAfterOneRealSecondEvenAtDoubleSpeedAndTimeRunsOn) {
    StartBattle();
    Click(status->m_buFastSpeed);
    music->Play();
    ASSERT_TRUE(music->isPlaying());
    // The music stops within this call, while the popup waits.
    status->SetGameStatus(GAME_STATUS::Winning);
    EXPECT_FALSE(music->isPlaying());
    // At double speed a delay in game time would end after 0.5 real seconds, so a popup still
    // hidden at 0.95 shows that the wait ignores the time scale. The next run brings the total to
    // 1.05.
    Run(0.95f);
    EXPECT_FALSE(Visible(SCREEN::win));
    Run(0.1f);
    EXPECT_TRUE(Visible(SCREEN::win));
    // Unlike the pause popup, the victory popup leaves the battle's speed alone.
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Winning);
}

TEST_F(StatusTest, DefeatPopupOpensAtOnceAndTimeRunsOn) {
    StartBattle();
    music->Play();
    status->SetGameStatus(GAME_STATUS::gameover);
    EXPECT_FALSE(music->isPlaying());
    // No frame is run in between, so the popup must open inside SetGameStatus itself, without the
    // delay that a victory has.
    EXPECT_TRUE(Visible(SCREEN::gameover));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::gameover);
}

TEST_F(StatusTest, OtherStatusesOnlyChangeTheValue) {
    StartBattle();
    music->Play();
    status->SetGameStatus(GAME_STATUS::WaittingUser);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::WaittingUser);
    // The music plays on and no popup opens, so stopping the sound belongs to the two results and
    // not to every change of status.
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(ui->PopUpIsShowing());
}

} // namespace
