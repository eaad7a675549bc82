// Roads, wave composition, spawn groups and the enemy pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/battle/UnitWave.h"
#include "game/battle/Wave.h"
#include "test_enemy_fixture.h"

namespace enemy_test {
namespace {

using KIND_OF_ROAD = TheEnumManager::KIND_OF_ROAD;

// Builds small levels from a LevelPlan and checks what comes out of them: the registered roads,
// the groups composed for each wave, the timed run of one group and the pools that supply the
// enemies. SpawnLevel() has to come before any look at `level`, `registry` or Road(), since it
// creates what they refer to. Composition involves random draws, so those tests check rules and
// totals rather than the exact enemy of a group.
class WavesTest : public EnemySideTest {
protected:
    // Counts every enemy that enters the field.
    struct BornCounter {
        // Counts births only; an enemy that leaves the field does not lower it.
        int32_t count = 0;
        void Borned(TheEnemy*) { ++count; }
    };
};

TEST_F(WavesTest, RoadsRegisterTheirPointsWhenTheyHaveTwoOrMore) {
    LevelPlan plan = OneRoadLevel({ENEMY_ID::Soldier});
    // One point makes no path, so this road must be left out: of the four roads in the plan three
    // are registered.
    plan.roads.push_back({"Road_Stub", {{7.f, 7.f}}});
    plan.roads.push_back({"Road_2", {{-1.f, 2.f}, {-1.f, 4.f}}});
    SpawnLevel(plan);
    ASSERT_EQ(level->LIST_ROAD_IN_LELVE.size(), 3u);
    EXPECT_EQ(Road("Road_Stub"), nullptr);
    // The formula gets 3, the number of registered roads. The air road is included and the stub is
    // not.
    EXPECT_EQ(level->GetTotalRoadSameTime(1), BattleRules::TotalRoadSameTime(3, plan.maxWave, 1));
    EXPECT_EQ(Road("Road_1")->eRoad, KIND_OF_ROAD::infantry);
    EXPECT_EQ(Road("Road_1")->iTotalPoint, 4);
    EXPECT_EQ(Road("Road_Air")->eRoad, KIND_OF_ROAD::airforce);
    EXPECT_EQ(Road("Road_2")->LIST_ROAD, (std::vector<Vector2>{{-1.f, 2.f}, {-1.f, 4.f}}));
    EXPECT_EQ(level->GetRoadOf_Airforce(), Road("Road_Air"));
    // Repeated because the choice may differ from call to call; the air road must not turn up in
    // any of them.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(level->GetRoadFor_Infantry()->eRoad, KIND_OF_ROAD::infantry);
}

TEST_F(WavesTest, GetPosClampsAndJittersFromThirdPoint) {
    LevelPlan plan = OneRoadLevel({ENEMY_ID::Soldier});
    plan.roads.push_back({"Road_6", {{0.f, 0.f}, {1.f, 1.f}, {2.f, 0.f}, {3.f, 1.f}, {4.f, 0.f}, {5.f, 1.f}}});
    SpawnLevel(plan);
    isRoad* road = Road("Road_6");
    struct Case {
        int32_t index;
        int32_t point;
        bool exact;
    };
    // Index -3 is clamped to the first point and 99 to the last, point 5. Points 0 and 1 come back
    // exactly, and the scatter begins at index 2, so the clamped 99 is scattered as well.
    for (Case c : {Case{0, 0, true}, Case{1, 1, true}, Case{-3, 0, true}, Case{2, 2, false}, Case{99, 5, false}}) {
        const Vector2 p = road->LIST_ROAD[static_cast<size_t>(c.point)];
        float farthest = 0.f;
        for (int draw = 0; draw < 20; ++draw) {
            const Vector2 got = road->GetPos(c.index);
            if (c.exact) {
                EXPECT_EQ(got, p) << c.index;
            } else {
                // The disc of radius 0.25 around the point, and out toward its rim.
                EXPECT_LE(Vector2::Distance(got, p), 0.25f + 1e-6f) << c.index;
                // The upper bound alone would also pass with no scatter at all, so the widest draw
                // is kept and must exceed 0.15.
                farthest = std::max(farthest, Vector2::Distance(got, p));
            }
        }
        if (!c.exact) {
            EXPECT_GT(farthest, 0.15f) << c.index;
        }
    }
    EXPECT_NE(road->GetPos(3), road->GetPos(3)); // drawn anew at every call
}

TEST_F(WavesTest, WaveCompositionFollowsTheRoadsAndAllowsOneAircraftGroup) {
    LevelPlan plan;
    plan.maxWave = 10;
    plan.enemies = {ENEMY_ID::Soldier, ENEMY_ID::AirPlane_1};
    plan.roads = {{"Road_1", {{0.f, 0.f}, {3.f, 0.f}}},
                  {"Road_2", {{0.f, 1.f}, {3.f, 1.f}}},
                  {"Road_3", {{0.f, 2.f}, {3.f, 2.f}}},
                  {"Road_Air", {{0.f, 5.f}, {9.f, 5.f}}}};
    // Cleared before the level is built, so the log lines checked at the end come from composing
    // these waves.
    engine::Log::Clear();
    SpawnLevel(plan);
    ASSERT_EQ(level->LIST_WAVE.size(), 10u);
    // Groups per wave for four roads and ten waves: one in waves 1 to 4, two in 5 and 6, three in
    // 7 and 8, and in the last two as many as there are roads.
    const std::vector<int32_t> groups = {1, 1, 1, 1, 2, 2, 3, 3, 4, 4};
    int32_t aircraftGroups = 0;
    for (size_t w = 0; w < 10; ++w) {
        const Wave& wave = level->LIST_WAVE[w];
        EXPECT_EQ(wave.iIndex, static_cast<int32_t>(w) + 1);
        ASSERT_EQ(wave.LIST_UNIT_WAVE.size(), static_cast<size_t>(groups[w])) << "wave " << w + 1;
        int32_t air = 0;
        for (const UnitWave& g : wave.LIST_UNIT_WAVE) {
            // A group's size depends on how many groups share the wave, not on the wave's number.
            EXPECT_EQ(g._iNumber, BattleRules::GroupSize(groups[w]));
            EXPECT_EQ(g.iTotalRoadSameTime, groups[w]);
            EXPECT_FALSE(g.isCompleted);
            const bool isAir = g._eEnemyId == ENEMY_ID::AirPlane_1;
            EXPECT_EQ(g.eKindOfEnemy, isAir ? KIND_OF_ENEMY::airforce : KIND_OF_ENEMY::infantry);
            EXPECT_EQ(g._road->eRoad, isAir ? KIND_OF_ROAD::airforce : KIND_OF_ROAD::infantry);
            air += isAir ? 1 : 0;
        }
        EXPECT_LE(air, 1) << "wave " << w + 1;
        aircraftGroups += air;
        // A set drops duplicates, so equal sizes mean that no road was handed to two groups of the
        // wave. The air road is kept out of this list.
        const std::set<isRoad*> distinct(wave.LIST_ROAD_IS_USED.begin(), wave.LIST_ROAD_IS_USED.end());
        EXPECT_EQ(distinct.size(), wave.LIST_ROAD_IS_USED.size());
        EXPECT_EQ(distinct.count(Road("Road_Air")), 0u);
    }
    EXPECT_GT(aircraftGroups, 0); // the seed does draw aircraft, so the limit was exercised
    EXPECT_TRUE(engine::Log::Contains("_enemy AirPlane_1"));
    EXPECT_TRUE(engine::Log::Contains("_enemy Soldier"));
}

TEST_F(WavesTest, ContentWithoutAFittingRoadOrTypeNeitherHangsNorCrashes) {
    LevelPlan plan;
    plan.maxWave = 10;
    plan.enemies = {ENEMY_ID::AirPlane_1, ENEMY_ID::Soldier};
    // Both roads are for aircraft, so a soldier group can find no road.
    plan.roads = {{"Road_Air", {{0.f, 5.f}, {9.f, 5.f}}}, {"Road_Air", {{0.f, 6.f}, {9.f, 6.f}}}};
    SpawnLevel(plan);
    ASSERT_EQ(level->LIST_WAVE.size(), 10u);
    EXPECT_EQ(level->GetRoadFor_Infantry(), nullptr);
    // Cleared after the level is built, so the warning checked below has to come from Load().
    engine::Log::Clear();
    int32_t soldierGroups = 0;
    for (Wave& wave : level->LIST_WAVE)
        for (UnitWave& g : wave.LIST_UNIT_WAVE) {
            if (g._eEnemyId != ENEMY_ID::Soldier) continue;
            ++soldierGroups;
            EXPECT_EQ(g._road, nullptr);
            // Without a road, Load() must log the group and return without sending anyone, which
            // the enemy total of 0 confirms.
            g.Load();
        }
    // Without this the test would pass unnoticed if the draws had produced no soldier group.
    ASSERT_GT(soldierGroups, 0);
    EXPECT_EQ(registry->iTotalEnemy, 0);
    EXPECT_TRUE(engine::Log::Contains("no road for a group of Soldier"));
}

TEST_F(WavesTest, AircraftOnlyLevelStopsComposingAtTheSecondGroup) {
    LevelPlan plan;
    plan.maxWave = 4;
    plan.enemies = {ENEMY_ID::AirPlane_1, ENEMY_ID::AirPlane_2};
    plan.roads = {{"Road_Air", {{0.f, 5.f}, {9.f, 5.f}}},
                  {"Road_1", {{0.f, 0.f}, {9.f, 0.f}}},
                  {"Road_2", {{0.f, 1.f}, {9.f, 1.f}}},
                  {"Road_3", {{0.f, 2.f}, {9.f, 2.f}}}};
    SpawnLevel(plan);
    ASSERT_EQ(level->LIST_WAVE.size(), 4u);
    // Makes sure the last wave had room for a second group. It still gets one, because only
    // aircraft could fill the second place and a wave takes a single aircraft group; composing has
    // to stop there rather than draw forever.
    ASSERT_GT(level->LIST_WAVE[3].iTotalRoadSameTime, 1);
    for (const Wave& wave : level->LIST_WAVE) EXPECT_EQ(wave.LIST_UNIT_WAVE.size(), 1u);
}

TEST_F(WavesTest, GroupInitDerivesKindAndCount) {
    // The first argument is the number of groups in the wave: 3 gives groups of 8, and 1 gives a
    // group of 10.
    UnitWave air(3, ENEMY_ID::AirPlane_2);
    air.Init();
    EXPECT_EQ(air.eKindOfEnemy, KIND_OF_ENEMY::airforce);
    EXPECT_EQ(air._iNumber, 8);
    UnitWave tanks(1, ENEMY_ID::Tank_1);
    tanks.Init();
    // Ground vehicles count as infantry here; the kind decides between ground and air roads.
    EXPECT_EQ(tanks.eKindOfEnemy, KIND_OF_ENEMY::infantry);
    EXPECT_EQ(tanks._iNumber, 10);
    // A wave without groups has nothing to wait for, so it counts as completed.
    EXPECT_TRUE(Wave().isCompleted());
}

TEST_F(WavesTest, CarGroupSendsEveryFourSecondsAndCompletesAfterTheLastPause) {
    SpawnLevel(OneRoadLevel({ENEMY_ID::Car_1}));
    status->CURRENT_STATUS = GAME_STATUS::WaittingUser; // the run ignores the status
    BornCounter born;
    TheEventManager::OnEnemyBorned.Subscribe(&born, &BornCounter::Borned);
    UnitWave group(1, ENEMY_ID::Car_1);
    group.Init();
    // A group made by hand has no wave to pick its road, so the road is set here, before Load()
    // needs it.
    group._road = Road("Road_1");
    group.Load();
    // The first car leaves inside Load() itself, without waiting for the first pause.
    EXPECT_EQ(born.count, 1);
    Advance(3.9f);
    EXPECT_EQ(born.count, 1);
    Advance(0.2f);
    EXPECT_EQ(born.count, 2);
    // The cars leave at 0, 4, ... 36 s, so all ten are out by now. The group still waits for its
    // last pause, which ends at 40 s.
    Advance(35.7f); // 39.8 s
    EXPECT_EQ(born.count, 10);
    EXPECT_FALSE(group.isCompleted);
    Advance(0.3f);
    EXPECT_TRUE(group.isCompleted);
    EXPECT_EQ(born.count, 10);
    // Completion means that everything was sent, not that it was killed.
    EXPECT_TRUE(group._theEnemy.Get() != nullptr && group._theEnemy->ALIVE);
    // The event is static and holds the address of a local object, so the link has to be cut
    // before `born` goes out of scope.
    TheEventManager::OnEnemyBorned.Unsubscribe(&born, &BornCounter::Borned);
}

TEST_F(WavesTest, PoolsParkTenCopiesAndGrowOnDemand) {
    engine::Log::Clear();
    SpawnLevel(OneRoadLevel({ENEMY_ID::Tank_2, ENEMY_ID::Soldier}));
    EXPECT_TRUE(engine::Log::Contains("CREATE ENEMY POOL: DONE!"));
    auto& pools = registry->ENEMY_POOL.LIST_POOL;
    ASSERT_EQ(pools.size(), 2u);
    // The plan names Tank_2 first, so the pools do not follow the plan's order.
    EXPECT_EQ(pools[0].eEnemyId, ENEMY_ID::Soldier);
    EXPECT_EQ(pools[1].eEnemyId, ENEMY_ID::Tank_2);
    EXPECT_EQ(registry->ENEMY_POOL.GetUnitPool(ENEMY_ID::Car_1), nullptr);
    EnenyPool::UnitPool* tanks = registry->ENEMY_POOL.GetUnitPool(ENEMY_ID::Tank_2);
    EXPECT_EQ(tanks->objPrefab, Record(ENEMY_ID::Tank_2).objPrefab);
    ASSERT_EQ(tanks->LIST_ENEMY.size(), 10u);
    for (auto& ref : tanks->LIST_ENEMY) {
        EXPECT_FALSE(ref->activeSelf());
        EXPECT_EQ(ref->transform().position(), Vector3(1000.f, 1000.f, 0.f)); // parked far outside the view
    }
    std::vector<GameObject*> taken;
    for (int i = 0; i < 11; ++i) {
        taken.push_back(tanks->GetEnemy());
        // GetEnemy() only picks an idle copy. Without switching it on, the next call would return
        // the same one. Eleven calls are one more than the ten parked copies and force a growth.
        taken.back()->SetActive(true);
    }
    EXPECT_EQ(tanks->iTotalEnemy, 11);
    EXPECT_EQ(tanks->LIST_ENEMY.size(), 11u);
    EXPECT_EQ(std::set<GameObject*>(taken.begin(), taken.end()).size(), 11u);
    taken[4]->SetActive(false);
    EXPECT_EQ(tanks->GetEnemy(), taken[4]);
    engine::Destroy(taken[4]);
    // The step lets the destruction take effect before the pool is asked again.
    engine::Runtime::Current().Step(1.f / 60.f);
    GameObject* fresh = tanks->GetEnemy(); // a destroyed copy is skipped; the pool grows
    EXPECT_NE(fresh, nullptr);
    // Rises from 11 to 12 although one copy was destroyed, so it does not tell how many are left.
    EXPECT_EQ(tanks->iTotalEnemy, 12);
}

// Copies leave and return in a shuffled order across many growths: the pool always hands out
// the first idle copy of its list, as a scan from the front would find it.
TEST_F(EnemySideTest, PoolHandsOutTheFirstIdleCopyAfterShuffledDepartures) {
    SpawnLevel(OneRoadLevel({ENEMY_ID::Tank_2}));
    EnenyPool::UnitPool* tanks = registry->ENEMY_POOL.GetUnitPool(ENEMY_ID::Tank_2);
    // The plain front-to-back scan is the yardstick for the pool's own way of finding a copy. It
    // returns null when every copy is busy.
    auto firstIdle = [&]() -> GameObject* {
        for (auto& ref : tanks->LIST_ENEMY)
            if (GameObject* o = ref.Get(); o && !o->activeInHierarchy()) return o;
        return nullptr;
    };
    uint32_t rng = 9;
    // A small generator with a fixed start, so that a failing step can be repeated. The shift
    // drops the low bits, which repeat quickly in generators of this kind.
    auto next = [&rng] { return rng = rng * 1664525u + 1013904223u, rng >> 8; };
    for (int step = 0; step < 3000; ++step) {
        // About two steps in three take a copy and the rest try to send one back, so the pool
        // keeps growing while gaps open all over the list.
        if (next() % 3 != 0) {
            // Has to be looked up before GetEnemy(), which may lengthen the list.
            GameObject* expected = firstIdle();
            GameObject* got = tanks->GetEnemy();
            if (expected)
                ASSERT_EQ(got, expected) << "step " << step;
            else
                ASSERT_EQ(got, tanks->LIST_ENEMY.back().Get()) << "step " << step;
            got->SetActive(true);
        } else {
            GameObject* o = tanks->LIST_ENEMY[next() % tanks->LIST_ENEMY.size()].Get();
            // The index may hit a copy that is already idle; such a step changes nothing.
            if (auto* enemy = o->GetComponent<TheEnemy>(); o->activeSelf()) enemy->Die();
        }
    }
    // Confirms that the run went through many growths, from ten copies to over a hundred.
    EXPECT_GT(tanks->LIST_ENEMY.size(), 100u);
}

} // namespace
} // namespace enemy_test
