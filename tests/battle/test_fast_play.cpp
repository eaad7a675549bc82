// The third speed plays the battle in the steps of normal speed, so it ends as at 1x.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Button.h"
#include "engine/KeyValueStore.h"
#include "game/battle/TheGameStatus.h"
#include "tests/battle/test_battle_scene_fixture.h"
#include "tools/PlayerActions.h"

namespace battle_scene_test {
namespace {

struct Outcome {
    GAME_STATUS status;
    int32_t hearts, killed, missed, coins, waves;
    double seconds; // battle time from the start to the end
    std::vector<engine::Vector2> enemiesAtOneMinute;
};

class FastPlay : public BattleSceneTest {
protected:
    // The second level with two soldiers built before the start, played to its end at `speed`.
    Outcome Play(float speed) {
        engine::Random::InitState(11);
        EnterBattle(1, 2);
        Run(0.5f);
        for (auto popup : {TheUIManager::SCREEN::win, TheUIManager::SCREEN::gameover}) // left by the battle before
            if (TheUIManager::Instance->GetPoup(popup)->activeSelf()) TheUIManager::Instance->HidePopup(popup);
        EXPECT_FALSE(player::PopupShowing());
        for (int32_t i = 0; i < 2; ++i) {
            const std::vector<player::Spot> spots = player::FreeSpots();
            EXPECT_FALSE(spots.empty());
            if (spots.empty()) break;
            EXPECT_TRUE(player::Build(spots.front(), TheEnumManager::DEFENDER::soldier_normal));
            Frame();
        }
        EXPECT_TRUE(player::PressStart());
        TheGameStatus::ThirdSpeedOffered(speed == 3.f);
        for (int32_t i = 0; i < 3 && engine::Time::timeScale() != speed; ++i)
            EXPECT_TRUE(player::Click("m_buFastSpeed"));
        EXPECT_EQ(engine::Time::timeScale(), speed);
        engine::Runtime& rt = engine::Runtime::Current();
        const double start = rt.time;
        Outcome out{};
        TheGameStatus& status = *TheGameStatus::Instance;
        for (int32_t frame = 0; status.CURRENT_STATUS == GAME_STATUS::Playing && frame < 60 * 900; ++frame) {
            Frame();
            // Each frame at 3x is three steps of 1x; a minute is 3600 steps.
            if ((frame + 1) * static_cast<int32_t>(speed) == 3600)
                for (const player::Enemy& e : player::Enemies()) out.enemiesAtOneMinute.push_back(e.pos);
        }
        out.status = status.CURRENT_STATUS;
        out.seconds = rt.time - start;
        const ThePrefabLevel& level = *ThePrefabLevel::Instance;
        out.hearts = level.CURRENT_HEART();
        out.killed = level.m_iKilled;
        out.missed = level.m_iMiss;
        out.coins = level.COIN();
        out.waves = level.CURRENT_WAVE();
        TheGameStatus::ThirdSpeedOffered(false);
        Run(1.5f); // the result popup opens after a real second
        return out;
    }
};

TEST_F(FastPlay, ThirdSpeedEndsTheBattleAsNormalSpeedDoes) {
    const Outcome normal = Play(1.f);
    const Outcome third = Play(3.f);
    ASSERT_NE(normal.status, GAME_STATUS::Playing) << "the battle did not end";
    ASSERT_FALSE(normal.enemiesAtOneMinute.empty());
    EXPECT_EQ(third.status, normal.status);
    EXPECT_EQ(third.hearts, normal.hearts);
    EXPECT_EQ(third.killed, normal.killed);
    EXPECT_EQ(third.missed, normal.missed);
    EXPECT_EQ(third.coins, normal.coins);
    EXPECT_EQ(third.waves, normal.waves);
    EXPECT_EQ(third.seconds, normal.seconds);
    EXPECT_EQ(third.enemiesAtOneMinute.size(), normal.enemiesAtOneMinute.size());
}

} // namespace
} // namespace battle_scene_test
