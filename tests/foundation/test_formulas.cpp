/*
 * Checks the foundation formulas against hand-worked tables: defender prices, reload, range and
 * damage, enemy hit points, carried soldiers, and the gems and stars paid out. Most tests call the
 * static functions of Formulas directly, while others go through the data records that forward to
 * them. Those records take the coin unit, gem rate, difficulty and world from the shared
 * FoundationContext, so the tests that fill it use a fixture that resets it. Tests of chance seed
 * the shared engine::Random first and, where it matters, count its draws. The last test covers the
 * lookups that find a record by its key.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/Random.h"
#include "game/foundation/CharacterLists.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/Formulas.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/GameConfgData.h"
#include "game/foundation/ItemSupportManager.h"

namespace {

using namespace TheEnumManager;

class FoundationFormulaContext : public ::testing::Test {
protected:
    // The test bodies store addresses of their own local variables in the shared context. Reset
    // drops those pointers after each test, so a later one can't read through an address whose
    // variable is gone.
    void TearDown() override { FoundationContext::Reset(); }
};

// One entry per level, level_1 first. Prices come from it: the first entry times the unit is the
// build price, a level's own entry gives the sell price, and the step to the next entry gives the
// upgrade price.
const std::vector<int32_t> kPower = {4, 6, 9, 13, 18, 24, 31};

TEST(DefenderPrices, BuildSellAndUpgradeTruncateAfterTheIntegerProduct) {
    EXPECT_EQ(Formulas::BuildPrice(kPower, 5), 20);
    // With unit 5, level_2 sells for 6 x 5 x .5 = 15. Its upgrade multiplies the step to level_3,
    // 9 - 6 = 3, by 5 and then by 1.5, and 22.5 is cut to 22. Multiplying by the unit comes before
    // the cut, so a different order could change odd products.
    const std::vector<std::tuple<LEVEL, int32_t, int32_t>> rows = {
        // level, sell, upgrade (unit 5)
        {LEVEL::level_1, 10, 15}, // 20 x .5; 10 x 1.5
        {LEVEL::level_2, 15, 22}, // 30 x .5; 15 x 1.5 = 22.5
        {LEVEL::level_3, 22, 30}, // 45 x .5 = 22.5
        {LEVEL::level_6, 60, 52}, // 120 x .5; 35 x 1.5 = 52.5
        {LEVEL::level_7, 77, 0},  // 155 x .5 = 77.5; the top level has no upgrade
    };
    for (auto [level, sell, upgrade] : rows) {
        SCOPED_TRACE(Name(level));
        EXPECT_EQ(Formulas::SellPrice(kPower, level, 5), sell);
        EXPECT_EQ(Formulas::UpgradePrice(kPower, level, 5), upgrade);
    }
}

TEST(DefenderPrices, TopLevelAndMissingEntriesCostNothing) {
    // level_7 is 0 whatever the list holds, even a falling one.
    EXPECT_EQ(Formulas::UpgradePrice({9, 9, 9, 9, 9, 9, 100, 1}, LEVEL::level_7, 5), 0);
    // The upgrade from level_2 needs the third entry, which a list of two lacks, so the price is 0
    // instead of a read past the end. The next two checks expect the same for a level beyond
    // level_7 and for an empty list.
    EXPECT_EQ(Formulas::UpgradePrice({4, 6}, LEVEL::level_2, 5), 0);
    EXPECT_EQ(Formulas::SellPrice(kPower, static_cast<LEVEL>(7), 5), 0);
    EXPECT_EQ(Formulas::BuildPrice({}, 5), 0);
}

TEST_F(FoundationFormulaContext, DefenderMethodsUseTheDataRootsUnit) {
    DefenderData d;
    d.POWER = kPower;
    d.LIST_DAMAGE = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(d.iBuildPrice(), 20); // initial UNIT 5 before a data root exists

    GameConfgData root;
    root.UNIT_COIN_PER_DEFENDER_POWER = 7;
    // The context keeps a pointer to root, so from here the unit is 7: building costs 4 x 7 = 28,
    // and level_3 sells for 9 x 7 x .5 = 31.5, cut to 31.
    FoundationContext::Current().gameConfig = &root;
    EXPECT_EQ(d.iBuildPrice(), 28);
    EXPECT_EQ(d.GetSellPrice(LEVEL::level_3), 31);    // 63 x .5
    EXPECT_EQ(d.GetPriceUpgrade(LEVEL::level_1), 21); // 14 x 1.5
    EXPECT_EQ(d.GetDamage(LEVEL::level_4), 4);
    // A level below the first must give 0 instead of indexing the damage list with a negative
    // number.
    EXPECT_EQ(d.GetDamage(static_cast<LEVEL>(-1)), 0);
}

TEST(DefenderReloadAndRange, ClassesMapToSecondsAndUnits) {
    // The last pair casts a number outside the named classes and expects the fallback of 1 second.
    // The range table below does the same with -2 and 1 unit.
    const std::vector<std::pair<RELOAD, float>> reloads = {
        {RELOAD::super_fast, 0.25f}, {RELOAD::very_fast, 0.5f}, {RELOAD::fast, 0.7f},          {RELOAD::medium, 1.0f},
        {RELOAD::slow, 2.0f},        {RELOAD::very_slow, 3.0f}, {static_cast<RELOAD>(6), 1.0f}};
    for (auto [r, seconds] : reloads) EXPECT_FLOAT_EQ(Formulas::ReloadSeconds(r), seconds) << Name(r);

    const std::vector<std::pair<RANGE, float>> ranges = {
        {RANGE::wide, 3.5f}, {RANGE::medium, 2.2f}, {RANGE::small, 1.5f}, {static_cast<RANGE>(-2), 1.0f}};
    for (auto [r, units] : ranges) EXPECT_FLOAT_EQ(Formulas::RangeUnits(r), units) << Name(r);

    DefenderData d;
    d.eReload = RELOAD::slow;
    d.eRange = RANGE::small;
    EXPECT_FLOAT_EQ(d.fReload(), 2.0f);
    EXPECT_FLOAT_EQ(d.fRange(), 1.5f);
}

// Power at index i is base + bien x trunc(i^1.7), and damage is power x seconds / units,
// truncated. The power term is cut before bien multiplies it: for base 20 and bien 3, index 3
// gives 3^1.7 = 6.47, cut to 6, so 20 + 18 = 38. Multiplying first would give 39.
TEST(PowerToDamage, BuildsTheSevenLevelCurve) {
    struct Case {
        int32_t base, bien;
        RELOAD reload;
        RANGE range;
        std::vector<int32_t> power, damage;
    };
    const std::vector<Case> cases = {
        // The truncated powers of i^1.7 themselves; 3 s / 1.5 units doubles them exactly.
        {0, 1, RELOAD::very_slow, RANGE::small, {0, 1, 3, 6, 10, 15, 21}, {0, 2, 6, 12, 20, 30, 42}},
        // 0.25 s / 3.5 units is p / 14, truncated.
        {20, 3, RELOAD::super_fast, RANGE::wide, {20, 23, 29, 38, 50, 65, 83}, {1, 1, 2, 2, 3, 4, 5}},
        // Classes outside the tables count as 1 s and 1 unit.
        {10,
         2,
         static_cast<RELOAD>(9),
         static_cast<RANGE>(9),
         {10, 12, 16, 22, 30, 40, 52},
         {10, 12, 16, 22, 30, 40, 52}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> power = {99, 99}, damage = {1}; // replaced, not appended to
        Formulas::PowerToDamage(c.base, c.bien, c.reload, c.range, power, damage);
        EXPECT_EQ(power, c.power) << c.base;
        EXPECT_EQ(damage, c.damage) << c.base;
    }
}

TEST(PowerToDamage, RecordCommandFillsItsListsAndSlowShortKindsHitHarder) {
    DefenderData slow, fast;
    slow.BASE_POWER = fast.BASE_POWER = 20;
    slow.iBienThienSpeed = fast.iBienThienSpeed = 4;
    slow.eReload = RELOAD::slow;
    slow.eRange = RANGE::small;
    fast.eReload = RELOAD::very_fast;
    fast.eRange = RANGE::wide;
    slow.Calculator_PowerToDamage();
    fast.Calculator_PowerToDamage();
    ASSERT_EQ(slow.POWER.size(), 7u);
    ASSERT_EQ(slow.LIST_DAMAGE.size(), 7u);
    // Reload and range enter only the damage, so two records with the same base and growth must
    // share one power list.
    EXPECT_EQ(slow.POWER, fast.POWER);
    EXPECT_EQ(slow.POWER[6], 20 + 4 * 21);
    EXPECT_EQ(slow.LIST_DAMAGE[0], 26); // 2 x 20 / 1.5 = 26.7
    EXPECT_EQ(fast.LIST_DAMAGE[0], 2);  // .5 x 20 / 3.5 = 2.86
    // The damage factors are 2 / 1.5 = 1.33 and .5 / 3.5 = 0.14. With powers starting at 20 the
    // gap survives truncation at each level.
    for (size_t i = 0; i < 7; ++i) EXPECT_GT(slow.LIST_DAMAGE[i], fast.LIST_DAMAGE[i]);
}

TEST(EnemyHp, GrowsWithDifficultyWorldAndWave) {
    // The rows fit base + world bonus + factor x wave cubed, truncated. The factor is .01 for
    // Easy, .02 for Normal and .05 for Hard; the bonus is 0 for map1, 10 for map2 and map3, and 15
    // for map4. The last row uses values outside both enums, which add nothing even at wave 30.
    const std::vector<std::tuple<int32_t, DIFFICUFT, MAP, int32_t, int32_t>> rows = {
        {100, DIFFICUFT::Hard, MAP::map4, 10, 165}, // 15 + 50 + 100
        {100, DIFFICUFT::Easy, MAP::map1, 0, 100},
        {50, DIFFICUFT::Normal, MAP::map2, 0, 60}, // wave 0: the world bonus alone
        {50, DIFFICUFT::Normal, MAP::map3, 5, 62}, // .02 x 125 = 2.5
        {80, DIFFICUFT::Easy, MAP::map1, 3, 80},   // .01 x 27 = .27
        {80, DIFFICUFT::Easy, MAP::map2, 10, 99},  // single precision: .01 x 10 x 10 x 10 = 9.999999
        {80, DIFFICUFT::Hard, MAP::map3, 20, 490}, // 10 + 400 + 80
        {40, static_cast<DIFFICUFT>(3), static_cast<MAP>(4), 30, 40},
    };
    for (auto [base, dif, map, wave, hp] : rows)
        EXPECT_EQ(Formulas::EnemyHp(base, dif, map, wave), hp) << Name(dif) << " " << Name(map) << " wave " << wave;
}

TEST_F(FoundationFormulaContext, GetHpFollowsThePlayersCurrentChoice) {
    EnemyConfigData tank;
    tank.iBaseHP = 100;
    EXPECT_EQ(tank.GetHp(10), 109); // Easy, map1 before a profile exists

    DIFFICUFT difficulty = DIFFICUFT::Hard;
    MAP world = MAP::map4;
    // The context holds pointers, not copies. Assigning to the two locals further down is
    // therefore enough to change what GetHp returns, without touching the context again.
    FoundationContext::Current().difficulty = &difficulty;
    FoundationContext::Current().currentMap = &world;
    EXPECT_EQ(tank.GetHp(10), 165);
    difficulty = DIFFICUFT::Normal;
    world = MAP::map2;
    EXPECT_EQ(tank.GetHp(0), 110);
}

TEST(CarryingSoldiers, NonCarriersNeverDrawAndCarriersCarryFortyPercent) {
    engine::Random::InitState(1234);
    EnemyConfigData car;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(car.isContainSoldier());
    // A non-carrier must answer without drawing. An extra draw would shift the shared random
    // sequence for whatever draws next.
    EXPECT_EQ(engine::Random::drawCount(), 0u);

    car.iSoldierToBring = 3;
    int carrying = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) carrying += car.isContainSoldier() ? 1 : 0;
    EXPECT_EQ(engine::Random::drawCount(), static_cast<uint64_t>(n));
    // At 20000 draws the standard deviation of a 40 percent share is about 0.0035, so the
    // tolerance of 0.02 is nearly six of them.
    EXPECT_NEAR(static_cast<double>(carrying) / n, 0.40, 0.02);
}

TEST(CarryingSoldiers, DecisionIsDrawBelowForty) {
    // Replays the same draws: the decision must be exactly Range(0, 100) < 40.
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        engine::Random::InitState(seed);
        std::vector<bool> expected;
        for (int i = 0; i < 200; ++i) expected.push_back(engine::Random::Range(0, 100) < 40);
        // Seeding again rewinds the generator, so the calls below see the same 200 draws as the
        // expected list. Any additional draw inside ContainSoldier would put the two out of step.
        engine::Random::InitState(seed);
        for (int i = 0; i < 200; ++i) ASSERT_EQ(Formulas::ContainSoldier(1), expected[i]) << seed;
    }
}

TEST_F(FoundationFormulaContext, CoinsToGemsNeverFallBelowOne) {
    // The quotient is truncated and then raised to at least 1: 44 / 15 gives 2, while 14 / 15
    // gives 0 and becomes 1. A negative amount also ends at 1, and so does a rate of 0, which must
    // not be divided by.
    const std::vector<std::pair<int32_t, int32_t>> rows = {{0, 1},  {14, 1}, {15, 1}, {29, 1},
                                                           {30, 2}, {44, 2}, {45, 3}, {-40, 1}};
    for (auto [coin, gems] : rows) EXPECT_EQ(Formulas::CoinToGem(coin, 15), gems) << coin;
    EXPECT_EQ(Formulas::CoinToGem(100, 0), 1);

    // The method uses the data root's rate, not its own instance's.
    GameConfgData root, stray;
    // With its own rate stray would return 45. The expected 3 and later 9 are 45 / 15 and 45 / 5,
    // both taken from root.
    stray.UNIT_GEM_TO_COIN = 1;
    FoundationContext::Current().gameConfig = &root;
    EXPECT_EQ(stray.ConvertCoinToGem(45), 3);
    root.UNIT_GEM_TO_COIN = 5;
    EXPECT_EQ(stray.ConvertCoinToGem(45), 9);
}

TEST(VictoryStars, FifteenHeartsTableAndBoundaries) {
    for (int32_t cur = 0; cur <= 15; ++cur) {
        // The limits are 30 and 85 percent of the starting hearts, truncated: 4 and 12 for 15
        // hearts. Fewer than the first gives one star, up to and including the second gives two,
        // and more gives three.
        const int32_t expected = cur <= 3 ? 1 : cur <= 12 ? 2 : 3;
        EXPECT_EQ(Formulas::VictoryStar(cur, 15), expected) << cur << " hearts";
    }
    const std::vector<std::tuple<int32_t, int32_t, int32_t>> rows = {
        {2, 10, 1}, {3, 10, 2}, {8, 10, 2},  {9, 10, 3},  // 3 and 8.5 -> 8
        {5, 20, 1}, {6, 20, 2}, {17, 20, 2}, {18, 20, 3}, // 6 and 17
        {0, 1, 2},  {1, 1, 3},                            // both thresholds truncate to 0
    };
    for (auto [cur, orig, stars] : rows)
        EXPECT_EQ(GameConfgData{}.GetVictoryStar(cur, orig), stars) << cur << "/" << orig;
}

TEST(VictoryGems, RangesPerDifficultyAndStars) {
    engine::Random::InitState(99);
    // The star factor fits 1, 1.2 and 1.5, truncated after the product. Easy draws 10 to 14, so
    // three stars give 15 to 21, since 14 x 1.5 = 21, and two stars end at 14 x 1.2 = 16.8, cut to
    // 16.
    const std::vector<std::tuple<int32_t, DIFFICUFT, int32_t, int32_t>> rows = {
        {1, DIFFICUFT::Easy, 10, 14},   {2, DIFFICUFT::Easy, 12, 16},   {3, DIFFICUFT::Easy, 15, 21},
        {1, DIFFICUFT::Normal, 15, 19}, {2, DIFFICUFT::Normal, 18, 22}, {3, DIFFICUFT::Normal, 22, 28},
        {1, DIFFICUFT::Hard, 20, 24},   {2, DIFFICUFT::Hard, 24, 28},   {3, DIFFICUFT::Hard, 30, 36},
    };
    for (auto [star, dif, lo, hi] : rows) {
        // The start values lie outside each row's range, so the first draw replaces both. Over 400
        // draws both ends of a five-value range are expected to turn up, which makes the equality
        // checks below meaningful.
        int32_t seenLo = 1000, seenHi = -1;
        for (int i = 0; i < 400; ++i) {
            const int32_t g = Formulas::VictoryGem(star, dif);
            seenLo = std::min(seenLo, g);
            seenHi = std::max(seenHi, g);
        }
        EXPECT_EQ(seenLo, lo) << star << " stars " << Name(dif);
        EXPECT_EQ(seenHi, hi) << star << " stars " << Name(dif);
    }
}

TEST(VictoryGems, OtherStarCountsPayNothingAndOtherDifficultiesDrawNothing) {
    engine::Random::InitState(5);
    EXPECT_EQ(Formulas::VictoryGem(0, DIFFICUFT::Hard), 0);
    EXPECT_EQ(Formulas::VictoryGem(4, DIFFICUFT::Easy), 0);
    EXPECT_EQ(engine::Random::drawCount(), 2u); // the base is drawn before the stars are looked at
    EXPECT_EQ(GameConfgData{}.GetVictoryGem(3, static_cast<DIFFICUFT>(3)), 0);
    // The count stays at 2 because an unknown difficulty returns before any draw, unlike an
    // unknown star count.
    EXPECT_EQ(engine::Random::drawCount(), 2u);

    // The base is exactly the draw Range(20, 25) for Hard.
    engine::Random::InitState(8);
    const int32_t base = engine::Random::Range(20, 25);
    engine::Random::InitState(8);
    EXPECT_EQ(Formulas::VictoryGem(1, DIFFICUFT::Hard), base);
}

TEST(RecordLookups, FirstRecordWithTheKeyOrNone) {
    CharacterLists lists;
    // Each record gets a key below, so the searches for an absent key can't match a record left at
    // its default. The checks compare addresses: a lookup returns the list's own element, and the
    // earlier of two equal keys wins.
    lists.LIST_DEFENDER.resize(3);
    lists.LIST_DEFENDER[0].eDefender = DEFENDER::rocket;
    lists.LIST_DEFENDER[1].eDefender = DEFENDER::cannon;
    lists.LIST_DEFENDER[2].eDefender = DEFENDER::cannon;
    lists.LIST_ENEMY.resize(2);
    lists.LIST_ENEMY[0].eEnemy = ENEMY_ID::Tank_2;
    lists.LIST_ENEMY[1].eEnemy = ENEMY_ID::Soldier;
    EXPECT_EQ(lists.GetDefenderData(DEFENDER::cannon), &lists.LIST_DEFENDER[1]);
    EXPECT_EQ(lists.GetDefenderData(DEFENDER::soldier_normal), nullptr);
    EXPECT_EQ(lists.GetEnemyData(ENEMY_ID::Soldier), &lists.LIST_ENEMY[1]);
    EXPECT_EQ(lists.GetEnemyData(ENEMY_ID::Tank_1), nullptr);

    ItemSupportManager items;
    items.LIST_ITEM_CONFIG.resize(3);
    items.LIST_ITEM_CONFIG[0].eSupport = SUPPORT::freeze;
    items.LIST_ITEM_CONFIG[1].eSupport = SUPPORT::coinX5;
    items.LIST_ITEM_CONFIG[2].eSupport = SUPPORT::coinX5;
    EXPECT_EQ(items.GetItemData(SUPPORT::coinX5), &items.LIST_ITEM_CONFIG[1]);
    EXPECT_EQ(items.GetItemData(SUPPORT::home_defense), nullptr);
}

} // namespace
