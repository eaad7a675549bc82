// Supports, defenders and enemies inside the battle scene the game builds, on its own levels.
#include <vector>

#include "engine/Math.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/foundation/TheEventManager.h"
#include "tests/battle/test_battle_scene_fixture.h"
#include "tools/PlayerActions.h"

namespace battle_scene_test {
namespace {

using engine::Vector2;
using TheEnumManager::SUPPORT;

// The big explosions on screen.
std::vector<Vector2> Blasts() {
    std::vector<Vector2> out;
    for (auto& ref : *ObjectPolling::Instance->GetPool(TheEnumManager::POOL::eff_big_explosion).LIST_OBJ)
        if (engine::GameObject* o = ref.Get(); o && o->activeSelf()) out.push_back(o->transform().position().xy());
    return out;
}

// Each strike's point, and the explosions on screen as its damage lands.
struct StrikeRecorder {
    std::vector<Vector2> strikes, blasts;
    void OnStrike(Vector2 p) {
        strikes.push_back(p);
        for (Vector2 b : Blasts()) blasts.push_back(b);
    }
};

class BattleInScene : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        TheEventManager::OnSupportActived_HomeDefense.Subscribe(&recorder, &StrikeRecorder::OnStrike);
    }
    void TearDown() override {
        TheEventManager::OnSupportActived_HomeDefense.Unsubscribe(&recorder, &StrikeRecorder::OnStrike);
        BattleSceneTest::TearDown();
    }
    StrikeRecorder recorder;
};

TEST_F(BattleInScene, HomeDefenceStrikesFallAroundTheHomeOfEveryLevel) {
    for (int32_t world = 1; world <= 4; ++world) {
        for (int32_t level = 1; level <= 30; ++level) {
            SCOPED_TRACE("world " + std::to_string(world) + " level " + std::to_string(level));
            TheDataManager::Instance->THE_PLAYER.iSupport_HomeDefense(1);
            EnterBattle(world, level);
            const Vector2 home = Definition(world, level).homePosition;
            recorder = {};
            ASSERT_TRUE(player::UseSupport(SUPPORT::home_defense));
            Run(9.f);
            ASSERT_EQ(recorder.strikes.size(), 8u);
            ASSERT_GE(recorder.blasts.size(), recorder.strikes.size());
            for (Vector2 p : recorder.strikes)
                EXPECT_LE(Vector2::Distance(p, home), 2.f + 1e-4f) << "strike at " << p.x << ", " << p.y;
            for (Vector2 b : recorder.blasts)
                EXPECT_LE(Vector2::Distance(b, home), 2.f + 1e-4f) << "blast at " << b.x << ", " << b.y;
        }
    }
}

}  // namespace
}  // namespace battle_scene_test
