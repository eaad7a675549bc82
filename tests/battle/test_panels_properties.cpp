// The properties panel (sell, upgrade by coins) and the in-battle shop's upgrade with gems.
#include "tests/battle/test_panels_fixture.h"

namespace panels_test {
namespace {

// Checks the properties panel on a defender placed at a fixed point, apart from the fixture's spot
// and home. Select builds the defender, touches it and confirms that the panel holds it; tests
// then click sell, upgrade or targeting and read the defender, the coins and the texts. An upgrade
// short of coins goes on to the in-battle shop, which sells it for gems or opens the gem shop. The
// first two tests need no scene, as they call the text functions directly.
constexpr Vector2 kDefenderPos{-2.f, 1.f};

class PropertiesPanel : public BattleBarTest {
protected:
    // Places a defender and selects it with a touch.
    ThePlayer* Select(DEFENDER kind, LEVEL startLevel = LEVEL::level_1) {
        ThePlayer* p = PlaceDefender(kind, kDefenderPos, startLevel);
        // Clears any range circle already showing, so that circles found later come from the
        // touch.
        pools->GetPool(TheEnumManager::POOL::circle_distance_of_player).Hide();
        Touch(kDefenderPos);
        EXPECT_TRUE(properties->gameObject().activeSelf());
        EXPECT_TRUE(properties->m_thePlayer.Is(p));
        return p;
    }

    // A pooled object may be gone or resting, so null references and inactive objects are left
    // out.
    std::vector<GameObject*> RangeCircles() const {
        std::vector<GameObject*> out;
        for (auto& ref : *pools->GetPool(TheEnumManager::POOL::circle_distance_of_player).LIST_OBJ)
            if (GameObject* o = ref.Get(); o && o->activeSelf()) out.push_back(o);
        return out;
    }

    // The tint of the upgrade button's own picture: white when an upgrade exists, grey at the last
    // level.
    engine::Color UpgradeColour() const { return properties->buLevelUp->targetGraphic.Get()->color; }
};

TEST(PropertiesTexts, FloatsInShortestForm) {
    // Values such as 0.7 have no exact float form (it is stored as about 0.69999999), so these
    // cases fail if the raw digits leak into the text.
    const std::pair<float, const char*> cases[] = {{3.5f, "3.5"}, {0.25f, "0.25"}, {2.2f, "2.2"},
                                                   {0.7f, "0.7"}, {1.f, "1"},      {3.f, "3"}};
    for (auto [value, text] : cases) EXPECT_EQ(TrackOfProperties::ShortFloat(value), text);
    EXPECT_EQ(TrackOfProperties::RangeText(3.5f), "RANGE: 3.5m");
    EXPECT_EQ(TrackOfProperties::ReloadText(0.25f), "RELOAD: 0.25s");
}

TEST(PropertiesTexts, DamagePerSecondWithOneDecimalAtMost) {
    // 6 / 0.7 is 8.571..., shown as 8.6, while 7 / 0.7 is 10 and loses its decimal.
    EXPECT_EQ(TrackOfProperties::DpsText(LEVEL::level_1, 6.f / 0.7f, 7.f / 0.7f), "DPS: 8.6 \u25BA 10");
    // At the last level there is no next value, so the 0 passed for it must not appear, nor the
    // arrow.
    EXPECT_EQ(TrackOfProperties::DpsText(LEVEL::level_7, 200.f, 0.f), "DPS: 200");
    EXPECT_EQ(TrackOfProperties::KillsText(3), "KILLS: 3");
    // Larger than a signed 32-bit number can hold (2147483647), so the total must stay 64-bit all
    // the way to the text.
    EXPECT_EQ(TrackOfProperties::DealtText(4000000000LL), "DEALT: 4000000000");
}

TEST_F(PropertiesPanel, ShowsWhatTheDefenderDidInThisBattleAsItHappens) {
    ThePlayer* p = Select(DEFENDER::cannon);
    EXPECT_EQ(properties->txtKills->text(), "KILLS: 0");
    EXPECT_EQ(properties->txtDealt->text(), "DEALT: 0");
    EXPECT_EQ(properties->txtDps->text(), "DPS: 48 \u25BA 60"); // 12 and 15 every 0.25 s
    // Damage first, then kills. The tally is written directly, so a frame must pass before the
    // panel shows it.
    p->m_tally = {130, 2};
    Step();
    EXPECT_EQ(properties->txtKills->text(), "KILLS: 2");
    EXPECT_EQ(properties->txtDealt->text(), "DEALT: 130");
    level->COIN(kUpgradePrice);
    ASSERT_TRUE(properties->buLevelUp->Click());
    // 15 / 0.25 is 60 and 20 / 0.25 is 80. There is no Step here: the upgrade click must refresh
    // the text itself.
    EXPECT_EQ(properties->txtDps->text(), "DPS: 60 \u25BA 80");
    // An upgrade keeps the defender's tally.
    EXPECT_EQ(properties->txtKills->text(), "KILLS: 2");
}

TEST_F(PropertiesPanel, TargetingButtonsChooseAModeThatStaysUntilTheDefenderIsSold) {
    using BattleRules::TARGETING;
    // The buttons are indexed by the TARGETING value, and each must have a child named imaChosen,
    // which is used without a null check.
    auto chosen = [&](TARGETING mode) {
        return properties->buTargeting[static_cast<size_t>(mode)]->gameObject().FindChild("imaChosen")->activeSelf();
    };
    ThePlayer* p = Select(DEFENDER::soldier_normal);
    EXPECT_EQ(p->eTargeting, TARGETING::nearest);
    EXPECT_TRUE(chosen(TARGETING::nearest));
    for (int32_t m = 0; m < BattleRules::kTargetingCount; ++m) {
        const auto mode = static_cast<TARGETING>(m);
        ASSERT_TRUE(properties->buTargeting[static_cast<size_t>(m)]->Click());
        EXPECT_EQ(p->eTargeting, mode);
        // Checks all the markers after each click, so that a previous choice left lit would be
        // caught.
        for (int32_t other = 0; other < BattleRules::kTargetingCount; ++other)
            EXPECT_EQ(chosen(static_cast<TARGETING>(other)), other == m);
    }
    // Picks a mode other than the starting one, so that a silent return to nearest during the
    // upgrade or the reselection would show.
    ASSERT_TRUE(properties->buTargeting[static_cast<size_t>(TARGETING::first)]->Click());
    level->COIN(kUpgradePrice);
    ASSERT_TRUE(properties->buLevelUp->Click());
    Touch({5.f, 4.f}); // away, and back
    Step();
    Touch(kDefenderPos);
    EXPECT_EQ(p->eTargeting, TARGETING::first);
    EXPECT_TRUE(chosen(TARGETING::first));

    // Sold and built again: the new one starts on nearest.
    ASSERT_TRUE(properties->buSell->Click());
    // Lets the sold defender leave the field before another is placed on the same point.
    Step();
    ThePlayer* again = Select(DEFENDER::cannon);
    EXPECT_EQ(again->eTargeting, TARGETING::nearest);
    // A cannon hits no aircraft: aircraft first is greyed and does nothing.
    engine::Button* air = properties->buTargeting[static_cast<size_t>(TARGETING::airforce_first)];
    // Click returns false here, so the button itself refuses the press and no handler runs.
    EXPECT_FALSE(air->Click());
    EXPECT_EQ(again->eTargeting, TARGETING::nearest);
    EXPECT_EQ(air->targetGraphic.Get()->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.f}));
}

TEST_F(PropertiesPanel, ShowsTheSelectedDefender) {
    Select(DEFENDER::cannon);
    EXPECT_EQ(properties->txtNameTower->text(), "TOWER CANNON");
    EXPECT_EQ(properties->txtLevel->text(), "LVL 1/7");
    EXPECT_EQ(properties->txtDamage->text(), "DAMAGE: 12 \u25BA 15");
    EXPECT_EQ(properties->txtRange->text(), "RANGE: 3.5m");
    EXPECT_EQ(properties->txtReload->text(), "RELOAD: 0.25s");
    EXPECT_EQ(properties->txtSellPrice->text(), "50$");
    EXPECT_EQ(properties->txtUpgradePrice->text(), "75$");
    EXPECT_EQ(UpgradeColour(), (engine::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(properties->imaIconAirforce->color, (engine::Color{0.35f, 0.35f, 0.35f, 0.7f})); // infantry only
    EXPECT_EQ(properties->imaIconInfantry->color, (engine::Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_FALSE(gameplay->objColliderBg_Properties->activeSelf());
    auto circles = RangeCircles();
    // Selecting shows a single circle, centred on the defender, whose scale equals the range of
    // 3.5 units.
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0]->transform().position().xy(), kDefenderPos);
    EXPECT_FLOAT_EQ(circles[0]->transform().localScale().x, 3.5f);
}

TEST_F(PropertiesPanel, ExactCoinsUpgradeAndThePanelShowsTheNewLevel) {
    ThePlayer* p = Select(DEFENDER::soldier_normal);
    level->COIN(kUpgradePrice);
    ASSERT_TRUE(properties->buLevelUp->Click());

    EXPECT_EQ(p->eLevel, LEVEL::level_2);
    EXPECT_EQ(level->COIN(), 0);
    EXPECT_TRUE(properties->gameObject().activeSelf());
    EXPECT_EQ(properties->txtLevel->text(), "LVL 2/7");
    // Read straight after the click, so the panel must refresh within the upgrade and not a frame
    // later.
    EXPECT_EQ(properties->txtDamage->text(), "DAMAGE: 15 \u25BA 20");
    EXPECT_EQ(properties->txtSellPrice->text(), "75$");    // 30 x 5 / 2
    EXPECT_EQ(properties->txtUpgradePrice->text(), "75$"); // (40 - 30) x 5 x 1.5
    EXPECT_FALSE(Shown(SCREEN::shop_in_gameplay));
}

TEST_F(PropertiesPanel, OneCoinShortOffersTheUpgradeForGems) {
    ThePlayer* p = Select(DEFENDER::soldier_normal);
    level->COIN(kUpgradePrice - 1);
    ASSERT_TRUE(properties->buLevelUp->Click());

    EXPECT_EQ(p->eLevel, LEVEL::level_1);
    EXPECT_EQ(level->COIN(), kUpgradePrice - 1);
    EXPECT_TRUE(Shown(SCREEN::shop_in_gameplay));
    EXPECT_EQ(shop->eKind, Screen_Shop::KIND::upgrade_with_gem);
    // The shop keeps a reference to the defender, so that a later payment in gems upgrades the
    // right one.
    EXPECT_TRUE(shop->m_upgradeDefender.Is(p));
    // The price is for the whole upgrade, although only one coin is missing.
    EXPECT_EQ(ButtonText(shop->buBuy), "5"); // 75 / 15
}

TEST_F(PropertiesPanel, LastLevelShowsOnlyTheDamageAndCannotBeUpgraded) {
    ThePlayer* p = Select(DEFENDER::soldier_normal, LEVEL::level_7);
    EXPECT_EQ(properties->txtLevel->text(), "LVL 7/7");
    EXPECT_EQ(properties->txtDamage->text(), "DAMAGE: 50");
    EXPECT_EQ(properties->txtUpgradePrice->text(), "0$");
    EXPECT_EQ(UpgradeColour(), (engine::Color{0.5f, 0.5f, 0.5f, 1.f}));

    // Far more than any upgrade costs, so a refusal can only come from the level.
    level->COIN(1000);
    // Unlike the greyed aircraft button, this one still accepts the click; the upgrade behind it
    // must do nothing.
    ASSERT_TRUE(properties->buLevelUp->Click());
    EXPECT_EQ(p->eLevel, LEVEL::level_7);
    EXPECT_EQ(level->COIN(), 1000);
    EXPECT_FALSE(Shown(SCREEN::shop_in_gameplay));

    // Nor by gems.
    Player().iGem(100);
    // The panel does not open the shop at the last level, so the shop is called directly to test
    // its own check. It must take no gems and must not send the player to the gem shop.
    shop->SetUpToUpgrade(p);
    shop->Buy();
    EXPECT_EQ(p->eLevel, LEVEL::level_7);
    EXPECT_EQ(Player().iGem(), 100);
    EXPECT_FALSE(Shown(SCREEN::shop_iap));
}

TEST_F(PropertiesPanel, SellingClosesThePanelAndLeavesASpotToSelectAtOnce) {
    Select(DEFENDER::soldier_normal);
    // Starting from 10 shows that the price is added to the balance: 10 + 50 = 60.
    level->COIN(10);
    ASSERT_TRUE(properties->buSell->Click());
    EXPECT_EQ(level->COIN(), 10 + kSellPriceLevel1);
    EXPECT_FALSE(properties->gameObject().activeSelf());
    EXPECT_TRUE(gameplay->objColliderBg_Properties->activeSelf());
    EXPECT_FALSE(gameplay->m_objCircle->activeSelf());
    Step();

    EXPECT_TRUE(Live<ThePlayer>().empty());
    Touch(kDefenderPos);
    EXPECT_TRUE(buildPanel->gameObject().activeSelf());
    ASSERT_TRUE(gameplay->_thePlayerPos.Get());
    // The position differs from the fixture's own spot, which proves that this one was left by the
    // sale.
    EXPECT_EQ(gameplay->_thePlayerPos->POS(), kDefenderPos);
}

struct GemCase {
    int32_t gems;
    bool upgraded;
};

class UpgradeWithGems : public PropertiesPanel, public ::testing::WithParamInterface<GemCase> {};

// 5 gems pay the upgrade (and closing the shop closes the panel); 4 open the gem shop over it.
TEST_P(UpgradeWithGems, ClosesEverythingOrOpensTheGemShop) {
    const GemCase c = GetParam();
    ThePlayer* p = Select(DEFENDER::soldier_normal);
    // No coins at all, so the upgrade click opens the shop instead of paying.
    level->COIN(0);
    ASSERT_TRUE(properties->buLevelUp->Click());
    Step(); // the shop wires its buttons on its first frame
    Player().iGem(c.gems);
    ASSERT_TRUE(shop->buBuy->Click());

    EXPECT_EQ(p->eLevel, c.upgraded ? LEVEL::level_2 : LEVEL::level_1);
    // No frame has passed since the purchase: the damage must go from 12 to 15 within the click.
    EXPECT_EQ(p->iDamage, c.upgraded ? 15 : 12);
    EXPECT_EQ(Player().iGem(), c.upgraded ? 0 : c.gems);
    EXPECT_EQ(Shown(SCREEN::shop_in_gameplay), !c.upgraded);
    EXPECT_EQ(Shown(SCREEN::shop_iap), !c.upgraded);
    EXPECT_EQ(properties->gameObject().activeSelf(), !c.upgraded);
    EXPECT_EQ(level->COIN(), 0);
}

// 75 / 15 is exactly 5 gems, so 5 is the least that pays and 4 is one short.
INSTANTIATE_TEST_SUITE_P(Gems, UpgradeWithGems, ::testing::Values(GemCase{5, true}, GemCase{4, false}),
                         [](const auto& info) { return "gems_" + std::to_string(info.param.gems); });

} // namespace
} // namespace panels_test
