// The laser soldier's beam and the rocket launcher with its single rocket.
#include <cmath>

#include "game/battle/RocketLaucher.h"
#include "game/battle/SoldierLazer.h"
#include "game/battle/TheRocket.h"
#include "test_defender_fixture.h"

namespace defender_test {
namespace {

// Fixture for a defender whose beam is a child sprite, scaled along x to reach the target. The
// tests advance frames and compare the sprite's scale and direction with the enemy's position, so
// the drawing of the beam and the damage of its ticks are checked apart.
class SoldierLazerTest : public DefenderTest {
protected:
    DefenderData data = MakeDefenderData(DEFENDER::soldier_lazer);

    // The beam sprite sits inside the shot visual, so it is stretched only while that is shown.
    SoldierLazer* BuildLaser(Vector2 at) {
        return Build<SoldierLazer>(at, data, [](SoldierLazer& p, GameObject&) {
            p.thisTranLazer = &engine::CreateObject("Ray", p.m_objBeamBullet)->transform();
        });
    }
    // The world direction, in degrees, of the ray's stretched x axis.
    static float RayAngle(SoldierLazer* p) {
        // The angle is taken from the rotated x axis and not from the Euler value, so a tiny
        // negative turn reads as about 0 and not as nearly 360.
        const Vector3 axis = p->thisTranLazer->rotation() * Vector3{1.f, 0.f, 0.f};
        return std::atan2(axis.y, axis.x) * engine::kRad2Deg;
    }
};

TEST_F(SoldierLazerTest, BeamStretchesToTheTargetAndStaysUntilTheTickAfterItLeavesRange) {
    TheEnemy* enemy = SpawnEnemy({1.5f, 0.f});
    SoldierLazer* p = BuildLaser({0.f, 0.f});
    Run(0.5f);
    EXPECT_FALSE(p->m_objBeamBullet->activeSelf());
    EXPECT_EQ(p->thisTranLazer->localScale(), Vector3::one()); // not stretched while hidden
    Run(0.6f);                                                 // 1.1 s: first tick
    EXPECT_EQ(enemy->iCurrentHP, 990);
    EXPECT_TRUE(p->m_objBeamBullet->activeSelf());
    // The length is the distance times 0.6: an enemy 1.5 units away gives 0.9. pLaserScale must
    // hold the same length.
    EXPECT_NEAR(p->thisTranLazer->localScale().x, 1.5f * 0.6f, 1e-5f);
    EXPECT_EQ(p->thisTranLazer->localScale().y, 1.f);
    EXPECT_EQ(p->thisTranLazer->localScale().z, 0.f);
    EXPECT_NEAR(p->pLaserScale.x, 0.9f, 1e-5f);
    EXPECT_NEAR(RayAngle(p), 0.f, 0.01f); // stretched toward the target, not across it

    enemy->POS({2.f, 1.f}); // out of range (about 2.24)
    // This stops between two ticks. The beam has still followed the enemy, to sqrt(5) * 0.6 = 1.34
    // long and about 26.6 degrees up, because stretching goes by frame and not by tick.
    Run(0.5f);
    EXPECT_TRUE(p->m_objBeamBullet->activeSelf());
    EXPECT_NEAR(p->thisTranLazer->localScale().x, std::sqrt(5.f) * 0.6f, 1e-5f);
    EXPECT_NEAR(RayAngle(p), std::atan2(1.f, 2.f) * engine::kRad2Deg, 0.01f);
    Run(0.5f); // 2.1 s: the tick finds it out of range
    EXPECT_FALSE(p->m_objBeamBullet->activeSelf());
    EXPECT_FALSE(p->CURRENT_ENEMY);
    // Still the 990 left by the first tick: the one that finds the enemy out of range deals no
    // damage.
    EXPECT_EQ(enemy->iCurrentHP, 990);
}

TEST_F(SoldierLazerTest, DestroyedTargetHidesTheBeamAtOnce) {
    TheEnemy* enemy = SpawnEnemy({1.f, 0.f});
    SoldierLazer* p = BuildLaser({0.f, 0.f});
    Run(1.1f);
    ASSERT_TRUE(p->m_objBeamBullet->activeSelf());
    // No frame runs between the death and the checks, so the beam has to be hidden by the
    // departure itself and not by the next tick.
    enemy->Die();
    EXPECT_FALSE(p->m_objBeamBullet->activeSelf());
    EXPECT_FALSE(p->CURRENT_ENEMY);
}

class RocketTest : public DefenderTest {
protected:
    DefenderData data = MakeDefenderData(DEFENDER::rocket);

    RocketLaucher* BuildLauncher(Vector2 at) {
        return Build<RocketLaucher>(at, data, [](RocketLaucher& p, GameObject& root) {
            GameObject* obj = engine::CreateObject("Rocket", &root);
            // The rocket starts inactive, so Flying is false until the first shot.
            obj->SetActive(false);
            p.thisRocket = obj->AddComponent<TheRocket>();
            p.thisRocket->thisOwerPlayer = &p;
        });
    }
    // A rocket counts as in the air exactly while its object is active; the tests read its
    // deactivation as the landing.
    static bool Flying(RocketLaucher* p) { return p->thisRocket->gameObject().activeSelf(); }
    // Steps frames until `done` holds (at most `seconds`).
    template <class F>
    void RunUntil(F done, float seconds) {
        // The condition is tested before each step, so nothing advances if it already holds.
        // Running out of time reports no failure, which is why callers assert the state
        // afterwards.
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && !done(); ++i)
            engine::Runtime::Current().Step(1.f / 60.f);
    }
};

TEST_F(RocketTest, FliesToTheLaunchTimePointWhileTheTargetWalksOn) {
    isRoad* road = MakeRoad({{1.5f, -2.f}, {1.5f, 8.f}});
    TheEnemy* walker = SpawnWalker(road);
    const int32_t hp = walker->iCurrentHP;
    RocketLaucher* p = BuildLauncher({0.f, 0.f});
    RunUntil([&] { return Flying(p); }, 4.f);
    ASSERT_TRUE(Flying(p));
    // Copied before more frames run, since the walker moves on and the later checks need the point
    // as it was at launch.
    const Vector3 launchPoint = p->thisRocket->vTargetPos;
    EXPECT_EQ(launchPoint, (Vector3{walker->POS(), 0.f}));
    EXPECT_FALSE(p->thisRocket->thisEnemyTarget); // activation cleared it
    EXPECT_TRUE(p->m_objBeamBullet->activeSelf());

    RunUntil([&] { return !Flying(p); }, 2.f);
    ASSERT_FALSE(Flying(p));
    EXPECT_EQ(p->thisRocket->transform().position(), launchPoint);
    // The walker must be farther off than the 0.3 splash, or the unchanged hit points below would
    // prove nothing.
    EXPECT_GT(engine::Vector2::Distance(walker->POS(), launchPoint.xy()), 0.3f);
    EXPECT_EQ(walker->iCurrentHP, hp);
    auto blasts = Shown(TheEnumManager::POOL::eff_exploision_soldier_rocket);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->transform().position(), launchPoint);
    EXPECT_EQ(p->thisRocket->m_objExplosion, blasts[0]);
}

TEST_F(RocketTest, ExplosionDamagesEnemiesCloserThanThePointThreeSplash) {
    // The rocket lands on the middle enemy at (2, 0). The others stand 0.29 and 0.31 away on
    // opposite sides, just within and just beyond the splash.
    TheEnemy* target = SpawnEnemy({2.f, 0.f});
    TheEnemy* beside = SpawnEnemy({2.f, 0.29f});
    TheEnemy* apart = SpawnEnemy({2.f, -0.31f});
    RocketLaucher* p = BuildLauncher({0.f, 0.f});
    Run(1.1f);
    ASSERT_TRUE(Flying(p));
    Run(0.6f); // 2 units at 4 per second
    EXPECT_FALSE(Flying(p));
    EXPECT_EQ(target->iCurrentHP, 990);
    EXPECT_EQ(beside->iCurrentHP, 990);
    EXPECT_EQ(apart->iCurrentHP, 1000);
    EXPECT_EQ(p->m_tally.damage, 20); // both hits count for the launcher
    EXPECT_EQ(p->m_tally.kills, 0);
}

TEST_F(RocketTest, AReloadShorterThanTheFlightRecallsTheRocketEveryShot) {
    data.eReload = TheEnumManager::RELOAD::super_fast; // 0.25 s, flight 0.525 s
    TheEnemy* enemy = SpawnEnemy({2.1f, 0.f});
    RocketLaucher* p = BuildLauncher({0.f, 0.f});
    RunUntil([&] { return Flying(p); }, 2.f);
    EXPECT_FALSE(p->thisRocket->thisEnemyTarget);
    Run(0.26f); // sent again while still in the air: it keeps the reference
    EXPECT_TRUE(p->thisRocket->thisEnemyTarget.Is(enemy));
    Run(3.f);
    EXPECT_TRUE(Flying(p));
    EXPECT_EQ(enemy->iCurrentHP, 1000);
    // Each recall starts the flight anew, and 0.25 s at 4 units per second covers 1 unit, so the
    // rocket never gets near the enemy at 2.1.
    EXPECT_LT(engine::Vector2::Distance(p->thisRocket->transform().position().xy(), {0.f, 0.f}), 1.05f);
    EXPECT_TRUE(Shown(TheEnumManager::POOL::eff_exploision_soldier_rocket).empty());
}

TEST_F(RocketTest, StopsInMidAirOutsidePlayingAndFliesOnAfterwards) {
    TheEnemy* enemy = SpawnEnemy({2.f, 0.f});
    RocketLaucher* p = BuildLauncher({0.f, 0.f});
    Run(1.2f);
    ASSERT_TRUE(Flying(p));
    status->CURRENT_STATUS = GAME_STATUS::WaittingUser;
    const Vector3 stopped = p->thisRocket->transform().position();
    const engine::Quaternion turned = p->thisRocket->transform().rotation();
    Run(1.f);
    EXPECT_EQ(p->thisRocket->transform().position(), stopped);
    EXPECT_EQ(p->thisRocket->transform().rotation(), turned);
    EXPECT_TRUE(Flying(p));
    status->CURRENT_STATUS = GAME_STATUS::Playing;
    // The whole flight takes 0.5 s, so 0.6 s is enough for whatever part was left when play
    // stopped.
    Run(0.6f);
    EXPECT_FALSE(Flying(p));
    EXPECT_EQ(enemy->iCurrentHP, 990);
}

} // namespace
} // namespace defender_test
