// The shared defender: timers, target holding, range test, turning, levels, clicks and selling.
#include <cmath>

#include "engine/Weak.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/ThePrefabLevel.h"
#include "test_defender_fixture.h"

namespace defender_test {
namespace {

// Steps a single ThePlayer through game time against enemies that stand where they are put, and
// reads health, level, badge and pooled effects just before and just after something is due. Two
// separate ticks drive it: a target update, which fills CURRENT_ENEMY shortly after the build, and
// a shot tick once per one-second reload, which fires at the held target or drops it when it is
// out of range. Run lengths add up from the build, so changing one moves every later check in that
// test. Upgrade and Sell are called directly, while level-up support and background clicks arrive
// as TheEventManager posts.
class ThePlayerTest : public DefenderTest {
protected:
    // Build stores the address of this data in the defender, so it has to outlive every defender
    // of the test.
    DefenderData data = MakeDefenderData(DEFENDER::soldier_normal);

    // The level is set in the hook that runs before the tree wakes, so the defender starts with
    // the badge and damage of that level instead of being upgraded to it.
    ThePlayer* BuildAt(Vector2 at, LEVEL level = LEVEL::level_1) {
        return Build<ThePlayer>(at, data, [level](ThePlayer& p, GameObject&) { p.eLevel = level; });
    }
    static engine::Transform& Body(ThePlayer* p) { return *p->thisRotationTran; }
};

// With damage 10 at level_1, the checks at 0.95 s and 1.05 s enclose the first shot at 1 s, which
// takes the enemy from 1000 to 990.
TEST_F(ThePlayerTest, FirstShotOneSecondAfterBuildAndATenthOfASecondAfterAnUpgrade) {
    TheEnemy* enemy = SpawnEnemy({1.f, 0.f});
    ThePlayer* p = BuildAt({0.f, 0.f});
    Run(0.95f);
    EXPECT_TRUE(p->CURRENT_ENEMY.Is(enemy));
    EXPECT_EQ(enemy->iCurrentHP, 1000);
    Run(0.1f);
    EXPECT_EQ(enemy->iCurrentHP, 990);

    Run(0.45f); // 1.5 s
    p->Upgrade();
    EXPECT_EQ(p->eLevel, LEVEL::level_2);
    EXPECT_EQ(p->iDamage, 20);
    EXPECT_FLOAT_EQ(p->fRange, kRange);
    EXPECT_FLOAT_EQ(p->fReloadTime, 1.f);
    // The upgrade restarts the shot timer, so the next shot falls at 1.6 s, between the checks at
    // 1.55 s and 1.65 s, and already deals the level_2 damage: 990 - 20 = 970.
    Run(0.05f);
    EXPECT_EQ(enemy->iCurrentHP, 990);
    Run(0.1f);
    EXPECT_EQ(enemy->iCurrentHP, 970);
    // The old period is gone: the next shot is one reload after the restarted one.
    Run(0.9f);
    // This is 2.55 s. The first timer would have fired at 2 s and left 950 here; the restarted one
    // fires at 2.6 s.
    EXPECT_EQ(enemy->iCurrentHP, 970);
    Run(0.1f);
    EXPECT_EQ(enemy->iCurrentHP, 950);
}

TEST_F(ThePlayerTest, StartAndUpgradeShowBadgeCirclesAndEffectsAtTheDefender) {
    ThePlayer* p = BuildAt({1.f, 2.f});
    EXPECT_EQ(p->POS(), (Vector3{1.f, 2.f, 1.f})); // moved to z = 1 when created
    // One frame has to pass before the badge, circle, smoke and start angle can be read.
    Run(0.02f);
    ASSERT_NE(p->m_sLevel->sprite, nullptr);
    EXPECT_EQ(p->m_sLevel->sprite->name, "Test/Badge_1");
    auto circles = Shown(TheEnumManager::POOL::circle_distance_of_player);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->transform().position(), p->POS());
    EXPECT_EQ(circles[0]->transform().localScale(), (Vector3{kRange, kRange, kRange}));
    ASSERT_EQ(Shown(TheEnumManager::POOL::eff_smock_of_build_soldier).size(), 1u);
    EXPECT_TRUE(Shown(TheEnumManager::POOL::eff_level_up).empty());
    float startAngle = Body(p).rotation().eulerZ();
    EXPECT_FLOAT_EQ(startAngle, std::round(startAngle)); // a whole random angle

    p->Upgrade();
    EXPECT_EQ(p->m_sLevel->sprite->name, "Test/Badge_2");
    auto sparkles = Shown(TheEnumManager::POOL::eff_level_up);
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->transform().position(), p->POS());
    // The circle from the build is still showing, so the upgrade adds a second one beside it.
    EXPECT_EQ(Shown(TheEnumManager::POOL::circle_distance_of_player).size(), 2u);
}

TEST_F(ThePlayerTest, KeepsItsTargetUntilAShotFindsItOutOfRangeOrItIsDestroyed) {
    TheEnemy* far = SpawnEnemy({2.f, 0.f});
    ThePlayer* p = BuildAt({0.f, 0.f});
    Run(0.2f);
    ASSERT_TRUE(p->CURRENT_ENEMY.Is(far));
    TheEnemy* near = SpawnEnemy({0.5f, 0.f});
    Run(1.0f); // 1.2 s: one shot, at the held target
    EXPECT_EQ(far->iCurrentHP, 990);
    EXPECT_EQ(near->iCurrentHP, 1000);
    EXPECT_TRUE(p->CURRENT_ENEMY.Is(far));

    // 3 units is beyond the 2.2 range, but the target is held until the shot tick at 2 s tests the
    // distance. That tick is spent on dropping it, so the enemy at 0.5 units is not hit until 3 s.
    far->POS({3.f, 0.f});
    Run(0.85f); // 2.05 s: the shot tick drops it and fires nothing
    EXPECT_FALSE(p->CURRENT_ENEMY);
    EXPECT_EQ(far->iCurrentHP, 990);
    EXPECT_EQ(near->iCurrentHP, 1000);
    Run(0.1f); // the next target update takes the nearer one
    EXPECT_TRUE(p->CURRENT_ENEMY.Is(near));
    Run(1.0f);
    EXPECT_EQ(near->iCurrentHP, 990);

    // Death clears the held target at once, with no tick in between.
    near->Die();
    EXPECT_FALSE(p->CURRENT_ENEMY);
}

TEST_F(ThePlayerTest, AnotherTargetingModeLooksAgainAtEveryUpdateAndItsShotsAreCounted) {
    TheEnemy* weak = SpawnEnemy({1.f, 0.f}, 100);
    ThePlayer* p = BuildAt({0.f, 0.f});
    Run(0.2f);
    ASSERT_TRUE(p->CURRENT_ENEMY.Is(weak));
    p->eTargeting = BattleRules::TARGETING::strongest;
    TheEnemy* tough = SpawnEnemy({2.f, 0.f}, 500);
    Run(0.4f); // the next update takes the tougher one
    EXPECT_TRUE(p->CURRENT_ENEMY.Is(tough));
    p->eTargeting = BattleRules::TARGETING::nearest;
    // This enemy is both nearer and tougher than the held one (900 against 490 to 500), so a fresh
    // search in either mode would switch to it. Staying on the old target shows that nearest does
    // not search while it holds one.
    SpawnEnemy({0.5f, 0.f}, 900);
    Run(0.5f); // 1.1 s: nearest holds what it has and fires at it
    EXPECT_TRUE(p->CURRENT_ENEMY.Is(tough));
    EXPECT_EQ(tough->iCurrentHP, 490);
    EXPECT_EQ(p->m_tally.damage, 10);
    // The tally counts health actually removed: a 10 damage shot at an enemy with 4 left adds 4,
    // giving 14, and one kill.
    tough->iCurrentHP = 4;
    Run(1.f);
    EXPECT_EQ(p->m_tally.damage, 14);
    EXPECT_EQ(p->m_tally.kills, 1);
}

// The range test includes its limit: 2.2 is hit at 1 s, while 2.21 is dropped at the 2 s tick
// without losing health.
TEST_F(ThePlayerTest, AnEnemyExactlyAtRangeIsShotAndOneJustBeyondIsDropped) {
    TheEnemy* enemy = SpawnEnemy({kRange, 0.f});
    ThePlayer* p = BuildAt({0.f, 0.f});
    Run(1.1f);
    EXPECT_EQ(enemy->iCurrentHP, 990);
    enemy->POS({kRange + 0.01f, 0.f});
    Run(1.0f);
    EXPECT_EQ(enemy->iCurrentHP, 990);
    EXPECT_FALSE(p->CURRENT_ENEMY);
}

TEST_F(ThePlayerTest, TimeScaleZeroStopsTargetingAndShooting) {
    TheEnemy* enemy = SpawnEnemy({1.f, 0.f});
    engine::Time::timeScale(0.f);
    ThePlayer* p = BuildAt({0.f, 0.f});
    Run(3.f);
    EXPECT_FALSE(p->CURRENT_ENEMY);
    EXPECT_EQ(enemy->iCurrentHP, 1000);
    engine::Time::timeScale(1.f);
    // The 3 s at scale zero did not count towards either timer: the target comes within 0.15 s and
    // the shot at 1 s of scaled time, just as after a new build.
    Run(0.15f);
    EXPECT_TRUE(p->CURRENT_ENEMY.Is(enemy));
    Run(0.9f);
    EXPECT_EQ(enemy->iCurrentHP, 990);
}

TEST_F(ThePlayerTest, OutsidePlayingTheTargetUpdatesButNothingShootsOrTurns) {
    status->CURRENT_STATUS = GAME_STATUS::WaittingUser;
    TheEnemy* enemy = SpawnEnemy({0.f, 1.f});
    ThePlayer* p = BuildAt({0.f, 0.f});
    // The body gets its random start angle in the first frame, so the reference rotation is taken
    // after it.
    Run(0.02f);
    engine::Quaternion start = Body(p).rotation();
    Run(1.5f);
    EXPECT_TRUE(p->CURRENT_ENEMY.Is(enemy));
    EXPECT_EQ(enemy->iCurrentHP, 1000);
    EXPECT_EQ(Body(p).rotation(), start);
    status->CURRENT_STATUS = GAME_STATUS::Playing;
    // The shot timer kept ticking while the status was not Playing, so the shot comes on the
    // existing beat, not one full reload after the change.
    Run(0.6f); // the 2 s tick
    EXPECT_EQ(enemy->iCurrentHP, 990);
}

TEST_F(ThePlayerTest, TurnsNineDegreesPerFrameAtAnySpeedUntilItFacesTheTarget) {
    SpawnEnemy({0.f, 1.f}); // straight up: the goal is no rotation
    ThePlayer* p = BuildAt({0.f, 0.f});
    Run(0.2f);
    ASSERT_TRUE(p->CURRENT_ENEMY);
    engine::Time::timeScale(2.f);
    Body(p).rotation(engine::Quaternion::AngleZ(90.f));
    engine::Runtime::Current().Step(1.f / 60.f);
    EXPECT_NEAR(Body(p).rotation().eulerZ(), 81.f, 0.01f);
    engine::Time::timeScale(0.5f);
    engine::Runtime::Current().Step(1.f / 60.f);
    EXPECT_NEAR(Body(p).rotation().eulerZ(), 72.f, 0.01f);
    // Two steps took the body from 90 to 72 degrees, at double and at half speed alike; eight more
    // of 9 degrees end exactly at 0.
    for (int i = 0; i < 8; ++i) engine::Runtime::Current().Step(1.f / 60.f);
    Vector3 up = Body(p).rotation() * Vector3{0.f, 1.f, 0.f};
    EXPECT_NEAR(up.x, 0.f, 1e-4f);
    EXPECT_NEAR(up.y, 1.f, 1e-4f);
}

TEST_F(ThePlayerTest, LevelUpSupportAndUpgradeStopAtLevelSeven) {
    struct Case {
        LEVEL start;
        bool actived;
        LEVEL want;
    };
    const Case cases[] = {
        {LEVEL::level_3, true, LEVEL::level_4},
        {LEVEL::level_6, true, LEVEL::level_7},
        {LEVEL::level_7, true, LEVEL::level_7},
        {LEVEL::level_3, false, LEVEL::level_3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::Name(c.start));
        ThePlayer* p = BuildAt({0.f, 0.f}, c.start);
        Run(0.02f);
        TheEventManager::PostSupportEvent_LevelUp(c.actived);
        EXPECT_EQ(p->eLevel, c.want);
        EXPECT_EQ(p->iDamage, data.GetDamage(c.want));
        // Each case needs the earlier defender gone, since it would also answer the next level-up
        // post; the frame that follows lets the destruction finish.
        engine::Destroy(&p->gameObject());
        Run(0.02f);
    }
}

TEST_F(ThePlayerTest, UpgradeAtLevelSevenKeepsLevelDamageAndShotTimer) {
    TheEnemy* enemy = SpawnEnemy({1.f, 0.f});
    ThePlayer* p = BuildAt({0.f, 0.f}, LEVEL::level_7);
    Run(0.5f);
    p->Upgrade();
    EXPECT_EQ(p->eLevel, LEVEL::level_7);
    EXPECT_EQ(p->iDamage, 70);
    EXPECT_EQ(p->m_sLevel->sprite->name, "Test/Badge_7");
    EXPECT_TRUE(Shown(TheEnumManager::POOL::eff_level_up).empty());
    // This reaches 0.7 s, past the 0.6 s at which a restarted timer would have fired. The original
    // tick at 1 s then deals the level_7 damage: 1000 - 70 = 930.
    Run(0.2f); // no restarted timer firing 0.1 s later
    EXPECT_EQ(enemy->iCurrentHP, 1000);
    Run(0.4f);
    EXPECT_EQ(enemy->iCurrentHP, 930);
}

TEST_F(ThePlayerTest, BackgroundClickSelectsOnlyCloserThanHalfAUnit) {
    Main_Gameplay* main = nullptr;
    {
        // The scope holds back waking until it closes, so the component is already disabled by
        // then, yet Instance is still set.
        engine::BuildScope scope;
        main = engine::CreateObject("Main")->AddComponent<Main_Gameplay>();
        main->enabled(false); // only its selection is used here
    }
    ASSERT_EQ(Main_Gameplay::Instance, main);
    ThePlayer* p = BuildAt({1.f, 1.f});
    struct Case {
        Vector2 click;
        bool selects;
    };
    // The limit is strict: a click exactly 0.5 away on either axis selects nothing, while 0.49
    // does.
    const Case cases[] = {{{1.5f, 1.f}, false}, {{1.f, 0.5f}, false}, {{1.49f, 1.f}, true}, {{1.f, 1.f}, true}};
    for (const Case& c : cases) {
        // Without the reset, the selection from the third case would let the fourth pass by
        // itself.
        main->_theplayer.reset();
        TheEventManager::PostEvent_OnClickBG(c.click);
        EXPECT_EQ(main->_theplayer.Is(p), c.selects) << c.click.x << "," << c.click.y;
    }
}

TEST_F(ThePlayerTest, SellRefundsTheCurrentLevelAndLeavesABuildSpotWhereItStood) {
    // Sell pays into this level's coins. The two upgrades below take nothing from them, so 100 +
    // 15 = 115 is the refund alone.
    ThePrefabLevel* level = engine::CreateObject("Level")->AddComponent<ThePrefabLevel>();
    level->COIN(100);
    ThePlayer* p = BuildAt({1.5f, -0.5f});
    Run(0.02f);
    p->Upgrade();
    p->Upgrade(); // level_3: POWER 6, so 5 coins per power x 6 / 2
    // The defender is destroyed by the sale, so a weak reference is used to ask about it
    // afterwards.
    engine::Weak<ThePlayer> ref(p);
    const size_t smokeBefore = Shown(TheEnumManager::POOL::eff_smock_of_build_soldier).size();
    p->Sell();
    EXPECT_EQ(level->COIN(), 115);
    GameObject* spot = engine::FindObject("BuildSpot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->transform().position(), (Vector3{1.5f, -0.5f, 1.f}));
    EXPECT_EQ(Shown(TheEnumManager::POOL::eff_smock_of_build_soldier).size(), smokeBefore + 1);
    Run(0.02f);
    EXPECT_FALSE(ref);
    // Its click handler went with it.
    EXPECT_EQ(TheEventManager::OnClickBG.Count(), 0u);
}

} // namespace
} // namespace defender_test
