// What the bots read from the screen: every read must show the effect of the actions, the
// frames and any other change before it, although the screen is looked at again only where
// the tree changed and searches by name are remembered.
#include "engine/Button.h"
#include "game/battle/SoldierLazer.h"
#include "game/battle/TheEnemy.h"
#include "game/foundation/EnemyConfigData.h"
#include "tests/battle/test_panels_fixture.h"
#include "tools/PlayerActions.h"

namespace panels_test {
namespace {

class PlayerActions : public BattleBarTest {
protected:
    void SetUp() override {
        BattleBarTest::SetUp();
        gameplay->m_txtCurrentCoin->gameObject().name("m_txtCurrentCoin"); // as the battle scene names it
        level->COIN(250);
    }
};

TEST_F(PlayerActions, BuildAndUpgradeShowOnTheScreenInTheSameFrame) {
    EXPECT_EQ(player::Coins(), 250);
    EXPECT_TRUE(player::Defenders().empty());
    auto spots = player::FreeSpots();
    ASSERT_EQ(spots.size(), 1u);
    EXPECT_EQ(spots[0].pos, kSpotPos);

    player::Tap(kSpotPos);
    EXPECT_EQ(player::BuildPrice(DEFENDER::cannon), kBuildPrice);
    ASSERT_TRUE(player::Build(spots[0], DEFENDER::cannon));
    EXPECT_EQ(player::Coins(), 250 - kBuildPrice);
    EXPECT_TRUE(player::FreeSpots().empty()); // going away at the end of the frame
    auto defenders = player::Defenders();
    ASSERT_EQ(defenders.size(), 1u);
    EXPECT_EQ(defenders[0].kind, DEFENDER::cannon);
    EXPECT_EQ(defenders[0].level, 1);
    EXPECT_EQ(defenders[0].pos, kSpotPos);

    Step(); // the defender starts
    player::Tap(kSpotPos);
    EXPECT_EQ(player::ReadNumber("txtUpgradePrice"), kUpgradePrice);
    ASSERT_TRUE(player::Upgrade(player::Defenders().at(0)));
    EXPECT_EQ(player::Defenders().at(0).level, 2);
    EXPECT_EQ(player::Coins(), 250 - kBuildPrice - kUpgradePrice);

    level->COIN(10); // too little for the next level: the press changes nothing
    EXPECT_FALSE(player::Upgrade(player::Defenders().at(0)));
    EXPECT_EQ(player::Defenders().at(0).level, 2);
}

TEST_F(PlayerActions, AFrameShowsWhatTheGameAddedAndRemoved) {
    // A kind derived from the defender, behind another component, counts as a defender.
    const engine::Template* lazer = engine::Templates::Register("T_actions_lazer", [](GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        auto* p = root.AddComponent<SoldierLazer>();
        p->DATA = TheCharacterManager::Instance->GetDefenderData(DEFENDER::soldier_lazer);
        p->thisRotationTran = &engine::CreateObject("Body", &root)->transform();
        p->eLevel = LEVEL::level_3;
    });
    GameObject* placed = engine::Instantiate(*lazer, {-2.f, 1.f, 0.f});
    Step();
    auto defenders = player::Defenders();
    ASSERT_EQ(defenders.size(), 1u);
    EXPECT_EQ(defenders[0].kind, DEFENDER::soldier_lazer);
    EXPECT_EQ(defenders[0].level, 3);
    EXPECT_EQ(defenders[0].pos, (Vector2{-2.f, 1.f}));

    EnemyConfigData walker;
    walker.eEnemy = TheEnumManager::ENEMY_ID::AirPlane_1;
    TheEnemy* enemy = nullptr;
    {
        engine::BuildScope scope;
        enemy = engine::CreateObject("Enemy")->AddComponent<TheEnemy>();
        enemy->DATA = &walker;
    }
    enemy->POS({1.f, 2.f});
    enemy->ALIVE = true; // as its start on a road makes it
    Step();
    auto enemies = player::Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0].pos, (Vector2{1.f, 2.f}));
    EXPECT_TRUE(enemies[0].air);

    enemy->gameObject().SetActive(false); // back to its pool
    engine::Destroy(placed);
    Step();
    EXPECT_TRUE(player::Enemies().empty());
    EXPECT_TRUE(player::Defenders().empty());
    EXPECT_EQ(player::FreeSpots().size(), 1u);

    engine::Runtime::Reset(); // a new run: nothing of the old one may be read
    EXPECT_TRUE(player::FreeSpots().empty());
    EXPECT_EQ(player::FindButton("buLevelUp"), nullptr);
}

// The screen is read from charts of the tree kept while its shape stays the same: each change
// of shape (a component attached, siblings reordered, an object moved or released) shows in
// the next read, in the order of the tree.
TEST_F(PlayerActions, ReadsFollowTheTreeAsItChangesShape) {
    GameObject* holder = engine::CreateObject("Holder");
    GameObject* first = engine::CreateObject("buTwin", holder);
    GameObject* second = engine::CreateObject("buTwin", holder);
    engine::Button* early = first->AddComponent<engine::Button>();
    Step();
    EXPECT_EQ(player::FindButton("buTwin"), early);
    engine::Button* late = second->AddComponent<engine::Button>();
    Step();
    EXPECT_EQ(player::FindButton("buTwin"), early);
    first->SetAsLastSibling();
    Step();
    EXPECT_EQ(player::FindButton("buTwin"), late);
    GameObject* off = engine::CreateObject("Off");
    off->SetActive(false);
    second->SetParent(off);
    Step();
    EXPECT_EQ(player::FindButton("buTwin"), early);
    engine::Destroy(first);
    Step();
    EXPECT_EQ(player::FindButton("buTwin"), nullptr);
    off->SetActive(true);
    Step();
    EXPECT_EQ(player::FindButton("buTwin"), late);
}

// Within one frame and without an action: what shows, what goes and what is renamed.
TEST_F(PlayerActions, ReadsFollowActivityAndNamesWithoutAFrame) {
    GameObject* panel = engine::CreateObject("Panel");
    GameObject* knob = engine::CreateObject("buKnob", panel);
    engine::Button* button = knob->AddComponent<engine::Button>();
    engine::Text* label = engine::CreateObject("txtKnob", knob)->AddComponent<engine::Text>();
    label->text("12");
    Step();
    ASSERT_EQ(player::FindButton("Panel/buKnob"), button);
    EXPECT_EQ(player::ReadNumber("buKnob/txtKnob"), 12);

    panel->SetActive(false);
    EXPECT_EQ(player::FindButton("Panel/buKnob"), nullptr);
    EXPECT_EQ(player::ReadNumber("buKnob/txtKnob"), std::nullopt);
    panel->SetActive(true);
    EXPECT_EQ(player::FindButton("Panel/buKnob"), button);
    label->text("7");
    EXPECT_EQ(player::ReadNumber("buKnob/txtKnob"), 7);

    // More roots switched at once than the runtime notes one by one.
    std::vector<GameObject*> others;
    for (int i = 0; i < 300; ++i) others.push_back(engine::CreateObject("Other"));
    EXPECT_EQ(player::FindButton("Panel/buKnob"), button);
    panel->SetActive(false);
    for (GameObject* other : others) other->SetActive(false);
    EXPECT_EQ(player::FindButton("Panel/buKnob"), nullptr);
    panel->SetActive(true);
    for (GameObject* other : others) other->SetActive(true);
    EXPECT_EQ(player::FindButton("Panel/buKnob"), button);

    knob->name("buDial");
    EXPECT_EQ(player::FindButton("Panel/buKnob"), nullptr);
    EXPECT_EQ(player::FindButton("Panel/buDial"), button);
    EXPECT_EQ(player::ReadNumber("buDial/txtKnob"), 7);

    engine::Destroy(knob); // gone for the bots at once, though released at the frame's end
    EXPECT_EQ(player::FindButton("Panel/buDial"), nullptr);
    EXPECT_EQ(player::ReadNumber("buDial/txtKnob"), std::nullopt);
}

TEST_F(PlayerActions, ASupportIsUsedOnlyFromStockAndNotWhileCoolingDown) {
    status->CURRENT_STATUS = GAME_STATUS::Playing;
    EXPECT_EQ(player::SupportStock(SUPPORT::freeze), 2);
    ASSERT_TRUE(player::UseSupport(SUPPORT::freeze));
    EXPECT_EQ(player::SupportStock(SUPPORT::freeze), 1);
    Step();
    EXPECT_FALSE(player::UseSupport(SUPPORT::freeze)); // the dark overlay is on
    EXPECT_EQ(player::SupportStock(SUPPORT::freeze), 1);
    Run(6.f); // freeze resets in 5 s
    ASSERT_TRUE(player::UseSupport(SUPPORT::freeze));
    Run(6.f);
    EXPECT_EQ(player::SupportStock(SUPPORT::freeze), 0);
    EXPECT_FALSE(player::UseSupport(SUPPORT::freeze)); // the button would open the shop
}

} // namespace
} // namespace panels_test
