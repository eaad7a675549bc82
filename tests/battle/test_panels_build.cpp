// The build panel and the in-battle shop's build with gems.
#include "tests/battle/test_panels_fixture.h"

namespace panels_test {
namespace {

// Buys defenders through the build panel and checks what happens to coins, gems, spots and popups.
// A test sets the coins, touches the fixture's spot and clicks a buy button; enough coins build at
// once, while too few open the in-battle shop with a price in gems. Enough gems there build the
// defender, and too few bring up the gem shop. Tests step a frame after a click when they need the
// used spot gone or the shop's buttons wired.
class BuildPanel : public BattleBarTest {
protected:
    TrackOfBuildingPlayer::ConfigBuyConfig& Entry(DEFENDER kind) {
        for (auto& entry : buildPanel->LIST_BUTTON_BUY_PLAYER)
            if (entry.ePlayer == kind) return entry;
        // ADD_FAILURE marks the test failed but does not return, so the first entry is handed back
        // to keep the reference valid. The button list must not be empty.
        ADD_FAILURE() << "no buy button for " << TheEnumManager::Name(kind);
        return buildPanel->LIST_BUTTON_BUY_PLAYER.front();
    }

    // Selects the build spot and presses the buy button of `kind` with `coins` in hand.
    void BuyWithCoins(DEFENDER kind, int32_t coins) {
        level->COIN(coins);
        Touch(kSpotPos);
        ASSERT_TRUE(buildPanel->gameObject().activeSelf());
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Entry(kind).buBuy->Click());
    }
};

TEST_F(BuildPanel, ButtonsShowPriceAndWhatTheKindCanHit) {
    const engine::Color on{1.f, 1.f, 1.f, 1.f}, off{0.35f, 0.35f, 0.35f, 0.7f};
    struct Case {
        DEFENDER kind;
        engine::Color air, infantry;
    };
    // The colours follow CanKillOf in the fixture: the cannon is infantry_only, so its aircraft
    // icon is grey, and cannon_airplane is the reverse.
    const Case cases[] = {
        {DEFENDER::soldier_normal, on, on}, {DEFENDER::cannon, off, on}, {DEFENDER::cannon_airplane, on, off}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::Name(c.kind));
        auto& entry = Entry(c.kind);
        EXPECT_EQ(entry.buBuy->gameObject().name(), std::string("buBuy_") + TheEnumManager::Name(c.kind));
        EXPECT_EQ(entry.DATA, characters->GetDefenderData(c.kind));
        EXPECT_EQ(ButtonText(entry.buBuy), "100$");
        EXPECT_EQ(entry.imaAirfore->color, c.air);
        EXPECT_EQ(entry.imaInfantry->color, c.infantry);
    }
}

TEST_F(BuildPanel, ShownPanelTakesTheBackgroundAreaUntilEmptyGroundIsTouched) {
    Touch(kSpotPos);
    EXPECT_TRUE(buildPanel->gameObject().activeSelf());
    EXPECT_FALSE(gameplay->objColliderBg_Building->activeSelf());
    EXPECT_TRUE(gameplay->m_objCircle->activeSelf());

    // This point is far from the spot at (2, 1), so the touch selects nothing.
    Touch({-20.f, -20.f});
    EXPECT_FALSE(buildPanel->gameObject().activeSelf());
    EXPECT_TRUE(gameplay->objColliderBg_Building->activeSelf());
    EXPECT_FALSE(gameplay->m_objCircle->activeSelf());
}

TEST_F(BuildPanel, ExactCoinsBuildOnTheSpot) {
    BuyWithCoins(DEFENDER::cannon, kBuildPrice);
    Step(); // the spot goes at the end of the frame

    EXPECT_EQ(level->COIN(), 0);
    EXPECT_TRUE(Live<ThePlayerPos>().empty());
    auto defenders = Live<ThePlayer>();
    ASSERT_EQ(defenders.size(), 1u);
    EXPECT_EQ(defenders[0]->DATA->eDefender, DEFENDER::cannon);
    EXPECT_EQ(defenders[0]->POS().xy(), kSpotPos);
    EXPECT_FALSE(buildPanel->gameObject().activeSelf());
    EXPECT_FALSE(gameplay->m_objCircle->activeSelf());
    EXPECT_FALSE(Shown(SCREEN::shop_in_gameplay));
}

TEST_F(BuildPanel, ASpotBuiltOnThisFrameTakesNoSecondBuild) {
    // Coins for two builds, so a refused second build cannot be blamed on the balance: 200 - 100
    // leaves 100, and a second build would leave 0.
    BuyWithCoins(DEFENDER::cannon, 2 * kBuildPrice);
    buildPanel->Active(true); // a second press before the spot has gone
    ASSERT_TRUE(Entry(DEFENDER::soldier_normal).buBuy->Click());
    Step();
    EXPECT_EQ(Live<ThePlayer>().size(), 1u);
    EXPECT_EQ(level->COIN(), kBuildPrice);
}

TEST_F(BuildPanel, OneCoinShortOffersTheBuildForGems) {
    BuyWithCoins(DEFENDER::cannon, kBuildPrice - 1);
    Step();

    EXPECT_TRUE(Shown(SCREEN::shop_in_gameplay));
    EXPECT_EQ(shop->eKind, Screen_Shop::KIND::build_with_gem);
    EXPECT_EQ(shop->eBuildingDefender, DEFENDER::cannon);
    // The gem price covers the whole build, not the one missing coin, and the fraction is dropped:
    // 6.67 becomes 6.
    EXPECT_EQ(ButtonText(shop->buBuy), "6"); // 100 / 15
    EXPECT_EQ(level->COIN(), kBuildPrice - 1);
    EXPECT_EQ(Live<ThePlayerPos>().size(), 1u);
    EXPECT_TRUE(Live<ThePlayer>().empty());
}

TEST_F(BuildPanel, GemPriceIsNeverZero) {
    // 1 x 5 is 5 coins, and 5 / 15 is 0 in whole numbers, so the price must be raised to 1.
    // Holding 4 coins is one short, which opens the shop.
    characters->LIST_DEFENDER[static_cast<size_t>(DEFENDER::soldier_normal)].POWER[0] = 1; // 5 coins
    BuyWithCoins(DEFENDER::soldier_normal, 4);
    EXPECT_EQ(ButtonText(shop->buBuy), "1");
}

struct GemCase {
    int32_t gems;
    bool built;
};

class BuildWithGems : public BuildPanel, public ::testing::WithParamInterface<GemCase> {};

// 6 gems buy the build (and closing the shop closes both panels); 5 open the gem shop over it.
TEST_P(BuildWithGems, ClosesEverythingOrOpensTheGemShop) {
    const GemCase c = GetParam();
    BuyWithCoins(DEFENDER::rocket, 0);
    Step(); // the shop wires its buttons on its first frame
    // Sets the balance outright, replacing the gems given at start-up.
    Player().iGem(c.gems);
    ASSERT_TRUE(shop->buBuy->Click());
    Step();

    EXPECT_EQ(Live<ThePlayer>().size(), c.built ? 1u : 0u);
    EXPECT_EQ(Live<ThePlayerPos>().size(), c.built ? 0u : 1u);
    // The build takes exactly 6 gems; a refused purchase takes none of the 5.
    EXPECT_EQ(Player().iGem(), c.built ? 0 : c.gems);
    EXPECT_EQ(Shown(SCREEN::shop_in_gameplay), !c.built);
    EXPECT_EQ(Shown(SCREEN::shop_iap), !c.built);
    EXPECT_EQ(buildPanel->gameObject().activeSelf(), !c.built);
    EXPECT_FALSE(properties->gameObject().activeSelf());
    EXPECT_EQ(level->COIN(), 0);
}

// 6 is the exact price of a 100-coin build and 5 is one short, so the pair tests both sides of the
// limit. The generated names must differ and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gems, BuildWithGems, ::testing::Values(GemCase{6, true}, GemCase{5, false}),
                         [](const auto& info) { return "gems_" + std::to_string(info.param.gems); });

TEST_F(BuildPanel, BackButtonClosesTheShopAndThePanels) {
    BuyWithCoins(DEFENDER::cannon, 0);
    Step();
    ASSERT_TRUE(shop->buBack->Click());
    // Checked without a Step: the click itself must close both the shop and the panel.
    EXPECT_FALSE(Shown(SCREEN::shop_in_gameplay));
    EXPECT_FALSE(buildPanel->gameObject().activeSelf());
    EXPECT_EQ(Live<ThePlayerPos>().size(), 1u);
}

} // namespace
} // namespace panels_test
