// The daily gift: its amounts and the one gift of a run. When it is offered is the world
// selection's rule (test_front_scenes).
#include <string>

#include "test_rewards_fixture.h"

namespace rewards_test {
namespace {

// Follows the daily gift from the tap on a box to the popup closing by itself. The tap gives the
// look, the message and the success popup at once, while the gems arrive later. m_bAllowGetGift
// lets one gift through, so a test that wants more has to set it again. In the table, draws 1 to 3
// pay 20, 40 and 25, and the draws on either side pay 0.
TEST(DailyGiftRule, EachDrawHasItsAmount) {
    const int32_t amounts[] = {0, 20, 40, 25, 0};
    for (int32_t r = 0; r <= 4; ++r) EXPECT_EQ(Screen_DailyGift::GiftAmount(r), amounts[r]) << r;
}

TEST_F(RewardsTest, OneTapPaysARandomGiftThenThePopupClosesItself) {
    Show(SCREEN::daily_gift);
    EXPECT_FALSE(gift->m_objMess->activeSelf());
    const int32_t start = Player().iGem();
    const int32_t plays = firework->playCount();
    gift->M_bButton2->Click();
    EXPECT_FLOAT_EQ(Scale(gift->M_bButton2), 1.1f);
    EXPECT_EQ(Colour(gift->M_bButton2), kWhite);
    for (engine::Button* other : {gift->M_bButton1, gift->M_bButton3}) {
        EXPECT_FLOAT_EQ(Scale(other), 0.9f);
        EXPECT_EQ(Colour(other), kGrey);
    }
    EXPECT_TRUE(Shown(SCREEN::success));
    EXPECT_EQ(firework->playCount(), plays + 1);
    ASSERT_TRUE(gift->m_objMess->activeSelf());
    const std::string message = gift->m_objMess->GetComponentInChildren<engine::Text>()->text();
    EXPECT_TRUE(message == "You get 20 GEMS!" || message == "You get 40 GEMS!" || message == "You get 25 GEMS!")
        << message;
    // The message already names the amount, but the balance has not moved. It is paid within 0.55
    // s with the popup still open, and the popup has closed by 1.35 s.
    EXPECT_EQ(Player().iGem(), start);
    Run(0.55f);
    const int32_t paid = Player().iGem() - start;
    EXPECT_EQ(message, "You get " + std::to_string(paid) + " GEMS!");
    EXPECT_TRUE(Shown(SCREEN::daily_gift));
    Run(0.8f);
    EXPECT_FALSE(Shown(SCREEN::daily_gift));

    // Shown again in the same run: the look changes, no second gift.
    Show(SCREEN::daily_gift);
    EXPECT_FLOAT_EQ(Scale(gift->M_bButton2), 1.f);
    EXPECT_EQ(Colour(gift->M_bButton1), kWhite);
    gift->M_bButton3->Click();
    EXPECT_FLOAT_EQ(Scale(gift->M_bButton3), 1.1f);
    // Longer than the payout and closing of a real gift, so a second payment would show up here;
    // the popup also stays open.
    Run(2.f);
    EXPECT_EQ(Player().iGem(), start + paid);
    EXPECT_TRUE(Shown(SCREEN::daily_gift));
}

TEST_F(RewardsTest, EveryAmountOfTheTableComesUpWhicheverBoxIsTapped) {
    bool seen[3] = {};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // Allows another gift, since the previous round used it up.
        gift->m_bAllowGetGift = true;
        Show(SCREEN::daily_gift);
        const int32_t start = Player().iGem();
        (seed % 2 ? gift->M_bButton1 : gift->M_bButton3)->Click();
        // Covers both payout and closing, so the next round opens a closed popup.
        Run(1.4f);
        const int32_t paid = Player().iGem() - start;
        ASSERT_TRUE(paid == 20 || paid == 40 || paid == 25) << paid;
        seen[paid == 20 ? 0 : paid == 40 ? 1 : 2] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

} // namespace
} // namespace rewards_test
