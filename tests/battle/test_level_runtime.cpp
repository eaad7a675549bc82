// The level runtime: starting values, kill rewards, hearts, the next wave, victory and defeat.
#include <gtest/gtest.h>

#include <set>

#include <functional>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "game/battle/TheSkillManager.h"
#include "game/progression/TheDataManager.h"
#include "test_enemy_fixture.h"

namespace enemy_test {
namespace {

// Drives a level through whole battles in small steps and checks the coins, hearts, wave number
// and status it ends up with. A test first prepares whatever the level reads, such as
// configuration or a supports bar, then spawns the level from a plan, loads a wave and steps
// frames. Enemies leave by a deadly hit or by being set to completed, and the level answers
// through its event handlers, at times by loading a wave or ending the battle within the same
// call. The level, registry, status and texts are shared through the base fixture, so expectations
// depend on the order of these steps.
class LevelRuntimeTest : public EnemySideTest {
protected:
    void TearDown() override {
        // Clears the static pointer only if it still names the bar made by CoinSupport, before the
        // base fixture takes its turn; otherwise a later test could read a bar that belongs to
        // this one.
        if (TheSkillManager::Instance == skills) TheSkillManager::Instance = nullptr;
        EnemySideTest::TearDown();
    }

    // Steps frames until `done` holds; false when `maxSeconds` passed first.
    static bool AdvanceUntil(const std::function<bool()>& done, float maxSeconds) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no frame and one met on the final frame still counts.
        for (float t = 0.f; t < maxSeconds; t += 1.f / 60.f) {
            if (done()) return true;
            engine::Runtime::Current().Step(1.f / 60.f);
        }
        return done();
    }

    // Each group of wave `w` (from 1) sends `n` enemies.
    void SetGroupSize(int32_t w, int32_t n) {
        // Needs the waves to exist already, so call it after SpawnLevel, and before LoadWave if
        // the first enemies are to follow the new size. Wave 1 is index 0.
        for (UnitWave& g : level->LIST_WAVE[static_cast<size_t>(w - 1)].LIST_UNIT_WAVE) g._iNumber = n;
    }

    // A supports bar whose coin element is cooling down for `countTime` seconds; it never starts.
    void CoinSupport(float countTime) {
        engine::BuildScope scope;
        skills = engine::CreateObject("Skills")->AddComponent<TheSkillManager>();
        skills->enabled(false);
        TheSkillManager::SupportElement coin;
        coin.eSupport = TheEnumManager::SUPPORT::coinX5;
        coin.fTimDelay = 10.f;
        coin.fCountTime = countTime;
        skills->LIST_SUPPORT_UI.push_back(coin);
        // Set by hand here, and taken back in TearDown.
        TheSkillManager::Instance = skills;
    }

    // Records the registry's count when each enemy has left, after the level has reacted.
    struct DepartureProbe {
        TheEnemyManager* registry = nullptr;
        std::vector<int32_t> counts;
        void Destroyed(TheEnemy*) { counts.push_back(registry->iTotalEnemy); }
    };

    TheSkillManager* skills = nullptr;
};

TEST_F(LevelRuntimeTest, StartingCoinsHeartsAndTexts) {
    struct Case {
        int32_t maxWave, coin;
        const char* waveText;
    };
    for (Case c : {Case{8, 110, "1 / 8"}, Case{15, 150, "1 / 15"}}) {
        // GoogleTest has already run SetUp before the body and runs TearDown once more after it,
        // so the fixture must bear both being repeated. The pair in the loop gives each case a
        // fresh level.
        SetUp();
        SpawnLevel(OneRoadLevel({ENEMY_ID::Soldier}, c.maxWave));
        EXPECT_EQ(level->COIN(), c.coin);
        EXPECT_EQ(gameplay->m_txtCurrentCoin->text(), std::to_string(c.coin));
        EXPECT_EQ(level->CURRENT_HEART(), 15);
        EXPECT_EQ(gameplay->m_txtCurrentHeart->text(), "15");
        // Before any wave is loaded the text has spaces around the slash; after LoadWave the other
        // tests expect the tight form, such as "1/2".
        EXPECT_EQ(gameplay->m_txtWave->text(), c.waveText);
        EXPECT_EQ(level->CURRENT_WAVE(), 1);
        TearDown();
    }
}

TEST_F(LevelRuntimeTest, StartingCoinsFollowTheDataRootConfiguration) {
    {
        engine::BuildScope scope;
        auto* data = engine::CreateObject("Data")->AddComponent<TheDataManager>();
        data->enabled(false);
        // Must be set before SpawnLevel, as the level takes its starting values from here: 8 waves
        // at 20 coins make the 160 expected below.
        data->GAME_CONFIG.COIN_PER_WAVE = 20;
        data->GAME_CONFIG.ORIGINAL_HEART = 7;
    }
    SpawnLevel(OneRoadLevel({ENEMY_ID::Soldier}, 8));
    EXPECT_EQ(level->COIN(), 160);
    EXPECT_EQ(level->CURRENT_HEART(), 7);
}

TEST_F(LevelRuntimeTest, BackgroundComesFromTheFirstTwoDraws) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SetUp();
        engine::Random::InitState(seed);
        const int32_t land = engine::Random::Range(1, 6);
        const bool skyHidden = engine::Random::Range(0, 10) > 5;
        // Seeding again rewinds the generator, so the level draws the same two numbers as the
        // prediction above. This holds only while spawning draws the land first and the sky
        // second, with no other draw ahead of them.
        engine::Random::InitState(seed);
        SpawnLevel(OneRoadLevel({ENEMY_ID::Soldier}));
        const auto* sprite = engine::FindObject("Land")->GetComponent<engine::SpriteRenderer>()->sprite;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, "BG/Land_" + std::to_string(land));
        EXPECT_EQ(engine::FindObject("Sky", true)->activeSelf(), !skyHidden) << seed;
        TearDown();
    }
}

TEST_F(LevelRuntimeTest, EnemyTypesFollowTheFixedFlagOrder) {
    // The plan lists the types out of order on purpose: the result must not depend on it, and each
    // enabled type gets one pool.
    SpawnLevel(OneRoadLevel({ENEMY_ID::Tank_5, ENEMY_ID::Car_2, ENEMY_ID::Soldier, ENEMY_ID::AirPlane_3}));
    EXPECT_EQ(level->LIST_ENEMY_CONFIG,
              (std::vector<ENEMY_ID>{ENEMY_ID::Soldier, ENEMY_ID::AirPlane_3, ENEMY_ID::Car_2, ENEMY_ID::Tank_5}));
    EXPECT_EQ(registry->ENEMY_POOL.LIST_POOL.size(), 4u);
}

TEST_F(LevelRuntimeTest, HeartsNeverGoBelowZero) {
    SpawnLevel(OneRoadLevel({ENEMY_ID::Soldier}));
    // With an argument this sets the hearts, it does not add: added to the starting 15, -4 would
    // leave 11 instead of 0.
    level->CURRENT_HEART(-4);
    EXPECT_EQ(level->CURRENT_HEART(), 0);
    EXPECT_EQ(gameplay->m_txtCurrentHeart->text(), "0");
    level->COIN(-5); // coins are stored as given
    EXPECT_EQ(level->COIN(), -5);
}

TEST_F(LevelRuntimeTest, KillPaysItsCoinsFiveFoldWhileTheCoinSupportRuns) {
    struct Case {
        float coinCountTime; // < 0: no supports bar
        int32_t paid;
    };
    // A kill pays 3 coins with no bar and also with 0.1 s left on the cooldown; with 5 s left it
    // pays 3 x 5 = 15.
    for (Case c : {Case{-1.f, 3}, Case{0.1f, 3}, Case{5.f, 15}}) {
        SetUp();
        if (c.coinCountTime >= 0.f) CoinSupport(c.coinCountTime);
        SpawnLevel(OneRoadLevel({ENEMY_ID::Tank_1}));
        // The kill below empties the field, and outside play that leads to neither a new wave nor
        // a victory that could disturb the checks.
        status->CURRENT_STATUS = GAME_STATUS::WaittingUser;
        const int32_t before = level->COIN();
        Spawn(ENEMY_ID::Tank_1, Road("Road_1"))->HitButllet(1000);
        EXPECT_EQ(level->COIN() - before, c.paid) << c.coinCountTime;
        EXPECT_EQ(gameplay->m_txtCurrentCoin->text(), std::to_string(before + c.paid));
        EXPECT_EQ(level->m_iKilled, 1);
        TearDown();
    }
}

TEST_F(LevelRuntimeTest, RoadEndCountsAMissAndGroundEnemiesTakeHearts) {
    SpawnLevel(OneRoadLevel({ENEMY_ID::Tank_3, ENEMY_ID::AirPlane_2}));
    status->CURRENT_STATUS = GAME_STATUS::WaittingUser;
    Record(ENEMY_ID::Tank_3).iDamage = 4;
    // Setting the status stands in for walking the road. The tank's damage of 4 takes the hearts
    // from 15 to 11, while the aircraft below adds a miss and leaves them at 11.
    Spawn(ENEMY_ID::Tank_3, Road("Road_1"))->SetStatus(TheEnumManager::ENEMY_STATUS::completed);
    EXPECT_EQ(level->m_iMiss, 1);
    EXPECT_EQ(level->CURRENT_HEART(), 11);
    Spawn(ENEMY_ID::AirPlane_2, Road("Road_Air"))->SetStatus(TheEnumManager::ENEMY_STATUS::completed);
    EXPECT_EQ(level->m_iMiss, 2);
    EXPECT_EQ(level->CURRENT_HEART(), 11);
    // The field is empty with waves left, outside play: neither a wave nor a victory follows.
    EXPECT_EQ(registry->iTotalEnemy, 0);
    EXPECT_EQ(level->CURRENT_WAVE(), 1);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::WaittingUser);
}

TEST_F(LevelRuntimeTest, CarrierSoldiersAreCountedBeforeTheCarrierLeaves) {
    // So slow a carrier is still on the road after the 4.1 s below, and can be killed there rather
    // than counted as a miss.
    Record(ENEMY_ID::Car_1).fSpeedMove = 0.05f;
    SpawnLevel(OneRoadLevel({ENEMY_ID::Car_1}, 1));
    SetGroupSize(1, 1);
    level->LoadWave();
    Advance(4.1f);
    // The wave must have sent everything before the kill; an unfinished one would be loaded again
    // when the field empties, and no victory would come.
    ASSERT_TRUE(level->isCompleted());
    ASSERT_EQ(registry->iTotalEnemy, 1);
    TheEnemy* carrier = registry->LIST_ENEMY_ON_GAMEPLAY[0].Get();
    carrier->bContaintSoldier = true;
    const Vector2 at = carrier->POS();
    const int32_t roadIndex = carrier->m_iIndexRoad;

    DepartureProbe probe{registry, {}};
    // Subscribed after the level was spawned, so the probe hears of a departure behind the level's
    // own handler.
    TheEventManager::OnEnemyDestroy.Subscribe(&probe, &DepartureProbe::Destroyed);
    carrier->HitButllet(1000);
    // One departure, seen with a count of 2: the carrier is already off and both soldiers are on.
    // Were they added later, the count would touch 0 and the level could declare victory with
    // soldiers still to come.
    EXPECT_EQ(probe.counts, (std::vector<int32_t>{2}));
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Playing);
    ASSERT_EQ(registry->LIST_ENEMY_ON_GAMEPLAY.size(), 2u);
    for (auto& ref : registry->LIST_ENEMY_ON_GAMEPLAY) {
        TheEnemy* soldier = ref.Get();
        EXPECT_EQ(soldier->DATA->eEnemy, ENEMY_ID::Soldier);
        EXPECT_TRUE(soldier->ALIVE && soldier->gameObject().activeSelf());
        EXPECT_LE(Vector2::Distance(soldier->POS(), at), 0.4f + 1e-5f); // the disc of radius 0.4 around it
        EXPECT_EQ(soldier->m_iIndexRoad, roadIndex);
        EXPECT_EQ(soldier->m_Road.Get(), carrier->m_Road.Get());
    }
    // A killed enemy leaves the list at once, so index 0 is the first soldier here and the second
    // one below. Only the last death wins, with 3 kills in all.
    registry->LIST_ENEMY_ON_GAMEPLAY[0]->HitButllet(1000);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Playing);
    registry->LIST_ENEMY_ON_GAMEPLAY[0]->HitButllet(1000);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Winning);
    EXPECT_EQ(level->m_iKilled, 3);
    // The probe is a local object, so its subscription has to end before it goes out of scope.
    TheEventManager::OnEnemyDestroy.Unsubscribe(&probe, &DepartureProbe::Destroyed);
}

// Soldiers that left the field are dropped again by the next carrier instead of new copies
// piling up in the scene for every carrier of the battle.
TEST_F(LevelRuntimeTest, DroppedSoldiersThatLeftTheFieldAreDroppedAgain) {
    Record(ENEMY_ID::Car_1).fSpeedMove = 0.05f;
    SpawnLevel(OneRoadLevel({ENEMY_ID::Car_1}, 2));
    SetGroupSize(1, 1);
    SetGroupSize(2, 1);
    auto dropAndClear = [&] {
        Advance(4.1f);
        EXPECT_EQ(registry->iTotalEnemy, 1);
        TheEnemy* carrier = registry->LIST_ENEMY_ON_GAMEPLAY[0].Get();
        carrier->bContaintSoldier = true;
        carrier->HitButllet(1000);
        std::set<engine::GameObject*> soldiers;
        for (auto& ref : registry->LIST_ENEMY_ON_GAMEPLAY) soldiers.insert(&ref->gameObject());
        EXPECT_EQ(soldiers.size(), 2u);
        // Limited to two kills rather than run until the list is empty: the second death loads the
        // next wave, which sends its first carrier at once, and an open loop would kill that one
        // too.
        for (int i = 0; i < 2 && !registry->LIST_ENEMY_ON_GAMEPLAY.empty(); ++i) {
            TheEnemy* soldier = registry->LIST_ENEMY_ON_GAMEPLAY[0].Get();
            EXPECT_TRUE(soldier->ALIVE);
            soldier->HitButllet(1000);
        }
        Advance(3.f); // their death plays out and they leave the scene's active objects
        return soldiers;
    };
    level->LoadWave();
    const auto first = dropAndClear();
    ASSERT_EQ(level->CURRENT_WAVE(), 2);
    const auto second = dropAndClear();
    // The sets hold object addresses, so equality means the very same two soldiers came back, in
    // whichever order. The 6 kills are two rounds of a carrier and its two soldiers.
    EXPECT_EQ(first, second);
    EXPECT_EQ(level->m_iKilled, 6);
}

TEST_F(LevelRuntimeTest, LastHeartsLostLoadTheNextWaveAndThenEndTheBattle) {
    SpawnLevel(OneRoadLevel({ENEMY_ID::Soldier}, 2));
    SetGroupSize(1, 1);
    level->CURRENT_HEART(1);
    level->LoadWave();
    EXPECT_EQ(gameplay->m_txtWave->text(), "1/2");
    // Stops on the frame the soldier is missed. By then both reactions to that one arrival must
    // show: wave 2 is loaded and has sent its first soldier, and the loss of the last heart has
    // ended the battle.
    ASSERT_TRUE(AdvanceUntil([&] { return level->m_iMiss == 1; }, 8.f));
    EXPECT_EQ(level->CURRENT_WAVE(), 2);
    EXPECT_EQ(gameplay->m_txtWave->text(), "2/2");
    EXPECT_EQ(registry->iTotalEnemy, 1); // wave 2 started sending
    EXPECT_EQ(level->CURRENT_HEART(), 0);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::gameover);
}

TEST_F(LevelRuntimeTest, FieldEmptiedBeforeTheWaveEndsLoadsTheSameWaveAgain) {
    Record(ENEMY_ID::Tank_1).fSpeedMove = 0.05f;
    SpawnLevel(OneRoadLevel({ENEMY_ID::Tank_1}, 2));
    SetGroupSize(1, 3);
    level->LoadWave();
    ASSERT_EQ(registry->iTotalEnemy, 1);
    // Two of the three tanks are still to be sent, yet the field is empty, so the level loads wave
    // 1 afresh instead of moving to wave 2.
    registry->LIST_ENEMY_ON_GAMEPLAY[0]->HitButllet(1000);
    EXPECT_EQ(level->CURRENT_WAVE(), 1);
    EXPECT_EQ(gameplay->m_txtWave->text(), "1/2");
    EXPECT_EQ(registry->iTotalEnemy, 1); // a second run sent its first tank at once
    Advance(4.1f);
    // The second run's first tank plus one more from each run.
    EXPECT_EQ(registry->iTotalEnemy, 3); // both runs go on side by side
    Advance(8.f);
    EXPECT_TRUE(level->LIST_WAVE[0].isCompleted()); // the first run has finished
    // Two runs of 3 tanks send 6, less the one killed. The slow speed set above keeps the other 5
    // on the road.
    EXPECT_EQ(registry->iTotalEnemy, 5);
}

TEST_F(LevelRuntimeTest, StartPressedBeforeTheWavesExistStartsTheFirstWaveWhenTheyDo) {
    // Built by hand because the test needs the moment before the waves exist, whereas after
    // SpawnLevel the other tests use them straight away. The fixture's level pointer must
    // therefore be filled in below.
    const engine::Template* t = engine::Templates::Register("T_early_start", [](GameObject& root) {
        auto* lvl = root.AddComponent<ThePrefabLevel>();
        lvl->MAX_WAVE = 3;
        lvl->m_bSoldier = true;
        GameObject* road = engine::CreateObject("Road_1", &root);
        road->AddComponent<isRoad>();
        for (Vector2 p : {Vector2{0.f, 0.f}, Vector2{5.f, 0.f}})
            engine::CreateObject("P", road)->transform().position({p, 0.f});
    });
    engine::Instantiate(*t);
    level = ThePrefabLevel::Instance;
    Advance(0.1f);
    ASSERT_TRUE(level->LIST_WAVE.empty());
    level->LoadWave(); // the start button, 0.1 s into the battle
    EXPECT_EQ(registry->iTotalEnemy, 0);
    Advance(0.3f);
    // The early press must be remembered: no second LoadWave is made, yet the first wave has sent
    // an enemy once the waves are there.
    ASSERT_EQ(level->LIST_WAVE.size(), 3u);
    EXPECT_EQ(level->CURRENT_WAVE(), 1);
    EXPECT_EQ(registry->iTotalEnemy, 1);
}

TEST_F(LevelRuntimeTest, DebugModeSkipsTheFirstWaves) {
    {
        engine::BuildScope scope;
        auto* data = engine::CreateObject("Data")->AddComponent<TheDataManager>();
        data->enabled(false);
        data->eMode = TheDataManager::MODE::debug;
    }
    LevelPlan plan = OneRoadLevel({ENEMY_ID::Soldier}, 5);
    plan.debugSkip = 3;
    SpawnLevel(plan);
    level->LoadWave();
    // Skipping 3 waves starts at number 4. Indices run one lower, so LIST_WAVE[2] is the last wave
    // skipped and LIST_WAVE[3] the one now running.
    EXPECT_EQ(level->CURRENT_WAVE(), 4);
    EXPECT_EQ(gameplay->m_txtWave->text(), "4/5");
    EXPECT_TRUE(level->LIST_WAVE[2].isCompleted());
    EXPECT_FALSE(level->LIST_WAVE[3].isCompleted());
}

TEST_F(LevelRuntimeTest, ReleaseModeIgnoresTheDebugSkip) {
    LevelPlan plan = OneRoadLevel({ENEMY_ID::Soldier}, 5);
    // The same plan as in the debug test, but with no debug mode set, so the skip has no effect.
    plan.debugSkip = 3;
    SpawnLevel(plan);
    level->LoadWave();
    EXPECT_EQ(level->CURRENT_WAVE(), 1);
}

TEST_F(LevelRuntimeTest, InstanceLivesWhileTheLevelIsEnabled) {
    SpawnLevel(OneRoadLevel({ENEMY_ID::Soldier}));
    ASSERT_EQ(ThePrefabLevel::Instance, level);
    // Deactivating the object must both clear the static pointer and detach the level's handlers.
    // The object itself lives on, so its kill count can still be read, and the kill below must
    // leave it unchanged.
    level->gameObject().SetActive(false);
    EXPECT_EQ(ThePrefabLevel::Instance, nullptr);
    const int32_t before = level->m_iKilled;
    Standing(ENEMY_ID::Soldier, {0.f, 0.f})->HitButllet(1000);
    EXPECT_EQ(level->m_iKilled, before); // its handlers went with it
}

} // namespace
} // namespace enemy_test
