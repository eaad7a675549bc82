// The gem shop: panels and tabs, the support rows' greying and purchases, the watch-an-ad
// offer and the hold on the battle status.
#include <string>
#include <vector>

#include "game/battle/TheGameStatus.h"
#include "test_rewards_fixture.h"

namespace rewards_test {
namespace {

using GAME_STATUS = TheGameStatus::GAME_STATUS;

// Adds helpers for the support rows to the rewards fixture. Tests set the balance first and then
// call OpenBoosts, after which Row finds a row by its support and the colour helpers read its
// state.
class GemShopTest : public RewardsTest {
protected:
    TrackIAP* Row(SUPPORT s) const {
        return shop->m_objBOOSTS->FindChild(std::string("TrackIAP_") + TheEnumManager::Name(s))
            ->GetComponent<TrackIAP>();
    }
    // The boosts panel of an open shop.
    void OpenBoosts() {
        // The shop opens on the gems panel, so the items tab has to be clicked before the rows
        // come into play. A buy click made before the Step would find no handler.
        Show(SCREEN::shop_iap);
        shop->buCallItemsPanel->Click();
        Step(); // the rows wire their buy buttons
    }
    Color RowColour(SUPPORT s) const { return Row(s)->GetComponent<engine::Image>()->color; }
    // A row counts as greyed or lit as a whole: its image and its three texts must share the
    // colour, and a failure names the support.
    void ExpectRowColour(SUPPORT s, Color c) const {
        TrackIAP* row = Row(s);
        EXPECT_EQ(RowColour(s), c) << TheEnumManager::Name(s);
        for (engine::Text* t : {row->m_txtGem, row->m_txtPrice, row->m_txtContent})
            EXPECT_EQ(t->color, c) << TheEnumManager::Name(s);
    }
    static Color TextColour(const engine::Button* b) {
        return b->gameObject().GetComponentInChildren<engine::Text>(true)->color;
    }
};

TEST_F(GemShopTest, TheShownPanelsTabIsLitAndTheOtherGreyed) {
    Show(SCREEN::shop_iap);
    struct Case {
        engine::Button* tab;
        bool boosts;
    };
    // The null tab stands for the shop as it opens, with no click made. The other two cases go to
    // the boosts and back, so each tab is seen both lit and greyed.
    for (const Case& c :
         {Case{nullptr, false}, Case{shop->buCallItemsPanel, true}, Case{shop->buCallGemPanel, false}}) {
        if (c.tab) c.tab->Click();
        EXPECT_EQ(shop->m_objBOOSTS->activeSelf(), c.boosts);
        EXPECT_EQ(shop->m_objCOINS->activeSelf(), !c.boosts);
        EXPECT_EQ(Colour(shop->buCallGemPanel), c.boosts ? kGrey : kWhite);
        EXPECT_EQ(TextColour(shop->buCallGemPanel), c.boosts ? kGrey : kWhite);
        EXPECT_EQ(Colour(shop->buCallItemsPanel), c.boosts ? kWhite : kGrey);
        EXPECT_EQ(TextColour(shop->buCallItemsPanel), c.boosts ? kWhite : kGrey);
    }
    shop->m_buBack->Click();
    EXPECT_FALSE(Shown(SCREEN::shop_iap));
}

TEST_F(GemShopTest, RowsShowStockAndPriceAndGreyWhenTheBalanceIsShort) {
    Player().iGem(20);
    OpenBoosts();
    for (int32_t s = 0; s < 4; ++s) {
        const auto support = static_cast<SUPPORT>(s);
        // The text joins the stock and the pack size: the 2 in hand, a plus sign, and what one
        // purchase adds.
        EXPECT_EQ(Row(support)->m_txtPrice->text(), "2 + " + std::to_string(kRowPack[s]));
        EXPECT_EQ(Row(support)->m_txtGem->text(), std::to_string(kRowPrice[s]));
        // A price equal to the balance is still affordable, hence <= and not <.
        ExpectRowColour(support, kRowPrice[s] <= 20 ? kWhite : kGrey);
    }
}

TEST_F(GemShopTest, BuyingAtExactlyThePriceSpendsAddsThePackAndGreysEveryRow) {
    // With the exact price in hand the purchase must go through and leave 0, which in turn greys
    // every row, the bought one included.
    Player().iGem(kRowPrice[1]);
    OpenBoosts();
    ShopPosts posts;
    // Subscribed after the panel is open, so posts made while opening it are not counted.
    TheEventManager::OnBuyItemInShop.Subscribe(&posts, &ShopPosts::OnBuy);
    TheEventManager::OnUpdateBoard.Subscribe(&posts, &ShopPosts::OnBoard);
    Row(SUPPORT::freeze)->buBuy->Click();
    EXPECT_EQ(Player().iGem(), 0);
    EXPECT_EQ(Player().iSupport_Freeze(), 2 + kRowPack[1]);
    // Another support's stock stays at 2, so the pack went to the bought row.
    EXPECT_EQ(Player().iSupport_LevelUp(), 2);
    EXPECT_EQ(Row(SUPPORT::freeze)->m_txtPrice->text(),
              std::to_string(2 + kRowPack[1]) + " + " + std::to_string(kRowPack[1]));
    for (int32_t s = 0; s < 4; ++s) ExpectRowColour(static_cast<SUPPORT>(s), kGrey);
    EXPECT_TRUE(Shown(SCREEN::success));
    EXPECT_TRUE(shop->m_objBOOSTS->activeSelf());
    EXPECT_EQ(posts.buy, 1);
    EXPECT_GE(posts.board, 1); // the balance setter posts it too
    // The counter is a local object while the events are static, so it must be detached before the
    // test ends or a later post would reach a dead object.
    TheEventManager::OnBuyItemInShop.Unsubscribe(&posts, &ShopPosts::OnBuy);
    TheEventManager::OnUpdateBoard.Unsubscribe(&posts, &ShopPosts::OnBoard);
}

TEST_F(GemShopTest, AShortBalanceSwitchesToTheGemsPanelAndChargesNothing) {
    // One gem short of the price, the closest balance that must be refused.
    Player().iGem(kRowPrice[3] - 1);
    OpenBoosts();
    ShopPosts posts;
    TheEventManager::OnUpdateBoard.Subscribe(&posts, &ShopPosts::OnBoard);
    Row(SUPPORT::home_defense)->buBuy->Click();
    EXPECT_EQ(Player().iGem(), kRowPrice[3] - 1);
    EXPECT_EQ(Player().iSupport_HomeDefense(), 2);
    EXPECT_TRUE(shop->m_objCOINS->activeSelf());
    EXPECT_FALSE(shop->m_objBOOSTS->activeSelf());
    EXPECT_FALSE(Shown(SCREEN::success));
    // Exactly one post, from the refusal itself. A charge would go through the balance setter,
    // which posts as well and would raise the count.
    EXPECT_EQ(posts.board, 1);
    TheEventManager::OnUpdateBoard.Unsubscribe(&posts, &ShopPosts::OnBoard);
}

TEST_F(GemShopTest, TheWatchAdOfferFollowsTheVideosReadiness) {
    Show(SCREEN::shop_iap);
    EXPECT_FALSE(shop->objWatchAd->activeSelf());
    SetVideoReady(true);
    // The offer is checked after a step in both directions, because the shop has to notice the
    // changed readiness while it is open.
    Step();
    EXPECT_TRUE(shop->objWatchAd->activeSelf());
    SetVideoReady(false);
    Step();
    EXPECT_FALSE(shop->objWatchAd->activeSelf());
}

TEST_F(GemShopTest, InABattleTheShopHoldsTheStatusUntilTheLastPopupCloses) {
    auto* status = engine::CreateObject("Status")->AddComponent<TheGameStatus>();
    // The status starts as Playing so that both changes show: opening the shop turns it to
    // WaittingUser, and closing it as the sole popup gives Playing back.
    status->CURRENT_STATUS = GAME_STATUS::Playing;
    Show(SCREEN::shop_iap);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::WaittingUser);
    ui->HidePopup(SCREEN::shop_iap);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::Playing);

    // With the pause popup opened first, closing the shop still leaves one popup up, so the battle
    // must stay on hold.
    Show(SCREEN::pause);
    Show(SCREEN::shop_iap);
    ui->HidePopup(SCREEN::shop_iap);
    EXPECT_EQ(status->CURRENT_STATUS, GAME_STATUS::WaittingUser);
}

} // namespace
} // namespace rewards_test
