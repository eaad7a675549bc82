// What the field shows of gains and losses, in the battle scene the game builds.
#include <string>
#include <vector>

#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/TextMesh.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/isRoad.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheEventManager.h"
#include "tests/battle/test_battle_scene_fixture.h"

namespace battle_scene_test {
namespace {

using engine::Vector2;

// The floating numbers on the field now.
std::vector<std::string> Floating() {
    // Reads the texts from the children of the feedback object and skips hidden ones, so a floater
    // that has finished no longer counts even if its object is still there.
    std::vector<std::string> out;
    engine::GameObject* root = engine::FindObject("BattleFeedback");
    for (engine::GameObject* ch : root->children())
        if (ch->activeSelf()) out.push_back(ch->GetComponent<engine::TextMesh>()->text());
    return out;
}

// Takes an enemy from its pool and activates it before Init. The position is written last, so it
// replaces whatever Init did to it. Clearing ALIVE keeps it in place, and the tests rely on it
// still taking hits and paying coins.
TheEnemy* Enemy(TheEnumManager::ENEMY_ID id, Vector2 at) {
    engine::GameObject* obj = TheEnemyManager::Instance->ENEMY_POOL.GetUnitPool(id)->GetEnemy();
    obj->SetActive(true);
    auto* enemy = obj->GetComponent<TheEnemy>();
    enemy->Init(ThePrefabLevel::Instance->LIST_ROAD_IN_LELVE.at(0));
    enemy->ALIVE = false; // it stays where it is put
    enemy->POS(at);
    return enemy;
}

// The picture is a child of the tagged home object, so its colour and offset can change without
// moving the home.
engine::SpriteRenderer& HomeLook() {
    return *engine::FindWithTag("isHome")->FindChild("HomeLook")->GetComponent<engine::SpriteRenderer>();
}

// Enters a battle and then sets the status to Playing by hand, so the tests begin in a running
// battle. The low heart warning depends on that status.
class BattleFeedbackTest : public BattleSceneTest {
protected:
    void SetUp() override {
        BattleSceneTest::SetUp();
        EnterBattle(1, 1);
        TheGameStatus::Instance->CURRENT_STATUS = GAME_STATUS::Playing;
    }
};

TEST_F(BattleFeedbackTest, AKillRaisesItsCoinsOverTheEnemyAndAHitFlashesTheBody) {
    TheEnemy* enemy = Enemy(TheEnumManager::ENEMY_ID::Soldier, {1.f, 1.f});
    // With 100 points, the hit of 10 leaves the enemy alive and the later one of 1000 kills it, so
    // flash and payment are seen apart.
    enemy->iOriginalHP = enemy->iCurrentHP = 100;
    engine::SpriteRenderer* body = enemy->m_tranRender->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(body, nullptr);
    const engine::Color built = body->color;
    enemy->HitButllet(10);
    EXPECT_LT(body->color.g, built.g) << "a hit tints the body";
    Run(0.3f);
    // Compared exactly: the flash has to put back the very colour it found, not one close to it.
    EXPECT_EQ(body->color.g, built.g) << "and the tint goes";
    EXPECT_TRUE(Floating().empty());

    const int32_t coins = ThePrefabLevel::Instance->COIN();
    enemy->HitButllet(1000);
    // The payment is measured from the coins and not written down here, so the floating number is
    // checked against what the player really received.
    const int32_t paid = ThePrefabLevel::Instance->COIN() - coins;
    ASSERT_GT(paid, 0);
    ASSERT_EQ(Floating(), std::vector<std::string>{"+" + std::to_string(paid)});
    engine::GameObject* floater = nullptr;
    // Exactly one number is showing, as checked above, so the active child found here is that one.
    for (engine::GameObject* ch : engine::FindObject("BattleFeedback")->children())
        if (ch->activeSelf()) floater = ch;
    const float startY = floater->transform().position().y;
    EXPECT_NEAR(floater->transform().position().x, 1.f, 1e-4f);
    Run(0.5f);
    EXPECT_GT(floater->transform().position().y, startY) << "it rises";
    // Together with the half second above, this runs past the whole life of the floater.
    Run(BattleFeedback::kFloatSeconds);
    EXPECT_TRUE(Floating().empty()) << "and goes";
}

// A freeze turns the enemies it slows icy blue (a hit flash comes back to that), and its end
// gives them their own colour again.
TEST_F(BattleFeedbackTest, FrozenEnemiesTurnIcyUntilTheFreezeEnds) {
    TheEnemy* enemy = Enemy(TheEnumManager::ENEMY_ID::Car_1, {1.f, 1.f});
    enemy->iOriginalHP = enemy->iCurrentHP = 100;
    engine::SpriteRenderer* body = enemy->m_tranRender->gameObject().GetComponent<engine::SpriteRenderer>();
    const engine::Color built = body->color;
    TheEventManager::PostSupportEvent_Freeze(true);
    // The tint takes at least 40 percent off the red and leaves the blue as it was. No frame runs
    // after the event, so the colour has to change within the call itself.
    EXPECT_LT(body->color.r, built.r * 0.6f) << "frozen enemies are not blue";
    EXPECT_EQ(body->color.b, built.b);
    // Kept because a flash during the freeze must return to this colour. Returning to the built
    // one would make a frozen enemy look free.
    const engine::Color icy = body->color;
    enemy->HitButllet(10);
    Run(0.3f);
    EXPECT_EQ(body->color.r, icy.r) << "a hit flash ends in the icy tint while the freeze lasts";
    EXPECT_EQ(body->color.g, icy.g);
    TheEventManager::PostSupportEvent_Freeze(false);
    EXPECT_EQ(body->color.r, built.r);
    EXPECT_EQ(body->color.g, built.g);
}

TEST_F(BattleFeedbackTest, ALostHeartFlashesAndShakesTheHomePictureOnly) {
    engine::GameObject* home = engine::FindWithTag("isHome");
    const Vector2 homeAt = home->transform().position().xy();
    // Two positions are kept: the home's own, which must stay, and the picture's local one, which
    // must move and then come back exactly.
    const engine::Vector3 lookAt = HomeLook().transform().localPosition();
    const engine::Color built = HomeLook().color;
    ThePrefabLevel::Instance->CURRENT_HEART(ThePrefabLevel::Instance->CURRENT_HEART() - 3);
    Frame();
    Frame();
    // Losing three hearts in one change gives one number, not three.
    EXPECT_EQ(Floating(), std::vector<std::string>{"-3"});
    EXPECT_LT(HomeLook().color.g, built.g) << "the home flashes red";
    EXPECT_NE(HomeLook().transform().localPosition().x, lookAt.x) << "its picture shakes";
    EXPECT_EQ(home->transform().position().xy().x, homeAt.x) << "the home and its trigger area stay";
    Run(BattleFeedback::kHomeHitSeconds + 0.1f);
    EXPECT_EQ(HomeLook().color.g, built.g);
    EXPECT_EQ(HomeLook().transform().localPosition().x, lookAt.x);
}

TEST_F(BattleFeedbackTest, FiveHeartsOrFewerPulseTheCounterUntilTheBattleEnds) {
    engine::Text* heart = Main_Gameplay::Instance->m_txtCurrentHeart;
    // One above the limit comes first and must leave the counter white; the limit itself then
    // counts as low.
    ThePrefabLevel::Instance->CURRENT_HEART(BattleFeedback::kLowHearts + 1);
    Run(0.5f);
    EXPECT_EQ(heart->color.g, 1.f) << "six hearts are no warning";
    ThePrefabLevel::Instance->CURRENT_HEART(BattleFeedback::kLowHearts);
    // The counter's green rises and falls, so a single sample could catch it near white. The
    // lowest value over 40 frames shows that it really turned red.
    float least = 1.f;
    for (int i = 0; i < 40; ++i) {
        Frame();
        least = std::min(least, heart->color.g);
    }
    EXPECT_LT(least, 0.5f) << "the counter turns red";
    // The hearts stay low here, so only the change of status can end the warning, and it must do
    // so within one frame.
    TheGameStatus::Instance->CURRENT_STATUS = GAME_STATUS::Winning;
    Frame();
    EXPECT_EQ(heart->color.g, 1.f) << "the warning ends with the battle";
}

} // namespace
} // namespace battle_scene_test
