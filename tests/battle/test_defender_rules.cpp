// Turning, rocket flight and shot-style arithmetic of defenders.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/DefenderRules.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// The up axis (+y) after rotating by `degrees` about z.
Vector3 UpAfter(float degrees) { return Quaternion::AngleZ(degrees) * Vector3{0.f, 1.f, 0.f}; }

float AngleBetween(Quaternion a, Quaternion b) {
    float c = std::fmin(std::fabs(Quaternion::Dot(a, b)), 1.f);
    return 2.f * std::acos(c) * engine::kRad2Deg;
}

} // namespace

TEST(DefenderRulesTest, GoalAnglesTurnTheUpAxisTowardTheTarget) {
    const Vector3 offsets[] = {{0.f, 1.f}, {1.f, 0.f}, {-2.f, 0.5f}, {0.f, -3.f}, {1.5f, -1.5f}};
    for (Vector3 toTarget : offsets) {
        SCOPED_TRACE(testing::Message() << toTarget.x << "," << toTarget.y);
        Vector3 want = toTarget / toTarget.magnitude();
        // Both receive "self minus target", the defender's part and the rocket alike.
        Vector3 up = UpAfter(DefenderRules::DefenderGoalAngle(-toTarget));
        EXPECT_NEAR(up.x, want.x, 1e-5f);
        EXPECT_NEAR(up.y, want.y, 1e-5f);
        up = UpAfter(DefenderRules::RocketGoalAngle(-toTarget));
        EXPECT_NEAR(up.x, want.x, 1e-5f);
        EXPECT_NEAR(up.y, want.y, 1e-5f);
    }
    // The defender's formula keeps the raw value: straight up is -360 degrees, not 0.
    EXPECT_FLOAT_EQ(DefenderRules::DefenderGoalAngle({0.f, -1.f, 0.f}), -360.f);
    EXPECT_FLOAT_EQ(DefenderRules::RocketGoalAngle({0.f, -1.f, 0.f}), 0.f);
}

TEST(DefenderRulesTest, ZeroVectorThreshold) {
    EXPECT_TRUE(DefenderRules::IsZeroVector({0.f, 0.f, 0.f}));
    EXPECT_TRUE(DefenderRules::IsZeroVector({5e-6f, 5e-6f, 0.f}));
    EXPECT_FALSE(DefenderRules::IsZeroVector({1e-4f, 0.f, 0.f}));
    EXPECT_FALSE(DefenderRules::IsZeroVector({0.f, 0.f, 1e-4f}));
}

TEST(DefenderRulesTest, DefenderTurnsNineDegreesPerStepAndLandsOnTheGoal) {
    const Quaternion goal = Quaternion::AngleZ(90.f);
    Quaternion q = Quaternion::identity();
    for (int i = 1; i < 10; ++i) {
        q = DefenderRules::DefenderRotationStep(q, goal);
        EXPECT_NEAR(AngleBetween(q, Quaternion::identity()), 9.f * static_cast<float>(i), 1e-2f) << i;
    }
    q = DefenderRules::DefenderRotationStep(q, goal);
    EXPECT_NEAR(AngleBetween(q, goal), 0.f, 1e-2f);
    // Within the cosine threshold the step snaps exactly onto the goal.
    EXPECT_EQ(DefenderRules::DefenderRotationStep(q, goal), goal);
    Quaternion almost = Quaternion::AngleZ(90.05f);
    EXPECT_EQ(DefenderRules::DefenderRotationStep(almost, goal), goal);
    // A half turn also moves only 9 degrees.
    q = DefenderRules::DefenderRotationStep(Quaternion::identity(), Quaternion::AngleZ(180.f));
    EXPECT_NEAR(AngleBetween(q, Quaternion::identity()), 9.f, 1e-2f);
}

TEST(DefenderRulesTest, RocketTurnIsFrameTimeDrivenAndKeepsANearlyEqualRotation) {
    const Quaternion goal = Quaternion::AngleZ(60.f);
    Quaternion half = DefenderRules::RocketTurnStep(Quaternion::identity(), goal, 0.05f);
    EXPECT_NEAR(AngleBetween(half, Quaternion::identity()), 30.f, 0.5f);
    // t is capped at 1.
    Quaternion full = DefenderRules::RocketTurnStep(Quaternion::identity(), goal, 0.5f);
    EXPECT_NEAR(AngleBetween(full, goal), 0.f, 1e-2f);
    // No frame time, no turn.
    EXPECT_EQ(DefenderRules::RocketTurnStep(Quaternion::identity(), goal, 0.f), Quaternion::identity());
    // Close enough: the current rotation stays as it is (not replaced by the goal).
    Quaternion close = Quaternion::AngleZ(60.1f);
    EXPECT_EQ(DefenderRules::RocketTurnStep(close, goal, 0.05f), close);
}

TEST(DefenderRulesTest, RocketMoveLandsExactlyOrStepsAlongTheLine) {
    struct Case {
        Vector3 from, to;
        float step;
        Vector3 want;
    };
    const Case cases[] = {
        {{0.f, 0.f, 1.f}, {3.f, 4.f, 0.f}, 1.f, {0.6f, 0.8f, 0.f}},    // z always becomes 0
        {{0.f, 0.f, 0.f}, {3.f, 4.f, 0.f}, 5.f, {3.f, 4.f, 0.f}},      // exactly one step away
        {{2.9f, 3.9f, 0.f}, {3.f, 4.f, 0.f}, 1.f, {3.f, 4.f, 0.f}},    // within the step
        {{1.f, 1.f, 0.f}, {1.f, 1.f, 0.f}, 0.f, {1.f, 1.f, 0.f}},      // already there
        {{0.f, 0.f, 0.f}, {3.f, 4.f, 0.f}, 0.f, {0.f, 0.f, 0.f}},      // time stopped
        {{0.f, 0.f, 0.f}, {3.f, 4.f, 0.f}, -1.f, {-0.6f, -0.8f, 0.f}}, // a negative step backs off
    };
    for (const Case& c : cases) {
        Vector3 got = DefenderRules::RocketMoveStep(c.from, c.to, c.step);
        EXPECT_NEAR(got.x, c.want.x, 1e-6f);
        EXPECT_NEAR(got.y, c.want.y, 1e-6f);
        EXPECT_EQ(got.z, 0.f);
    }
    // Landing is exact, so the arrival test (squared distance below 1e-10) holds.
    EXPECT_EQ(DefenderRules::RocketMoveStep({2.9f, 3.9f, 0.f}, {3.f, 4.f, 0.f}, 1.f), (Vector3{3.f, 4.f, 0.f}));
}

TEST(DefenderRulesTest, BaseShotStyleByKind) {
    using TheEnumManager::DEFENDER;
    using TheEnumManager::POOL;
    using SOUND = TheSoundManagerTypes::SOUND;
    struct Case {
        DEFENDER kind;
        DefenderRules::ShotStyle want;
    };
    const Case cases[] = {
        {DEFENDER::soldier_normal, {SOUND::soldier_nomarl_shot, POOL::eff_exploision_soldier_normal}},
        {DEFENDER::soldier_gun_machine, {SOUND::soldier_machine_shot, POOL::eff_exploision_soldier_normal}},
        {DEFENDER::cannon, {SOUND::canon_shot, POOL::eff_exploision_soldier_cannon}},
        {DEFENDER::cannon_airplane, {SOUND::cannon_airplane_shot, POOL::eff_exploision_soldier_ariplane}},
    };
    for (const Case& c : cases) EXPECT_EQ(DefenderRules::BaseShotStyle(c.kind), c.want) << TheEnumManager::Name(c.kind);
}
