// The data root and the player profile over the persistent store.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Runtime.h"
#include "engine/World.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/scenes/GameBoot.h"

namespace {

// Counts board posts for a test. Subscribe takes its address and Board, so the counter has to
// outlive the matching Unsubscribe.
struct BoardCounter {
    int posts = 0;
    void Board() { ++posts; }
};

// Global state is reset and the store closed both before and after each test, so gems, stocks or
// dates stored by one test can't be read by the next.
class DataRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        engine::KeyValueStore::Instance().Close(); // an empty in-memory store
    }
    void TearDown() override {
        ResetGlobals();
        engine::KeyValueStore::Instance().Close();
    }
    static TheDataManager* StartDataRoot() {
        auto* dm = engine::CreateObject("TheDataManager")->AddComponent<TheDataManager>();
        // The new component gets one frame of 1/60 s before a caller reads its profile.
        engine::Runtime::Current().Step(1.f / 60.f);
        return dm;
    }
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
};

TEST_F(DataRootTest, FreshInstallGetsTheFirstRunDefaults) {
    TheDataManager* dm = StartDataRoot();
    ThePlayerData& p = dm->THE_PLAYER;
    EXPECT_EQ(p.iGem(), 180);
    for (auto s : {TheEnumManager::SUPPORT::level_up, TheEnumManager::SUPPORT::freeze, TheEnumManager::SUPPORT::coinX5,
                   TheEnumManager::SUPPORT::home_defense})
        EXPECT_EQ(p.GetCurrentSupportValue(s), 2);
    EXPECT_EQ(Store().GetInt("FirstTime"), 1);
    EXPECT_FALSE(dm->FIRST_TIME_TO_PLAY());
    EXPECT_EQ(p.eDifficuft, TheEnumManager::DIFFICUFT::Easy);
    EXPECT_EQ(dm->Time_GetYear() + dm->Time_GetMonth() + dm->Time_GetDay(), 0);
}

TEST_F(DataRootTest, SecondStartChangesNothingEvenWithGemsSpent) {
    // Zero gems is the telling value: a start that took an empty purse for a fresh install would
    // hand out the 180 gems again.
    StartDataRoot()->THE_PLAYER.iGem(0);
    // Only the runtime is reset. The store stays open, so the second data root finds the keys of
    // the first, as a relaunched game would.
    engine::Runtime::Reset();
    TheDataManager* again = StartDataRoot();
    EXPECT_EQ(again->THE_PLAYER.iGem(), 0);
    EXPECT_EQ(again->THE_PLAYER.iSupport_Freeze(), 2);
}

TEST_F(DataRootTest, StocksAndGemsClampAtZeroAndOnlyGemsPostTheBoardEvent) {
    ThePlayerData p;
    BoardCounter counter;
    TheEventManager::OnUpdateBoard.Subscribe(&counter, &BoardCounter::Board);
    p.iSupport_CoinX5(-3);
    p.iSupport_HomeDefense(5);
    // Checked before the gem change, so that a post by either stock setter can't hide in the final
    // count of 1.
    EXPECT_EQ(counter.posts, 0);
    p.iGem(-3);
    TheEventManager::OnUpdateBoard.Unsubscribe(&counter, &BoardCounter::Board);
    EXPECT_EQ(counter.posts, 1);
    EXPECT_EQ(Store().GetInt("SkillExplosion"), 0);
    EXPECT_EQ(Store().GetInt("SkillDefense"), 5);
    EXPECT_EQ(Store().GetInt("GemUser"), 0);
    // An id that matches no support answers -1, which can't be confused with a stock because
    // stocks stop at 0.
    EXPECT_EQ(p.GetCurrentSupportValue(static_cast<TheEnumManager::SUPPORT>(4)), -1);
    EXPECT_EQ(p.GetCurrentSupportValue(static_cast<TheEnumManager::SUPPORT>(-1)), -1);
}

TEST_F(DataRootTest, GemsReadAndAddWithinZeroAndTheMaximumWithoutOverflow) {
    constexpr int32_t kMax = ThePlayerData::kMaxGems;
    struct Case {
        int32_t stored, added, read, after;
    };
    // A stored value is bounded before the addition, not only after it: -2147483633 reads as 0,
    // and adding 36 gives 36. Bounding just the sum, -2147483597, would give 0. At the other end
    // INT32_MAX reads as kMax, and adding 36 stays there instead of wrapping to a negative number.
    const Case cases[] = {
        {234, 36, 234, 270},
        {INT32_MAX, 36, kMax, kMax},
        {kMax - 10, 36, kMax - 10, kMax},
        {kMax, INT32_MAX, kMax, kMax},
        {0, INT32_MAX, 0, kMax},
        {-2147483633, 36, 0, 36},
        {INT32_MIN, 0, 0, 0},
        {50, -80, 50, 0},
    };
    ThePlayerData p;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.added));
        // Written straight to the store, past the setter and its bounds, so the getter has to
        // bound whatever it finds.
        Store().SetInt("GemUser", c.stored);
        EXPECT_EQ(p.iGem(), c.read);
        p.AddGems(c.added);
        EXPECT_EQ(p.iGem(), c.after);
        EXPECT_EQ(Store().GetInt("GemUser"), c.after);
    }
    p.iGem(INT32_MAX);
    EXPECT_EQ(Store().GetInt("GemUser"), kMax);
}

TEST_F(DataRootTest, SecondDataRootInALaterSceneLeavesTheFirstInPlace) {
    TheDataManager* first = StartDataRoot();
    // Level 7 marks the first root's profile; a profile replaced by the second root's would lose
    // it.
    first->THE_PLAYER.iCurrentLevel = 7;
    engine::GameObject* dup = engine::CreateObject("TheDataManager");
    dup->AddComponent<TheDataManager>();
    engine::Runtime::Current().Step(1.f / 60.f);
    EXPECT_EQ(TheDataManager::Instance, first);
    EXPECT_EQ(first->THE_PLAYER.iCurrentLevel, 7);
    // Both objects carry the same name, so the lookup has to return the first one even after the
    // second was added.
    EXPECT_EQ(engine::FindObject("TheDataManager"), &first->gameObject());
}

TEST_F(DataRootTest, TimeScalePropertyAnnouncesEveryChange) {
    TheDataManager* dm = StartDataRoot();
    struct Counter {
        int n = 0;
        void On() { ++n; }
    } c;
    TheEventManager::OnChangeTimeScale.Subscribe(&c, &Counter::On);
    dm->TIME_SCALE(2.f);
    // Zero, the paused scale, has to be announced like other values.
    dm->TIME_SCALE(0.f);
    TheEventManager::OnChangeTimeScale.Unsubscribe(&c, &Counter::On);
    EXPECT_EQ(c.n, 2);
    EXPECT_EQ(dm->TIME_SCALE(), 0.f);
}

TEST_F(DataRootTest, FullResetDeletesEveryKeyIncludingAudioAndGiftDate) {
    TheDataManager* dm = StartDataRoot();
    // This key is written directly, not through the data root, so the reset has to clear the store
    // as a whole and not just the profile's own keys.
    Store().SetString("Music", "off");
    dm->Time_SaveYear(2026);
    Store().Save();
    dm->ResetMyGame();
    EXPECT_TRUE(Store().Entries().empty());
    EXPECT_TRUE(dm->FIRST_TIME_TO_PLAY());
}

TEST_F(DataRootTest, SecondCharacterManagerDestroysItselfAndTheFirstKeepsServing) {
    auto* first = engine::CreateObject("Chars")->AddComponent<TheCharacterManager>();
    // Tank_3 is listed in the first manager only. Finding it through Instance later shows that the
    // duplicate replaced neither the pointer nor the list.
    first->LIST_ENEMY.emplace_back();
    first->LIST_ENEMY.back().eEnemy = TheEnumManager::ENEMY_ID::Tank_3;
    engine::GameObject* dup = engine::CreateObject("Chars2");
    dup->AddComponent<TheCharacterManager>();
    // The duplicate is looked up only after a frame has run, which leaves time for its destruction
    // to take effect.
    engine::Runtime::Current().Step(1.f / 60.f);
    EXPECT_EQ(TheCharacterManager::Instance, first);
    EXPECT_EQ(engine::FindObject("Chars2"), nullptr);
    EXPECT_NE(TheCharacterManager::Instance->GetEnemyData(TheEnumManager::ENEMY_ID::Tank_3), nullptr);
    EXPECT_EQ(TheCharacterManager::Instance->GetEnemyData(TheEnumManager::ENEMY_ID::Tank_4), nullptr);
}

} // namespace
