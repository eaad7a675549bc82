// Gem boards: the balance or the free-gem amount, and what a tap does.
#include "test_rewards_fixture.h"

namespace rewards_test {
namespace {

TEST_F(RewardsTest, BoardsShowTheBalanceOrTheFreeGemAmountAndAct) {
    GameObject* canvas = engine::CreateObject("Canvas");
    Board* gem = scenes::BuildGemBoard(canvas, Board::KIND_OF_BOARD::gem, "BoardGem", {});
    Board* free = scenes::BuildGemBoard(canvas, Board::KIND_OF_BOARD::button_free_gem, "BoardFreeGem", {});
    ASSERT_EQ(gem->txtValue, canvas->FindChild("BoardGem/TextValue")->GetComponent<engine::Text>());
    EXPECT_EQ(gem->txtValue->text(), "180");
    EXPECT_EQ(free->txtValue->text(), "+30");
    Player().iGem(7);
    EXPECT_EQ(gem->txtValue->text(), "7");
    EXPECT_EQ(free->txtValue->text(), "+30");

    gem->buThisButton->Click();
    EXPECT_TRUE(Shown(SCREEN::shop_iap));

    SetVideoReady(true);
    free->buThisButton->Click();
    EXPECT_EQ(ads->thisVistraAds.eCurrentReward, REWARED_VIDEO::free_coin);
    ads->GetRewardedVideo(REWARED_VIDEO::free_coin);
    Step();
    EXPECT_EQ(gem->txtValue->text(), "37");

    canvas->SetActive(false); // a hidden board no longer follows the balance
    Player().iGem(1);
    EXPECT_EQ(gem->txtValue->text(), "37");
}

} // namespace
} // namespace rewards_test
