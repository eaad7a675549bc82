// The rewarded-video gifts: the gift step 1 to 4 through the ads manager, the button colours
// and the stock display.
#include <string>

#include "test_rewards_fixture.h"

namespace rewards_test {
namespace {

// Walks the rewarded-video popup through its four gifts, with the test playing the part of the ad
// network. A click on the current gift files a request with the ads manager; granting that reward
// raises the shared step iIndex and the stocks, and the popup shows both. The colours are
// refreshed on a timer, so tests run time before reading them. The helpers count gifts from 1,
// like iIndex.
class VideoGiftsTest : public RewardsTest {
protected:
    engine::Button* Gift(int32_t n) const {
        engine::Button* gifts[] = {video->buGetGift1, video->buGetGift2, video->buGetGift3, video->buGetGift4};
        return gifts[n - 1];
    }
    REWARED_VIDEO Requested() const { return ads->thisVistraAds.eCurrentReward; }
    // Joins the four stock texts in the order level-up, freeze, x5, defense, so one comparison
    // covers them together.
    std::string Stocks() const {
        return video->txtValue_LevelUp->text() + " " + video->txtValue_Freeze->text() + " " +
               video->txtValue_x5->text() + " " + video->txtValue_Defense->text();
    }
};

TEST_F(VideoGiftsTest, EachGiftIsWatchedForInTurnAndRaisesTheStepAndTheStocks) {
    Show(SCREEN::rewarded_video);
    EXPECT_EQ(Stocks(), "2 2 2 2");
    const REWARED_VIDEO kinds[] = {REWARED_VIDEO::watch_ad_to_get_gift_1, REWARED_VIDEO::watch_ad_to_get_gift_2,
                                   REWARED_VIDEO::watch_ad_to_get_gift_3, REWARED_VIDEO::watch_ad_to_get_gift_4};
    // level-up, freeze, five-fold coins, home defence after gifts 1..4
    const char* after[] = {"3 2 2 2", "4 3 2 2", "5 4 3 2", "6 5 4 3"};
    for (int32_t n = 1; n <= 4; ++n) {
        SetVideoReady(true);
        // Clears the request of the round before, so a click on a wrong gift that files one is
        // noticed.
        ads->thisVistraAds.eCurrentReward = REWARED_VIDEO::Null;
        for (int32_t other = 1; other <= 4; ++other)
            if (other != n) Gift(other)->Click();
        EXPECT_EQ(Requested(), REWARED_VIDEO::Null) << n;
        Gift(n)->Click();
        ASSERT_EQ(Requested(), kinds[n - 1]) << n;
        EXPECT_EQ(Sreen_RewarededVideo::iIndex, n) << "raised only when the reward is granted";
        // Stands in for a video watched to its end; the click alone has left the step where it
        // was.
        ads->GetRewardedVideo(Requested()); // the video earned its reward
        Step();
        EXPECT_EQ(Sreen_RewarededVideo::iIndex, n + 1);
        EXPECT_EQ(Stocks(), after[n - 1]) << n;
        EXPECT_TRUE(Shown(SCREEN::success));
        EXPECT_EQ(Sreen_RewarededVideo::isCompleted(), n == 4);
    }
    SetVideoReady(true);
    // Waits past the one-second refresh. The step is now 5 and matches no button, so they are grey
    // although a video is ready.
    Run(1.1f);
    for (int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(Colour(Gift(n)), kGrey) << n;
        EXPECT_EQ(video->LIST_BUTTON_TEXT[static_cast<size_t>(n - 1)]->color, kGrey) << n;
    }
}

TEST_F(VideoGiftsTest, OnlyTheCurrentGiftLightsUpAndOnlyWhileAVideoIsReady) {
    // The step is static, so it can be set before the popup opens, without playing gifts 1 and 2.
    Sreen_RewarededVideo::iIndex = 3;
    SetVideoReady(true);
    Show(SCREEN::rewarded_video);
    ASSERT_EQ(video->LIST_BUTTON_IMAGE.size(), 4u);
    ASSERT_EQ(video->LIST_BUTTON_TEXT.size(), 4u);
    // The text list has to follow gift order, since the checks below pair entry n - 1 with gift n.
    EXPECT_EQ(video->LIST_BUTTON_TEXT[0], video->buGetGift1->gameObject().GetComponentInChildren<engine::Text>());
    Run(0.15f); // first status after 0.1 s
    for (int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(Colour(Gift(n)), n == 3 ? kWhite : kGrey) << n;
        EXPECT_EQ(video->LIST_BUTTON_TEXT[static_cast<size_t>(n - 1)]->color, n == 3 ? kWhite : kGrey) << n;
    }
    SetVideoReady(false);
    Run(1.f); // then every second
    EXPECT_EQ(Colour(Gift(3)), kGrey);
    Gift(3)->Click(); // no video ready: nothing visible happens
    EXPECT_EQ(Sreen_RewarededVideo::iIndex, 3);
}

TEST_F(VideoGiftsTest, ClosingStopsTheStatusAndTheStockDisplay) {
    Show(SCREEN::rewarded_video);
    video->buBack->Click();
    EXPECT_FALSE(Shown(SCREEN::rewarded_video));
    SetVideoReady(true);
    Player().iSupport_Freeze(9);
    // Tells listeners that the stock changed. The closed popup must not react, so its text still
    // reads 2 until the next showing reads the 9.
    TheEventManager::PostEvent_UpdateBoard();
    engine::Image* first = ImageOf(video->buGetGift1);
    first->color = kWhite;
    Run(2.f);
    EXPECT_EQ(video->txtValue_Freeze->text(), "2");
    EXPECT_EQ(first->color, kWhite);
    Show(SCREEN::rewarded_video);
    EXPECT_EQ(video->txtValue_Freeze->text(), "9");
}

} // namespace
} // namespace rewards_test
