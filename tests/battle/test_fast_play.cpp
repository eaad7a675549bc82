// The third speed plays the battle in the steps of normal speed, so it ends as at 1x.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Button.h"
#include "engine/KeyValueStore.h"
#include "game/battle/BattleDigest.h"
#include "game/battle/TheGameStatus.h"
#include "tests/battle/test_battle_scene_fixture.h"
#include "tools/PlayerActions.h"

namespace battle_scene_test {
namespace {

using SUPPORT = TheEnumManager::SUPPORT;

struct Outcome {
    GAME_STATUS status;
    int32_t hearts, killed, missed, coins, waves;
    double seconds; // battle time from the start to the end
    uint64_t hashAtOneMinute, hashAtEnd;
};

class FastPlay : public BattleSceneTest {
protected:
    // The second level with two soldiers built before the start and every support fired during
    // play, in a game of its own, played to its end at `speed`.
    Outcome Play(float speed) {
        // A fresh game: the play does not start where an earlier one left the clock.
        TearDown();
        SetUp();
        engine::Random::InitState(11);
        EnterBattle(1, 2);
        Run(0.5f);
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
        // Three steps of normal speed a turn: one frame at 3x, three at 1x, so both are looked
        // at after the same steps.
        const int32_t frames = speed == 3.f ? 1 : 3;
        for (int32_t steps = 0; status.CURRENT_STATUS == GAME_STATUS::Playing && steps < 60 * 900; steps += 3) {
            // The supports' routines wait in real time as well as in play time.
            if (steps == 60 * 15) {
                for (SUPPORT s : {SUPPORT::level_up, SUPPORT::freeze}) EXPECT_TRUE(player::UseSupport(s));
            }
            if (steps == 60 * 30) {
                for (SUPPORT s : {SUPPORT::home_defense, SUPPORT::coinX5}) EXPECT_TRUE(player::UseSupport(s));
            }
            for (int32_t f = 0; f < frames; ++f) Frame();
            if (steps + 3 == 60 * 60) out.hashAtOneMinute = FinalStateHash();
        }
        out.status = status.CURRENT_STATUS;
        out.seconds = rt.time - start;
        const ThePrefabLevel& level = *ThePrefabLevel::Instance;
        out.hearts = level.CURRENT_HEART();
        out.killed = level.m_iKilled;
        out.missed = level.m_iMiss;
        out.coins = level.COIN();
        out.waves = level.CURRENT_WAVE();
        out.hashAtEnd = FinalStateHash();
        TheGameStatus::ThirdSpeedOffered(false);
        return out;
    }
};

TEST_F(FastPlay, ThirdSpeedPlaysTheBattleAsNormalSpeedDoes) {
    const Outcome normal = Play(1.f);
    const Outcome third = Play(3.f);
    ASSERT_NE(normal.status, GAME_STATUS::Playing) << "the battle did not end";
    ASSERT_NE(normal.hashAtOneMinute, 0u) << "the battle ended before a minute";
    EXPECT_EQ(third.status, normal.status);
    EXPECT_EQ(third.hearts, normal.hearts);
    EXPECT_EQ(third.killed, normal.killed);
    EXPECT_EQ(third.missed, normal.missed);
    EXPECT_EQ(third.coins, normal.coins);
    EXPECT_EQ(third.waves, normal.waves);
    EXPECT_EQ(third.seconds, normal.seconds);
    // Every enemy's and defender's place, level and hit points alike.
    EXPECT_EQ(third.hashAtOneMinute, normal.hashAtOneMinute);
    EXPECT_EQ(third.hashAtEnd, normal.hashAtEnd);
}

} // namespace
} // namespace battle_scene_test
