// The enemy side's arithmetic, the enemy unit, the registry and the home.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Collider2D.h"
#include "engine/SpriteAnimation.h"
#include "game/audio_effects/TheSoundManager.h"
#include "test_enemy_fixture.h"

namespace enemy_test {
namespace {

using BattleRules::TargetCandidate;
using TheEnumManager::DEFENDER_CAN_KILL;

// ---- arithmetic ---------------------------------------------------------------------------

TEST(BattleRulesTest, GroupsPerWaveGrowWithTheRoadCount) {
    struct Case {
        int32_t roads;
        std::vector<int32_t> groups; // per zero-based wave of a 10-wave level
    };
    // In both rows the last two waves use as many groups as there are roads. Three roads first
    // send two groups at index 6, four roads already at index 4.
    const Case cases[] = {{3, {1, 1, 1, 1, 1, 1, 2, 2, 3, 3}}, {4, {1, 1, 1, 1, 2, 2, 3, 3, 4, 4}}};
    for (const Case& c : cases) {
        std::vector<int32_t> got;
        for (int32_t w = 0; w < 10; ++w) got.push_back(BattleRules::TotalRoadSameTime(c.roads, 10, w));
        EXPECT_EQ(got, c.groups) << c.roads << " roads";
    }
}

TEST(BattleRulesTest, GroupSizeFollowsTheGroupCount) {
    // The expected sizes written out as steps. From 3 to 8 groups the size comes from the list at
    // index groups - 3, so 3 groups give 8 enemies each and 8 groups give 3. Beyond 25 groups the
    // size is 0.
    auto expected = [](int32_t groups) {
        if (groups <= 2) return 10;
        if (groups <= 8) return std::vector<int32_t>{8, 6, 5, 4, 3, 3}[static_cast<size_t>(groups - 3)];
        if (groups <= 12) return 2;
        return groups <= 25 ? 1 : 0;
    };
    for (int32_t groups = 1; groups <= 30; ++groups)
        EXPECT_EQ(BattleRules::GroupSize(groups), expected(groups)) << groups << " groups";
}

TEST(BattleRulesTest, SpawnPausesByFamilyAndAircraftIdentifiers) {
    EXPECT_EQ(BattleRules::SpawnPause(GROUP_ENEMY::Soldier), 1.f);
    EXPECT_EQ(BattleRules::SpawnPause(GROUP_ENEMY::Car), 4.f);
    EXPECT_EQ(BattleRules::SpawnPause(GROUP_ENEMY::Tank), 4.f);
    EXPECT_EQ(BattleRules::SpawnPause(GROUP_ENEMY::Airplane), 6.f);
    // A value outside the enum must give no pause instead of some family's pause.
    EXPECT_EQ(BattleRules::SpawnPause(static_cast<GROUP_ENEMY>(9)), 0.f);
    // This ties the check to the enum's order: the first four identifiers are the aircraft, so a
    // new type put in front of them would break it.
    for (int32_t v = 0; v < TheEnumManager::Count<ENEMY_ID>; ++v)
        EXPECT_EQ(TheEnemyManager::isAirforce(static_cast<ENEMY_ID>(v)), v < 4) << v;
}

TEST(BattleRulesTest, StartingCoinsRewardsAndTexts) {
    // With 10 as the second argument the result is ten times the first, but not below 110: 8 and
    // 11 both give 110, 12 gives 120 and 15 gives 150.
    EXPECT_EQ(BattleRules::StartingCoins(8, 10), 110);
    EXPECT_EQ(BattleRules::StartingCoins(11, 10), 110);
    EXPECT_EQ(BattleRules::StartingCoins(12, 10), 120);
    EXPECT_EQ(BattleRules::StartingCoins(15, 10), 150);
    EXPECT_EQ(BattleRules::KillReward(3, false), 3);
    // The flag multiplies the reward by five, 3 to 15.
    EXPECT_EQ(BattleRules::KillReward(3, true), 15);
    // The two texts differ in form on purpose of the check: the first has spaces around the slash,
    // the later one has none.
    EXPECT_EQ(BattleRules::FirstWaveText(8), "1 / 8");
    EXPECT_EQ(BattleRules::WaveText(3, 10), "3/10");
}

TEST(BattleRulesTest, TargetChoice) {
    const auto inf = KIND_OF_ENEMY::infantry;
    const auto air = KIND_OF_ENEMY::airforce;
    // One call of ChooseTarget. The expected value is an index into the candidates, or -1 when
    // none may be chosen.
    struct Case {
        const char* what;
        std::vector<TargetCandidate> candidates;
        DEFENDER_CAN_KILL canKill;
        float range;
        int32_t expected;
    };
    // The two limits behave differently. The range includes its edge, so 2 units with range 2 is a
    // hit, while the cap of 10 units excludes its own, so 10 units fails even with range 12 and
    // 9.9 passes.
    const Case cases[] = {
        {"nobody", {}, DEFENDER_CAN_KILL::all, 5.f, -1},
        {"nearest wins", {{{3.f, 0.f}, inf, true}, {{0.f, 2.f}, inf, true}}, DEFENDER_CAN_KILL::all, 5.f, 1},
        {"tie goes to the first registered",
         {{{0.f, 2.f}, inf, true}, {{2.f, 0.f}, inf, true}},
         DEFENDER_CAN_KILL::all,
         5.f,
         0},
        {"exactly at range", {{{2.f, 0.f}, inf, true}}, DEFENDER_CAN_KILL::all, 2.f, 0},
        {"just beyond range", {{{2.01f, 0.f}, inf, true}}, DEFENDER_CAN_KILL::all, 2.f, -1},
        {"11 units with range 12", {{{11.f, 0.f}, inf, true}}, DEFENDER_CAN_KILL::all, 12.f, -1},
        {"10 units is never chosen", {{{10.f, 0.f}, inf, true}}, DEFENDER_CAN_KILL::all, 12.f, -1},
        {"9.9 units with range 12", {{{9.9f, 0.f}, inf, true}}, DEFENDER_CAN_KILL::all, 12.f, 0},
        {"only moving enemies", {{{1.f, 0.f}, inf, false}, {{2.f, 0.f}, inf, true}}, DEFENDER_CAN_KILL::all, 5.f, 1},
        {"infantry_only ignores aircraft",
         {{{1.f, 0.f}, air, true}, {{2.f, 0.f}, inf, true}},
         DEFENDER_CAN_KILL::infantry_only,
         5.f,
         1},
        {"airforce_only ignores the ground",
         {{{1.f, 0.f}, inf, true}, {{2.f, 0.f}, air, true}},
         DEFENDER_CAN_KILL::airforce_only,
         5.f,
         1},
        {"all takes either", {{{2.f, 0.f}, inf, true}, {{1.f, 0.f}, air, true}}, DEFENDER_CAN_KILL::all, 5.f, 1},
    };
    // The search starts at the origin and the candidates lie on the axes, so each one's distance
    // is its single non-zero coordinate.
    for (const Case& c : cases)
        EXPECT_EQ(BattleRules::ChooseTarget(c.candidates, c.canKill, {0.f, 0.f}, c.range), c.expected) << c.what;
}

TEST(BattleRulesTest, TargetingModesRankThenTakeTheNearerAndTheEarlier) {
    using BattleRules::TARGETING;
    using Score = BattleRules::TargetScore;
    // distance, road ahead, hit points, aircraft, registration order
    const Score near{1.f, 9.f, 5, false, 3}, ahead{2.f, 1.f, 5, false, 2}, tough{3.f, 9.f, 50, false, 1},
        plane{4.f, 9.f, 5, true, 4}, nearTwin{1.f, 9.f, 5, false, 0};
    // Two scores to compare and whether the first should win. The references point at the scores
    // above, which live as long as the table.
    struct Case {
        TARGETING mode;
        const Score &a, &b;
        bool aWins;
    };
    // Each mode first has to overrule distance: the one with 1 unit of road left beats the nearer
    // one with 9, 50 hit points beat 5, and the aircraft at distance 4 beats the tank at 1. The
    // twins differ only in registration order, 0 against 3, so the last two rows test that step
    // alone.
    const Case cases[] = {
        {TARGETING::nearest, near, ahead, true},
        {TARGETING::nearest, plane, near, false},
        {TARGETING::first, ahead, near, true},
        {TARGETING::first, tough, ahead, false},
        {TARGETING::strongest, tough, near, true},
        {TARGETING::strongest, ahead, tough, false},
        {TARGETING::airforce_first, plane, near, true},
        {TARGETING::airforce_first, near, plane, false},
        // Level on what the mode weighs: the nearer, then the one registered first.
        {TARGETING::first, near, tough, true},
        {TARGETING::strongest, near, ahead, true},
        {TARGETING::airforce_first, near, ahead, true},
        {TARGETING::strongest, nearTwin, near, true},
        {TARGETING::first, near, nearTwin, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BattleRules::BetterTarget(c.mode, c.a, c.b), c.aWins)
            << BattleRules::kTargetingNames[static_cast<size_t>(c.mode)];
        // Swapping the two must swap the answer. Otherwise the choice would depend on the order in
        // which the candidates are visited.
        EXPECT_EQ(BattleRules::BetterTarget(c.mode, c.b, c.a), !c.aWins) << "the other way round";
    }
}

// ---- the enemy unit -------------------------------------------------------------------------

class EnemyUnitTest : public EnemySideTest {
protected:
    // Makes a road without a level by filling the members directly. The count is read from the
    // stored list after the move, since the parameter no longer holds the points, and it must
    // match the list.
    isRoad* LooseRoad(std::vector<Vector2> points) {
        auto* road = engine::CreateObject("LooseRoad")->AddComponent<isRoad>();
        road->LIST_ROAD = std::move(points);
        road->iTotalPoint = static_cast<int32_t>(road->LIST_ROAD.size());
        return road;
    }
    // An enemy that walks: unlike Standing it goes through Init, so it takes its hit points and
    // speed the way the game does. It is made from the template and not taken from the pool.
    TheEnemy* Walker(ENEMY_ID id, isRoad* road) {
        auto* enemy = engine::Instantiate(*Record(id).objPrefab)->GetComponent<TheEnemy>();
        enemy->Init(road);
        return enemy;
    }
    // Records the enemy events in the order they are posted.
    struct EventLog {
        // The subscriptions hold this object's address, so a log must not go out of scope while
        // events can still reach it.
        std::vector<std::string> lines;
        void Borned(TheEnemy*) { lines.push_back("borned"); }
        void Completed(TheEnemy*) { lines.push_back("completed"); }
        void Killed(TheEnemy*) { lines.push_back("killed"); }
        void Destroyed(TheEnemy*) { lines.push_back("destroy"); }
    };
    void Listen(EventLog& log) {
        TheEventManager::OnEnemyBorned.Subscribe(&log, &EventLog::Borned);
        TheEventManager::OnEnemyCompletedRoad.Subscribe(&log, &EventLog::Completed);
        TheEventManager::OnEnemyWasKilled.Subscribe(&log, &EventLog::Killed);
        TheEventManager::OnEnemyDestroy.Subscribe(&log, &EventLog::Destroyed);
    }
};

TEST_F(EnemyUnitTest, WalksItsRoadInScaledTime) {
    // The road is 3 units long at 1 unit per second, so arrival falls at 3 s in normal time and at
    // 1.5 s at double speed. The two moments lie just before and just after it.
    struct Case {
        float timeScale, stillWalkingAt, arrivedBy; // real seconds
    };
    for (Case c : {Case{1.f, 2.9f, 3.1f}, Case{2.f, 1.45f, 1.6f}}) {
        engine::Time::timeScale(c.timeScale);
        TheEnemy* enemy = Walker(ENEMY_ID::Car_1, LooseRoad({{0.f, 0.f}, {3.f, 0.f}}));
        EventLog log;
        Listen(log);
        Advance(c.stillWalkingAt);
        EXPECT_TRUE(enemy->ALIVE) << c.timeScale;
        // The tolerance leaves room for about one frame of movement, which at double speed is
        // 0.033 units.
        EXPECT_NEAR(enemy->POS().x, c.stillWalkingAt * c.timeScale, 0.05f) << c.timeScale;
        Advance(c.arrivedBy - c.stillWalkingAt);
        EXPECT_FALSE(enemy->ALIVE) << c.timeScale;
        EXPECT_FALSE(enemy->gameObject().activeSelf());
        EXPECT_EQ(enemy->POS(), (Vector2{1000.f, 1000.f})); // parked far outside the view
        // Arrival posts "completed" before "destroy". "borned" is missing because the log starts
        // to listen only after Init.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"completed", "destroy"})) << c.timeScale;
        // The log ends with this pass of the loop, so its subscriptions have to go first.
        TheEventManager::ClearAll();
    }
}

TEST_F(EnemyUnitTest, StandsStillAtTimeScaleZeroOrOutsidePlay) {
    // Each condition is tried alone: first stopped time while the game is playing, then normal
    // time while it is paused. In both the enemy must stay exactly on its start point.
    engine::Time::timeScale(0.f);
    TheEnemy* frozen = Walker(ENEMY_ID::Car_1, LooseRoad({{0.f, 0.f}, {3.f, 0.f}}));
    Advance(5.f);
    EXPECT_EQ(frozen->POS(), Vector2(0.f, 0.f));
    EXPECT_TRUE(frozen->ALIVE);

    engine::Time::timeScale(1.f);
    status->CURRENT_STATUS = GAME_STATUS::Pausing;
    Advance(2.f);
    EXPECT_EQ(frozen->POS(), Vector2(0.f, 0.f));
}

TEST_F(EnemyUnitTest, TurnsItsBodyTowardItsWayAndCarriesItsShadow) {
    // The body's up axis points along the way, so walking right is 270 degrees, left is 90 and
    // down is 180.
    struct Case {
        Vector2 to;
        float turnSpeed; // degrees per second
        float expected;  // body angle after 0.5 s
    };
    // The last case is limited by the turn rate; the first frame only steps off the start point.
    const Case cases[] = {{{5.f, 0.f}, 720.f, 270.f},
                          {{-5.f, 0.f}, 720.f, 90.f},
                          {{0.f, -5.f}, 720.f, 180.f},
                          {{-5.f, 0.f}, 90.f, 90.f * (0.5f - 1.f / 60.f)}};
    for (const Case& c : cases) {
        // The rate is written to the shared record before the enemy is made, so it holds for this
        // case's enemy.
        Record(ENEMY_ID::Car_1).fSpeedRoationOfBody = c.turnSpeed;
        TheEnemy* enemy = Walker(ENEMY_ID::Car_1, LooseRoad({{0.f, 0.f}, c.to}));
        // At 720 degrees per second half a second allows a full turn, so the first three cases
        // reach their goal. At 90 per second, with one frame of 1/60 s lost, the body gets to 43.5
        // degrees.
        Advance(0.5f);
        EXPECT_NEAR(enemy->m_tranRender->rotation().eulerZ(), c.expected, 0.5f) << c.to.x << "," << c.to.y;
        // The offset set in the template is measured in world space, so the shadow keeps the same
        // side however the body has turned.
        const Vector2 shadow = enemy->m_tranShadow->position().xy();
        EXPECT_NEAR(shadow.x, enemy->POS().x + 0.1f, 1e-5f);
        EXPECT_NEAR(shadow.y, enemy->POS().y - 0.1f, 1e-5f);
        // Takes this case's enemy off the field before the next one is made.
        enemy->Die();
    }
}

TEST_F(EnemyUnitTest, OnlyHitPointsBelowZeroKill) {
    TheEnemy* enemy = Walker(ENEMY_ID::Car_1, LooseRoad({{0.f, 0.f}, {3.f, 0.f}}));
    EventLog log;
    Listen(log);
    ASSERT_EQ(enemy->iCurrentHP, kBaseHp);
    enemy->HitButllet(4);
    // 10 - 4 leaves 6, and the bar shows that share of the original points.
    EXPECT_FLOAT_EQ(enemy->m_tranBarHeart->localScale().x, 0.6f);
    enemy->HitButllet(6);
    // Exactly 0 is still alive: the bar is empty, but no event has been posted and the enemy keeps
    // walking.
    EXPECT_EQ(enemy->iCurrentHP, 0);
    EXPECT_TRUE(enemy->ALIVE);
    EXPECT_EQ(enemy->m_tranBarHeart->localScale().x, 0.f);
    EXPECT_TRUE(log.lines.empty());
    // Any further hit goes below zero and kills. The stored value is held at 0, and "killed" is
    // posted before "destroy".
    enemy->HitButllet(1);
    EXPECT_EQ(enemy->iCurrentHP, 0);
    EXPECT_FALSE(enemy->ALIVE);
    EXPECT_EQ(enemy->eEnemyStatus, TheEnumManager::ENEMY_STATUS::be_kill);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"killed", "destroy"}));
}

TEST_F(EnemyUnitTest, DeathEffectsByFamily) {
    // What one family leaves behind. A fireball appears each time, the aircraft blast and the
    // scorch mark only for some, and the soldier's effects are half size.
    struct Case {
        ENEMY_ID id;
        bool airplaneBlast;
        float fireball;
        float scorch; // 0: none
    };
    for (Case c : {Case{ENEMY_ID::AirPlane_2, true, 1.f, 0.f}, Case{ENEMY_ID::Soldier, false, 0.5f, 0.5f},
                   Case{ENEMY_ID::Tank_3, false, 1.f, 1.f}}) {
        // The pools keep effects of the previous case active, so they are hidden first and the
        // counts below concern this death alone.
        for (POOL p : {POOL::eff_explosion_of_airplane, POOL::eff_organce_explosion, POOL::shadown_of_explosion})
            pools->GetPool(p).Hide();
        TheEnemy* enemy = Walker(c.id, LooseRoad({{4.f, 4.f}, {9.f, 4.f}}));
        // Far above the 10 points each enemy has, so a single hit kills.
        enemy->HitButllet(1000);
        const char* name = TheEnumManager::Name(c.id);
        EXPECT_EQ(Shown(POOL::eff_explosion_of_airplane).size(), c.airplaneBlast ? 1u : 0u) << name;
        auto fire = Shown(POOL::eff_organce_explosion);
        ASSERT_EQ(fire.size(), 1u) << name;
        EXPECT_EQ(fire[0]->transform().localScale(), Vector3(c.fireball, c.fireball, c.fireball)) << name;
        EXPECT_EQ(fire[0]->transform().position(), Vector3(4.f, 4.f, 0.f)) << name;
        auto scorch = Shown(POOL::shadown_of_explosion);
        ASSERT_EQ(scorch.size(), c.scorch > 0.f ? 1u : 0u) << name;
        // With no scorch the list is empty and must not be indexed.
        if (c.scorch > 0.f) {
            EXPECT_EQ(scorch[0]->transform().localScale(), Vector3(c.scorch, c.scorch, c.scorch));
        }
    }
}

TEST_F(EnemyUnitTest, ExplosionRadii) {
    // One blast at the origin and one enemy at the given distance along x.
    struct Case {
        bool rocket;
        float distance;
        int32_t hpAfter; // -1: killed
    };
    // Both radii exclude their edge. The rocket's is 0.3: at 0.29 the hit of 4 leaves 6, at 0.3
    // nothing happens. The home defence reaches 3 units and kills outright at 2.9.
    const Case cases[] = {{true, 0.29f, 6}, {true, 0.3f, kBaseHp}, {false, 2.9f, -1}, {false, 3.0f, kBaseHp}};
    for (const Case& c : cases) {
        TheEnemy* enemy = Standing(ENEMY_ID::Tank_1, {c.distance, 0.f});
        if (c.rocket)
            TheEventManager::PostRocketEvent_OnRocketExplosion({0.f, 0.f}, 4);
        else
            TheEventManager::PostSupportEvent_HomeDefense({0.f, 0.f});
        if (c.hpAfter < 0) {
            EXPECT_FALSE(enemy->ALIVE) << c.distance;
        } else {
            EXPECT_EQ(enemy->iCurrentHP, c.hpAfter) << c.distance;
        }
        // A survivor is removed so that the next blast finds only its own enemy.
        if (enemy->ALIVE) enemy->Die();
    }
}

TEST_F(EnemyUnitTest, FreezeSlowsAndRestoresTheConfiguredSpeed) {
    // A value that is not the default 1, so slowing and restoring can be told apart from a speed
    // that was never touched.
    Record(ENEMY_ID::Soldier).fSpeedMove = 1.3f;
    TheEnemy* soldier = Walker(ENEMY_ID::Soldier, LooseRoad({{0.f, 0.f}, {3.f, 0.f}}));
    auto* walk = soldier->m_tranRender->gameObject().GetComponent<engine::SpriteAnimation>();
    // The soldier's pace must differ from the record's here, or the checks below could not tell
    // which of the two the freeze starts from.
    ASSERT_NE(soldier->m_fSpeedMovable, 1.3f); // the soldier's own random pace
    TheEventManager::PostSupportEvent_Freeze(true);
    // The slowed speed comes from the record, 1.3 * 0.3 = 0.39, and not from the soldier's own
    // pace. The walk animation slows by the same factor.
    EXPECT_EQ(soldier->m_fSpeedMovable, 1.3f * 0.3f);
    EXPECT_EQ(walk->speed, 0.3f);
    // Made during the freeze, this enemy still walks at its full speed of 1: the event acts on the
    // enemies present when it is posted.
    TheEnemy* late = Walker(ENEMY_ID::Car_2, LooseRoad({{0.f, 0.f}, {3.f, 0.f}}));
    EXPECT_EQ(late->m_fSpeedMovable, 1.f);
    TheEventManager::PostSupportEvent_Freeze(false);
    // Thawing sets the record's speed, so the soldier does not get its random pace back.
    EXPECT_EQ(soldier->m_fSpeedMovable, 1.3f);
    EXPECT_EQ(walk->speed, 1.f);
}

TEST_F(EnemyUnitTest, InitStartsOnTheRoadWithFreshHitPoints) {
    TheEnemy* enemy = Walker(ENEMY_ID::Car_1, LooseRoad({{2.f, 1.f}, {3.f, 1.f}}));
    // The enemy is damaged and dies before it is used again, as a pooled one would be, so
    // leftovers of its first life would show in the checks below.
    enemy->HitButllet(5);
    enemy->Die();
    enemy->gameObject().SetActive(true);
    enemy->Init(LooseRoad({{-1.f, -1.f}, {3.f, 1.f}}));
    EXPECT_EQ(enemy->iCurrentHP, kBaseHp);
    EXPECT_EQ(enemy->m_tranBarHeart->localScale(), Vector3(1.f, 1.f, 1.f));
    EXPECT_EQ(enemy->POS(), Vector2(-1.f, -1.f));
    // The next point is the start itself, so the first step goes nowhere. That is the lost frame
    // in the turning test.
    EXPECT_EQ(enemy->pNextPoision, Vector2(-1.f, -1.f));
    EXPECT_EQ(enemy->m_iIndexRoad, 0);
    EXPECT_TRUE(enemy->ALIVE);
    // Whether this car carries soldiers is not fixed, so the icon is compared with the flag and
    // not with a set value.
    EXPECT_EQ(enemy->objIconContaintSoldier->activeSelf(), enemy->bContaintSoldier);
    // It joined, left and joined again, which must count as one enemy.
    EXPECT_EQ(registry->iTotalEnemy, 1);
}

// ---- the registry -----------------------------------------------------------------------------

TEST_F(EnemySideTest, RegistryCountsAnEnemyOnceAndChoosesInRegistrationOrder) {
    // An empty field gives null, not a stale target.
    EXPECT_EQ(registry->GetEnemyTarget(DEFENDER_CAN_KILL::all, {0.f, 0.f}, 5.f), nullptr);
    TheEnemy* first = Standing(ENEMY_ID::Tank_1, {0.f, 2.f});
    // Standing has already announced this enemy, so this is a second birth event for the same one
    // and must not add an entry.
    TheEventManager::PostEnemyEvent_OnEnemyBorned(first);
    EXPECT_EQ(registry->iTotalEnemy, 1);
    EXPECT_EQ(registry->LIST_ENEMY_ON_GAMEPLAY.size(), 1u);
    TheEnemy* second = Standing(ENEMY_ID::Tank_2, {2.f, 0.f});
    // Both stand exactly 2 units away, so registration order decides.
    EXPECT_EQ(registry->GetEnemyTarget(DEFENDER_CAN_KILL::all, {0.f, 0.f}, 5.f), first);
    // Only the status changes, and the enemy stays registered. That alone must take it out of the
    // choice.
    first->eEnemyStatus = TheEnumManager::ENEMY_STATUS::be_kill;
    EXPECT_EQ(registry->GetEnemyTarget(DEFENDER_CAN_KILL::all, {0.f, 0.f}, 5.f), second);
    EXPECT_EQ(registry->GetEnemyTarget(DEFENDER_CAN_KILL::airforce_only, {0.f, 0.f}, 5.f), nullptr);
    second->Die();
    // The count is 1 although the first enemy is marked be_kill: entries leave through the destroy
    // event, not through the status.
    EXPECT_EQ(registry->iTotalEnemy, 1);
    TheEventManager::PostEnemyEvent_OnEnemyDestroy(second); // a second departure changes nothing
    EXPECT_EQ(registry->iTotalEnemy, 1);
    EXPECT_TRUE(registry->LIST_ENEMY_ON_GAMEPLAY[0].Is(first));
}

// A crowded field on a lattice (many equal distances), enemies of both kinds, some no longer
// moving and many gone (holes in the list, squeezed out on the way), one far off, hit points
// often equal: every choice, in every targeting mode, is the one of a search over the whole
// list in registration order.
TEST_F(EnemySideTest, RegistryTargetIsTheNearestFirstRegisteredOnACrowdedField) {
    std::vector<TheEnemy*> enemies;
    uint32_t rng = 77;
    // A small generator with a fixed start, so a failure can be repeated. The low eight bits are
    // dropped because in a generator modulo 2^32 they repeat after few steps.
    auto next = [&rng] { return rng = rng * 1664525u + 1013904223u, rng >> 8; };
    for (int i = 0; i < 400; ++i) {
        const ENEMY_ID id = next() % 5 == 0 ? ENEMY_ID::AirPlane_1 : ENEMY_ID::Tank_1;
        // Positions fall on quarter units, x from -5 to 5 and y from -3 to 3. Quarters are exact
        // in floating point, so equal distances really compare equal and the tie rule is put to
        // work.
        const Vector2 at{static_cast<float>(next() % 41) * 0.25f - 5.f, static_cast<float>(next() % 25) * 0.25f - 3.f};
        enemies.push_back(Standing(id, i == 0 ? Vector2{400.f, -300.f} : at));
        enemies.back()->iCurrentHP = static_cast<int32_t>(next() % 4); // many equal
    }
    // The other modes: the best by BattleRules::BetterTarget over the whole list.
    auto ranked = [&](DEFENDER_CAN_KILL kill, Vector2 from, float range, BattleRules::TARGETING mode) -> TheEnemy* {
        TheEnemy* best = nullptr;
        BattleRules::TargetScore bestScore;
        int32_t order = 0;
        for (const auto& ref : registry->LIST_ENEMY_ON_GAMEPLAY) {
            TheEnemy* e = ref.Get();
            // The order counter goes up for every entry, including those skipped below, so it
            // always matches the position in the list.
            const BattleRules::TargetScore score{engine::Vector2::Distance(e->POS(), from), e->RoadAhead(),
                                                 e->iCurrentHP, e->DATA->eKindOfEnemy == KIND_OF_ENEMY::airforce,
                                                 order++};
            // The same conditions as for the nearest: moving, of a kind the defender can kill, at
            // most the range away and strictly less than the cap.
            if (e->eEnemyStatus != TheEnumManager::ENEMY_STATUS::move ||
                !BattleRules::CanKill(kill, e->DATA->eKindOfEnemy) || score.distance > range ||
                score.distance >= BattleRules::kTargetDistanceCap)
                continue;
            // The first candidate is taken without a comparison, since bestScore holds nothing of
            // use until then.
            if (!best || BattleRules::BetterTarget(mode, score, bestScore)) best = e, bestScore = score;
        }
        return best;
    };
    const BattleRules::TARGETING modes[] = {BattleRules::TARGETING::first, BattleRules::TARGETING::strongest,
                                            BattleRules::TARGETING::airforce_first};
    // The reference answer for the nearest mode. ChooseTarget returns an index, so a second list
    // filled in step with the candidates turns it back into an enemy.
    auto brute = [&](DEFENDER_CAN_KILL kill, Vector2 from, float range) -> TheEnemy* {
        std::vector<BattleRules::TargetCandidate> c;
        std::vector<TheEnemy*> who;
        for (const auto& ref : registry->LIST_ENEMY_ON_GAMEPLAY) {
            TheEnemy* e = ref.Get();
            c.push_back({e->POS(), e->DATA->eKindOfEnemy, e->eEnemyStatus == TheEnumManager::ENEMY_STATUS::move});
            who.push_back(e);
        }
        const int32_t best = BattleRules::ChooseTarget(c, kill, from, range);
        return best < 0 ? nullptr : who[static_cast<size_t>(best)];
    };
    // Edge values on purpose: 0 finds only an enemy on the very spot, -1 finds nobody, and 9.99,
    // 10 and 50 lie on both sides of the distance cap.
    const float ranges[] = {0.f, 0.25f, 1.1f, 2.2f, 3.f, 9.99f, 10.f, 50.f, -1.f};
    const DEFENDER_CAN_KILL kinds[] = {DEFENDER_CAN_KILL::all, DEFENDER_CAN_KILL::infantry_only,
                                       DEFENDER_CAN_KILL::airforce_only};
    for (int round = 0; round < 6; ++round) {
        for (int q = 0; q < 60; ++q) {
            // The searches start on the same quarter lattice but reach farther out, to 7.5 and 5
            // units, so some of them look in from beyond the crowd.
            const Vector2 from{static_cast<float>(next() % 61) * 0.25f - 7.5f,
                               static_cast<float>(next() % 41) * 0.25f - 5.f};
            for (float range : ranges)
                for (DEFENDER_CAN_KILL kill : kinds) {
                    // The call without a mode has to agree with the explicit nearest mode below.
                    ASSERT_EQ(registry->GetEnemyTarget(kill, from, range), brute(kill, from, range))
                        << "round " << round << " from " << from.x << "," << from.y << " range " << range;
                    ASSERT_EQ(registry->GetEnemyTarget(kill, from, range, BattleRules::TARGETING::nearest),
                              brute(kill, from, range));
                    for (BattleRules::TARGETING mode : modes)
                        ASSERT_EQ(registry->GetEnemyTarget(kill, from, range, mode), ranked(kill, from, range, mode))
                            << BattleRules::kTargetingNames[static_cast<size_t>(mode)] << " round " << round << " from "
                            << from.x << "," << from.y << " range " << range;
                }
        }
        // The far enemy stands 1 unit from this point. It dies at the end of round 4, so only the
        // last round expects null.
        EXPECT_EQ(registry->GetEnemyTarget(DEFENDER_CAN_KILL::all, {399.f, -300.f}, 5.f),
                  round < 5 ? enemies[0] : nullptr);
        // Some stop moving, most of the rest leave the field; the far one goes last.
        for (size_t i = 1; i < enemies.size(); ++i) {
            if (!enemies[i]->ALIVE) continue;
            // About one in ten is only marked and stays on the list as an enemy that must not be
            // chosen. Of the rest about two thirds die and leave it.
            if (next() % 10 == 0)
                enemies[i]->eEnemyStatus = TheEnumManager::ENEMY_STATUS::be_kill;
            else if (next() % 3 != 0)
                enemies[i]->Die();
        }
        if (round == 4) enemies[0]->Die();
        // The list must be exactly as long as the count. The reference searches read every entry
        // without a null check, so they depend on departures leaving no gaps.
        ASSERT_EQ(static_cast<size_t>(registry->iTotalEnemy), registry->LIST_ENEMY_ON_GAMEPLAY.size());
    }
}

// Enemies that move between searches, some a step within the cells of the last fill, some far
// out of them, while others join and leave: every choice is still that of a search over the
// whole list, as the grid's cells are kept or made anew.
TEST_F(EnemySideTest, RegistryTargetFollowsEnemiesThatMoveBetweenSearches) {
    uint32_t rng = 5;
    auto next = [&rng] { return rng = rng * 1664525u + 1013904223u, rng >> 8; };
    // A random point on the quarter lattice with its corner at (-4, -3). The arguments are the
    // numbers of columns and rows: 33 by 25 reaches (4, 3).
    auto lattice = [&](uint32_t across, uint32_t up) {
        return Vector2{static_cast<float>(next() % across) * 0.25f - 4.f,
                       static_cast<float>(next() % up) * 0.25f - 3.f};
    };
    std::vector<TheEnemy*> enemies;
    for (int i = 0; i < 120; ++i) enemies.push_back(Standing(ENEMY_ID::Tank_1, lattice(33, 25)));
    auto brute = [&](Vector2 from, float range) -> TheEnemy* {
        std::vector<BattleRules::TargetCandidate> c;
        std::vector<TheEnemy*> who;
        for (const auto& ref : registry->LIST_ENEMY_ON_GAMEPLAY) {
            TheEnemy* e = ref.Get();
            // Each entry is passed as moving, because in this test an enemy changes its status
            // only by dying, and then it is off the list.
            c.push_back({e->POS(), e->DATA->eKindOfEnemy, true});
            who.push_back(e);
        }
        const int32_t best = BattleRules::ChooseTarget(c, DEFENDER_CAN_KILL::all, from, range);
        return best < 0 ? nullptr : who[static_cast<size_t>(best)];
    };
    for (int step = 0; step < 40; ++step) {
        // Each living enemy moves 0, 0.25 or 0.5 to the right. It stays on the lattice, so ties
        // keep occurring while the crowd drifts.
        for (TheEnemy* e : enemies)
            if (e->ALIVE) e->POS(e->POS() + Vector2{0.25f, 0.f} * static_cast<float>(next() % 3));
        // Out of the cells the last fill made, on one side or the other.
        if (step % 7 == 3) enemies[static_cast<size_t>(step)]->POS({step % 2 ? 30.f : -30.f, 0.5f});
        // Enemies join and leave on different steps, so the list changes both with and without a
        // change of its length.
        if (step % 5 == 0) enemies.push_back(Standing(ENEMY_ID::Tank_1, lattice(33, 25)));
        if (step % 4 == 1) enemies[static_cast<size_t>(next() % enemies.size())]->Die();
        for (int q = 0; q < 25; ++q) {
            // The search points span x from -4 to 6, wider on the right, where the crowd drifts.
            const Vector2 from = lattice(41, 29);
            for (float range : {0.5f, 1.6f, 4.f})
                ASSERT_EQ(registry->GetEnemyTarget(DEFENDER_CAN_KILL::all, from, range), brute(from, range))
                    << "step " << step << " from " << from.x << "," << from.y << " range " << range;
        }
    }
}

// Three tanks walking one road and an aircraft on the air road, each mode picking another.
TEST_F(EnemySideTest, TargetingModesPickTheFirstTheStrongestOrAnAircraft) {
    LevelPlan plan;
    plan.maxWave = 1;
    plan.enemies = {ENEMY_ID::Tank_1, ENEMY_ID::AirPlane_1};
    // The ground road has a corner and is 4 + 4 + 4 = 12 units long, so the distance left has to
    // be added up over its segments. The air road is straight and also 12 long.
    plan.roads = {{"Road_1", {{-4.f, 0.f}, {0.f, 0.f}, {4.f, 0.f}, {4.f, 4.f}}},
                  {"Road_Air", {{-6.f, 2.f}, {6.f, 2.f}}}};
    SpawnLevel(plan);
    TheEnemy* ahead = Spawn(ENEMY_ID::Tank_1, Road("Road_1"));
    Advance(2.f);
    TheEnemy* tough = Spawn(ENEMY_ID::Tank_1, Road("Road_1"));
    Advance(2.f);
    TheEnemy* near = Spawn(ENEMY_ID::Tank_1, Road("Road_1"));
    // The three have walked 4.5, 2.5 and 0.5 units from x = -4.
    Advance(0.5f); // at x 0.5, -1.5 and -3.5
    TheEnemy* plane = Spawn(ENEMY_ID::AirPlane_1, Road("Road_Air"));
    // Above the 10 points of the others, so this one is the strongest although it is neither the
    // nearest nor the farthest along.
    tough->iCurrentHP = 50;
    EXPECT_NEAR(ahead->RoadAhead(), 3.5f + 4.f, 0.3f); // on to the jittered corner, then up
    EXPECT_NEAR(near->RoadAhead(), 3.5f + 8.f, 0.3f);
    // No frame has run since the aircraft was spawned, so its whole road is still ahead.
    EXPECT_NEAR(plane->RoadAhead(), 12.f, 1e-4f);

    using BattleRules::TARGETING;
    // From here the distances are 1 to near, 2.24 to tough, 2.69 to the plane and 4.12 to ahead. A
    // range of 4.5 takes in all four and one of 4 drops only the last.
    const Vector2 from{-3.5f, 1.f};
    // The last two rows combine a mode with a limit on kinds. Without permission to hit aircraft,
    // airforce_first has no aircraft to prefer and falls back to the nearest; with aircraft only,
    // first takes the plane although it has the most road left.
    const struct {
        TARGETING mode;
        DEFENDER_CAN_KILL kill;
        TheEnemy* expected;
    } cases[] = {
        {TARGETING::nearest, DEFENDER_CAN_KILL::all, near},
        {TARGETING::first, DEFENDER_CAN_KILL::all, ahead},
        {TARGETING::strongest, DEFENDER_CAN_KILL::all, tough},
        {TARGETING::airforce_first, DEFENDER_CAN_KILL::all, plane},
        {TARGETING::airforce_first, DEFENDER_CAN_KILL::infantry_only, near},
        {TARGETING::first, DEFENDER_CAN_KILL::airforce_only, plane},
    };
    for (const auto& c : cases)
        EXPECT_EQ(registry->GetEnemyTarget(c.kill, from, 4.5f, c.mode), c.expected)
            << BattleRules::kTargetingNames[static_cast<size_t>(c.mode)];
    // Out of range (4.1 units away) the one ahead is not chosen.
    EXPECT_EQ(registry->GetEnemyTarget(DEFENDER_CAN_KILL::all, from, 4.f, TARGETING::first), tough);
}

TEST_F(EnemySideTest, HitsCountForTheDefenderWhoseShotMadeThem) {
    TheEnemy* enemy = Standing(ENEMY_ID::Tank_1, {0.f, 0.f});
    TheEnemy::HitTally tally;
    // Made with no credit in force: it takes the enemy from 10 to 6 and must not appear in the
    // tally.
    enemy->HitButllet(4); // nobody's
    {
        // Hits count for the tally while this object is in scope. The inner block ends that
        // credit.
        TheEnemy::CreditHits credit(&tally);
        enemy->HitButllet(4);
        EXPECT_EQ(tally.damage, 4);
        enemy->HitButllet(2); // exactly 0 left: no kill
        EXPECT_EQ(tally.kills, 0);
        // The kill is counted but adds no damage, since 0 points were left. The tally stays at 4 +
        // 2 = 6.
        enemy->HitButllet(7); // kills with no points left to take
    }
    EXPECT_EQ(tally.damage, 6);
    EXPECT_EQ(tally.kills, 1);
    TheEnemy* other = Standing(ENEMY_ID::Tank_1, {0.f, 0.f});
    {
        TheEnemy::CreditHits credit(&tally);
        other->HitButllet(25); // only the 10 it had count
    }
    // The credit has ended and the enemy is already dead, so the tally keeps 6 + 10 = 16 damage
    // and 2 kills.
    other->HitButllet(1);
    EXPECT_EQ(tally.damage, 16);
    EXPECT_EQ(tally.kills, 2);
}

TEST_F(EnemySideTest, EngineSoundPlaysWhileItsGroupIsOnTheField) {
    // The states in the order tank, car, aircraft, as the expected lists below are written.
    auto sounds = [&] {
        return std::vector<bool>{tankSound->activeSelf(), carSound->activeSelf(), airSound->activeSelf()};
    };
    EXPECT_EQ(sounds(), (std::vector<bool>{false, false, false}));
    TheEnemy* soldier = Standing(ENEMY_ID::Soldier, {0.f, 0.f});
    // A soldier's group has no engine sound, so all three stay off.
    EXPECT_EQ(sounds(), (std::vector<bool>{false, false, false}));
    TheEnemy* tank = Standing(ENEMY_ID::Tank_4, {1.f, 0.f});
    TheEnemy* plane = Standing(ENEMY_ID::AirPlane_3, {2.f, 0.f});
    TheEnemy* car = Standing(ENEMY_ID::Car_3, {3.f, 0.f});
    TheEnemy* tank2 = Standing(ENEMY_ID::Tank_1, {4.f, 0.f});
    EXPECT_EQ(sounds(), (std::vector<bool>{true, true, true}));
    tank->Die();
    EXPECT_EQ(sounds(), (std::vector<bool>{true, true, true})); // another tank remains
    tank2->Die();
    EXPECT_EQ(sounds(), (std::vector<bool>{false, true, true}));
    car->Die();
    soldier->Die();
    // The soldier leaves as well, without touching any sound; only the aircraft still keeps one
    // on.
    EXPECT_EQ(sounds(), (std::vector<bool>{false, false, true}));
    plane->Die();
    EXPECT_EQ(sounds(), (std::vector<bool>{false, false, false}));
}

TEST_F(EnemySideTest, EngineSoundsFollowTheEffectsMuteAndAdvertisements) {
    std::vector<engine::AudioSource*> sources;
    // The fixture's sound objects carry no source, so the test adds one to each and keeps the
    // pointers to read mute and volume.
    for (GameObject* obj : {tankSound, carSound, airSound}) sources.push_back(obj->AddComponent<engine::AudioSource>());
    {
        engine::BuildScope scope;
        GameObject* sfx = engine::CreateObject("Sfx");
        // The source is added before the manager on the same object, and both inside one build
        // scope; the test mutes it through m_audioSource below.
        sfx->AddComponent<engine::AudioSource>();
        sfx->AddComponent<TheSoundManager>();
    }
    ASSERT_NE(TheSoundManager::Instance, nullptr);
    // The setting is changed first and announced second: the engine sounds take over the state
    // found when the event arrives.
    TheSoundManager::Instance->m_audioSource->mute(true);
    TheEventManager::PostEvent_SoundTurnOnOff();
    for (auto* s : sources) EXPECT_TRUE(s->mute());
    TheSoundManager::Instance->m_audioSource->mute(false);
    TheEventManager::PostEvent_SoundTurnOnOff();
    for (auto* s : sources) EXPECT_FALSE(s->mute());
    // Advertisements act on the volume and not on mute. Closing them brings the volume to 0.7.
    TheEventManager::PostEvent_OnAdsOpened();
    for (auto* s : sources) EXPECT_EQ(s->volume(), 0.f);
    TheEventManager::PostEvent_OnAdsClosed();
    for (auto* s : sources) EXPECT_FLOAT_EQ(s->volume(), 0.7f);
}

// ---- the home ---------------------------------------------------------------------------------

TEST_F(EnemySideTest, AircraftPaysItsHeartsOverTheHomeAndNotAtTheRoadEnd) {
    LevelPlan plan = OneRoadLevel({ENEMY_ID::AirPlane_1});
    // The home is put on the air road, halfway along its 20 units, so the aircraft flies across it
    // and the road ends well beyond.
    plan.home = {10.f, 5.f};
    SpawnLevel(plan);
    ASSERT_NE(level, nullptr);
    GameObject* light = engine::FindObject("HomeLight");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->transform().position(), Vector3(10.f, 5.f, 0.f));
    EXPECT_EQ(engine::FindObject("Home")->layer(), TheHomeOfLevel::kLayer);

    TheEnemy* plane = Spawn(ENEMY_ID::AirPlane_1, Road("Road_Air"));
    // At 1 unit per second the aircraft is now about at the centre of the home. Two seconds later
    // it has passed the edge at x = 11.
    Advance(10.f);
    EXPECT_EQ(level->CURRENT_HEART(), 15); // over the home, not out of it yet
    Advance(2.f);
    // Leaving the home costs the aircraft's 3 hearts, 15 - 3 = 12.
    EXPECT_EQ(level->CURRENT_HEART(), 12);
    EXPECT_EQ(gameplay->m_txtCurrentHeart->text(), "12");
    auto blasts = Shown(POOL::eff_exploision_soldier_rocket);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->transform().localScale(), Vector3(1.2f, 1.2f, 1.2f));
    EXPECT_EQ(blasts[0]->transform().position(), Vector3(10.f, 5.f, 0.f));
    // Hidden so that a second blast at the end of the road would be noticed below.
    blasts[0]->SetActive(false);
    Advance(9.f);
    ASSERT_FALSE(plane->ALIVE);
    // Reaching the end counts as a miss but costs no more hearts, as they were paid over the home.
    EXPECT_EQ(level->m_iMiss, 1);
    EXPECT_EQ(level->CURRENT_HEART(), 12);
    EXPECT_TRUE(Shown(POOL::eff_exploision_soldier_rocket).empty());
}

TEST_F(EnemySideTest, EnemyAtTheRoadEndShowsABlastOverTheHomeByFamily) {
    SpawnLevel(OneRoadLevel({ENEMY_ID::Soldier, ENEMY_ID::AirPlane_4, ENEMY_ID::Car_2, ENEMY_ID::Tank_5}));
    status->CURRENT_STATUS = GAME_STATUS::WaittingUser; // no wave follows an empty field
    // One family and the size of its blast; the aircraft must show none.
    struct Case {
        ENEMY_ID id;
        float scale; // 0: no blast
    };
    for (Case c : {Case{ENEMY_ID::Soldier, 0.2f}, Case{ENEMY_ID::Car_2, 0.5f}, Case{ENEMY_ID::Tank_5, 0.5f},
                   Case{ENEMY_ID::AirPlane_4, 0.f}}) {
        // Clears the previous case's blast, so the count below belongs to this enemy.
        pools->GetPool(POOL::eff_exploision_soldier_rocket).Hide();
        TheEnemy* enemy = Spawn(c.id, Road(c.scale > 0.f ? "Road_1" : "Road_Air"));
        // Sets the status directly instead of letting the enemy walk, so only the reaction to
        // arrival is tested.
        enemy->SetStatus(TheEnumManager::ENEMY_STATUS::completed);
        auto blasts = Shown(POOL::eff_exploision_soldier_rocket);
        ASSERT_EQ(blasts.size(), c.scale > 0.f ? 1u : 0u) << TheEnumManager::Name(c.id);
        if (blasts.empty()) continue;
        EXPECT_EQ(blasts[0]->transform().localScale(), Vector3(c.scale, c.scale, c.scale));
        // The blast stands at the home's centre, not at the enemy, which was still at the start of
        // its road.
        EXPECT_EQ(blasts[0]->transform().position(), Vector3(10.f, 0.f, 0.f));
    }
}

} // namespace
} // namespace enemy_test
