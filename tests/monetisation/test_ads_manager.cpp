// The ads manager over the simulated networks: timers, the one-time interstitial, rewarded
// videos and their grants, retries after failed loads, the notifications around an ad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <memory>

#include "engine/AdSdk.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TempDir.h"
#include "engine/Time.h"
#include "engine/Weak.h"
#include "engine/World.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/Managers.h"
#include "game/screens/Sreen_RewarededVideo.h"
#include "game/ui/TheUIManager.h"
#include "headless/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;
using REWARED_VIDEO = TheAdsManager::REWARED_VIDEO;

// Records the order of the bus and manager notifications.
struct Notices {
    // Bus and manager handlers write to one list, so a test can check how the two sources
    // interleave and not just that each one fired.
    std::vector<std::string> seen;
    void BusOpened() { seen.push_back("bus opened"); }
    void BusClosed() { seen.push_back("bus closed"); }
    void Opened() { seen.push_back("opened"); }
    void Closed() { seen.push_back("closed"); }
};

class AdsManagerTest : public ::testing::Test {
protected:
    // The order matters: the temporary directory must exist before the game boots with it, and the
    // managers must exist before Instance is read. If the instance is missing, the fatal check
    // ends the setup and the test body is not run.
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-ads");
        dir = temp->path();
        headless::Install();
        ResetGlobals();
        BootGame({dir, BULWARK_CONTENT_DIR});
        engine::Log::Clear();
        {
            engine::BuildScope scope; // as a scene build does: fields are set before Awake
            scenes::EnsureLongLivedManagers();
        }
        ads = TheAdsManager::Instance;
        ASSERT_NE(ads, nullptr);
        TheEventManager::OnAdsOpened.Subscribe(&notices, &Notices::BusOpened);
        TheEventManager::OnAdsClosed.Subscribe(&notices, &Notices::BusClosed);
        TheAdsManager::OnAdsOpened.Subscribe(&notices, &Notices::Opened);
        TheAdsManager::OnAdsClosed.Subscribe(&notices, &Notices::Closed);
    }
    // The game shuts down before its directory is removed. The event sources hold the address of
    // notices, a member of this fixture, so the reset has to come before the fixture itself is
    // destroyed.
    void TearDown() override {
        ShutdownGame();
        ResetGlobals(); // the subscriptions of `notices` too
        temp.reset();
    }
    void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }
    // Init at 1 s, the first network's loads 0.5 s later, the second's loads at 2.5 s.
    void StartNetworks() { Run(2.6f); }
    ThePlayerData& Player() { return TheDataManager::Instance->THE_PLAYER; }
    // Returns a reference, so tests can both read the countdowns and set them directly, for
    // example to 0 to open the gate for interstitials.
    TheAdsManager::CountTimeAds& Timers() { return ads->thisCountTimeAds; }
    static bool Logged(const std::string& line) { return engine::Log::Contains(line); }

    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
    TheAdsManager* ads = nullptr;
    Notices notices;
};

TEST_F(AdsManagerTest, NothingIsOfferedBeforeTheNetworksStart) {
    // Opens the timer gate by hand, so what stops the interstitial here is the absence of an ad
    // and not the countdown.
    Timers().fCountTimeGlobal = 0.f;
    Run(0.5f);
    EXPECT_FALSE(ads->isReadyRewardedVideoAd());
    ads->WatchRewardedVideo(REWARED_VIDEO::free_coin);
    ads->ShowInterstitialAdsWithGlobalCountTime(); // logs its steps but has no slot to show
    ads->thisAdmobAds.thisBannerAd.Show();
    Run(0.4f);
    EXPECT_FALSE(engine::AdOverlay::IsShowing());
    EXPECT_FALSE(engine::AdOverlay::BannerShowing());
    EXPECT_FALSE(Logged("Loading banner ad."));
    EXPECT_FALSE(Logged("VistraAd: strVistraID"));

    Run(0.2f);
    EXPECT_TRUE(Logged("VistraAd: strVistraID test-game-bulwark-android"));
    // At 1.1 s the start is 0.1 s old. It sets the countdown to 1 whatever the value was before,
    // so about 0.9 is left.
    EXPECT_NEAR(Timers().fCountTimeGlobal, 1.f - 0.1f, 0.05f);
    Run(0.6f);
    EXPECT_TRUE(ads->isReadyRewardedVideoAd());
}

TEST_F(AdsManagerTest, GlobalTimerGatesInterstitialsAndStandsStillWhilePaused) {
    Run(1.6f); // started and loaded; both counters ran 0.6 s down from 1
    ASSERT_TRUE(ads->thisAdmobAds.thisAdmobInterstitial.isReadyToShow());
    // About 0.4 s remains. A request made while the countdown is above 0 must neither log a step
    // nor change the timer.
    const float left = Timers().fCountTimeGlobal;
    EXPECT_GT(left, 0.f);
    ads->ShowInterstitialAdsWithGlobalCountTime();
    EXPECT_FALSE(Logged("Show ShowInterstitialAd 1"));
    EXPECT_FLOAT_EQ(Timers().fCountTimeGlobal, left);

    // Three seconds are far more than the time left, so unchanged counters show that they follow
    // scaled time and not the frames that pass.
    engine::Time::timeScale(0.f);
    Run(3.f);
    EXPECT_FLOAT_EQ(Timers().fCountTimeGlobal, left);
    EXPECT_FLOAT_EQ(Timers().fCountTimeGameplay, left);
    engine::Time::timeScale(1.f);
    Run(left + 0.05f);
    EXPECT_LE(Timers().fCountTimeGlobal, 0.f);
    EXPECT_GT(Timers().fCountTimeGlobal, -0.05f); // stops at its first value at or below 0

    ads->ShowInterstitialAdsWithGlobalCountTime();
    EXPECT_TRUE(Logged("Showing interstitial ad."));
    EXPECT_TRUE(engine::AdOverlay::IsShowing());
    // A request that gets past the gate restarts both countdowns, to 10 s and 180 s, at the moment
    // of the call and before the ad reports that it opened.
    EXPECT_FLOAT_EQ(Timers().fCountTimeGlobal, 10.f);
    EXPECT_FLOAT_EQ(Timers().fCountTimeGameplay, 180.f);
    EXPECT_TRUE(notices.seen.empty()); // the open is reported on a later frame

    Run(1.2f);
    EXPECT_FALSE(engine::AdOverlay::IsShowing());
    // The manager's own event comes before the bus event, both for opening and for closing.
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"opened", "bus opened", "closed", "bus closed"}));
    Run(0.6f);
    EXPECT_TRUE(ads->thisAdmobAds.thisAdmobInterstitial.isReadyToShow()); // reloaded on close
}

TEST_F(AdsManagerTest, FailedLoadsAreRetriedByEachRequestAndTimersStillRestart) {
    // A fill rate of 0 makes each load fail. It is set before the networks start at 1 s, so their
    // very first loads are affected too.
    engine::unit_ads::Configure({0.5f, 0.f, 1});
    engine::placement_ads::Configure({0.5f, 0.f, 1});
    StartNetworks();
    EXPECT_TRUE(Logged("[error] interstitial ad failed to load an ad with error : "));
    EXPECT_TRUE(Logged("[error] Rewarded ad failed to load an ad with error : "));
    ASSERT_LE(Timers().fCountTimeGlobal, 0.f);

    // Clears the messages of the failed first loads, so the lines checked below can only come from
    // this request.
    engine::Log::Clear();
    ads->ShowInterstitialAdsWithGlobalCountTime();
    for (const char* line : {"Show ShowInterstitialAd 1", "Show ShowInterstitialAd 2", "Loading the interstitial ad.",
                             "Show ShowInterstitialAd 3"})
        EXPECT_TRUE(Logged(line)) << line;
    EXPECT_FALSE(Logged("Show ShowInterstitialAd 4"));
    EXPECT_FALSE(engine::AdOverlay::IsShowing());
    // The timers restart although no ad appeared. Until the 10 s are over, another call is stopped
    // at the gate.
    EXPECT_FLOAT_EQ(Timers().fCountTimeGlobal, 10.f);
    EXPECT_FLOAT_EQ(Timers().fCountTimeGameplay, 180.f);

    // Once the network fills again, the next request's reload brings an ad.
    engine::unit_ads::Configure({0.5f, 1.f, 1});
    ads->WatchRewardedVideo(REWARED_VIDEO::free_coin);
    // The request only starts a load, which takes 0.5 s, so no video is ready right after it.
    EXPECT_FALSE(ads->isReadyRewardedVideoAd());
    Run(0.6f);
    EXPECT_TRUE(ads->isReadyRewardedVideoAd());
}

// Three calls are compared: one with nothing loaded, which leaves the flag unset, one that shows
// an ad and sets it, and one that finds a loaded ad and still shows nothing.
TEST_F(AdsManagerTest, OneTimeInterstitialIsShownAtMostOncePerRun) {
    engine::unit_ads::Configure({0.5f, 0.f, 1});
    engine::placement_ads::Configure({0.5f, 0.f, 1});
    StartNetworks();
    ads->ShowInterstitialOneTime(); // nothing ready: a later call tries again
    EXPECT_FALSE(TheAdsManager::bShowOneTime);

    engine::unit_ads::Configure({0.5f, 1.f, 1});
    ads->thisAdmobAds.thisAdmobInterstitial.CreateAd();
    Run(0.6f);
    // The one-time interstitial is separate from the timed ones: showing it must leave the global
    // countdown as it was.
    const float timer = Timers().fCountTimeGlobal;
    ads->ShowInterstitialOneTime();
    EXPECT_TRUE(TheAdsManager::bShowOneTime);
    EXPECT_TRUE(engine::AdOverlay::IsShowing());
    EXPECT_FLOAT_EQ(Timers().fCountTimeGlobal, timer);
    Run(2.f); // closed and reloaded
    // An ad has to be ready at this point. Otherwise the last check would pass for lack of an ad
    // and say nothing about the flag.
    ASSERT_TRUE(ads->thisAdmobAds.thisAdmobInterstitial.isReadyToShow());
    ads->ShowInterstitialOneTime();
    EXPECT_FALSE(engine::AdOverlay::IsShowing());
}

TEST_F(AdsManagerTest, OneTimeInterstitialCountsADisabledSecondNetworkAsShown) {
    // Only the first network is kept from filling. The second keeps its settings, so its
    // interstitial loads even though the network is disabled.
    engine::unit_ads::Configure({0.5f, 0.f, 1});
    StartNetworks();
    ASSERT_FALSE(ads->thisVistraAds.isEnable);
    ASSERT_TRUE(ads->thisVistraAds.isAdReadyToShow_Interstitial); // disabled, still loaded
    ads->ShowInterstitialOneTime();
    EXPECT_TRUE(TheAdsManager::bShowOneTime);
    EXPECT_FALSE(engine::AdOverlay::IsShowing());
}

// A snapshot of what a reward can change, also used for the difference between two snapshots. The
// defaulted comparison covers all six fields, so a grant to the wrong stock fails as well. The
// step is the static index of the reward screen.
struct Stocks {
    int32_t gem, levelUp, freeze, coinX5, homeDefense, step;
    bool operator==(const Stocks&) const = default;
};

TEST_F(AdsManagerTest, EachRewardOfTheTableIsGrantedExactlyOnce) {
    struct Case {
        REWARED_VIDEO reward;
        Stocks delta;
    };
    const int32_t coin = TheDataManager::Instance->GAME_CONFIG.FREE_COIN_WHEN_COMPLETE_VIDEO_ADS;
    const Case cases[] = {
        {REWARED_VIDEO::free_coin, {coin, 0, 0, 0, 0, 0}},
        {REWARED_VIDEO::gifl_life, {0, 0, 0, 0, 0, 0}},
        {REWARED_VIDEO::watch_ad_to_get_gift_1, {0, 1, 0, 0, 0, 1}},
        {REWARED_VIDEO::watch_ad_to_get_gift_2, {0, 1, 1, 0, 0, 1}},
        {REWARED_VIDEO::watch_ad_to_get_gift_3, {0, 1, 1, 1, 0, 1}},
        {REWARED_VIDEO::watch_ad_to_get_gift_4, {0, 1, 1, 1, 1, 1}},
    };
    StartNetworks();
    // Reads the stocks afresh at each call. Comparing differences lets the cases run one after
    // another on the same player, with no reset of earlier grants.
    auto now = [&] {
        ThePlayerData& p = Player();
        return Stocks{p.iGem(),
                      p.iSupport_LevelUp(),
                      p.iSupport_Freeze(),
                      p.iSupport_CoinX5(),
                      p.iSupport_HomeDefense(),
                      Sreen_RewarededVideo::iIndex};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TheEnumManager::Name(c.reward));
        ASSERT_TRUE(ads->isReadyRewardedVideoAd());
        // Hides the popup left by the previous case, so that finding it active later proves that
        // this grant opened it.
        TheUIManager::Instance->HidePopup(TheUIManager::SCREEN::success);
        notices.seen.clear();
        // Both countdowns start at 0, so the high values checked after the video can only come
        // from a restart.
        Timers().fCountTimeGlobal = Timers().fCountTimeGameplay = 0.f;
        const Stocks before = now();

        ads->WatchRewardedVideo(c.reward);
        EXPECT_EQ(ads->eCurrentRewarded, REWARED_VIDEO::Null); // earned only after the video ran
        EXPECT_TRUE(notices.seen.empty());
        // Two seconds also cover the 0.5 s reload after the close, which the next pass of the loop
        // relies on.
        Run(2.f); // video, close, grant and reload

        const Stocks after = now();
        EXPECT_EQ(
            (Stocks{after.gem - before.gem, after.levelUp - before.levelUp, after.freeze - before.freeze,
                    after.coinX5 - before.coinX5, after.homeDefense - before.homeDefense, after.step - before.step}),
            c.delta);
        EXPECT_EQ(ads->eCurrentRewarded, REWARED_VIDEO::Null);
        EXPECT_EQ(notices.seen, (std::vector<std::string>{"opened", "bus opened", "closed", "bus closed"}));
        // The gifl_life reward changes no stock and opens no popup, yet it still restarts the
        // timers and sends the four notices.
        const bool notice = c.reward != REWARED_VIDEO::gifl_life;
        EXPECT_EQ(TheUIManager::Instance->GetPoup(TheUIManager::SCREEN::success)->activeSelf(), notice);
        // The restart sets 10 and 180 at some point within the 2 s just run, so more than 8 and
        // 170 must remain.
        EXPECT_GT(Timers().fCountTimeGlobal, 8.f); // restarted by the grant
        EXPECT_GT(Timers().fCountTimeGameplay, 170.f);
        Run(0.5f);
        // Another half second without a change rules out a late second grant of the same reward.
        EXPECT_EQ(now(), after);
    }
}

TEST_F(AdsManagerTest, SecondNetworkRewardsEvenASkippedVideo) {
    // With the first network unable to fill, the video offered has to come from the second one,
    // which is disabled by default and switched on here before the start.
    engine::unit_ads::Configure({0.5f, 0.f, 1});
    ads->thisVistraAds.isEnable = true;
    StartNetworks();
    ASSERT_TRUE(ads->isReadyRewardedVideoAd());
    const int32_t levelUp = Player().iSupport_LevelUp();

    ads->WatchRewardedVideo(REWARED_VIDEO::watch_ad_to_get_gift_1);
    EXPECT_FALSE(ads->thisVistraAds.isAdReadyToShow_RewardedVideo);
    ASSERT_TRUE(engine::AdOverlay::IsShowing());
    EXPECT_EQ(engine::AdOverlay::Network(), engine::AdNetworkId::Placement);
    Run(0.1f);
    engine::AdOverlay::Close(); // before the video length
    Run(0.1f);
    EXPECT_EQ(Player().iSupport_LevelUp(), levelUp + 1);
    // The index starts at 1, so one granted gift moves it to 2.
    EXPECT_EQ(Sreen_RewarededVideo::iIndex, 2);
    EXPECT_EQ(notices.seen, (std::vector<std::string>{"opened", "bus opened", "closed", "bus closed"}));
    // The 1 s wait leaves about 0.6 s for the load itself.
    Run(1.6f); // loads again 1 s after the completed show
    EXPECT_TRUE(ads->thisVistraAds.isAdReadyToShow_RewardedVideo);
}

// The counterpart of the second network's rule: here the reward depends on the video being
// watched, so closing it after 0.2 s leaves the gems unchanged. The close still triggers a reload,
// and the next video is ready within the second.
TEST_F(AdsManagerTest, ClosingAFirstNetworkVideoEarlyGrantsNothing) {
    StartNetworks();
    const int32_t gems = Player().iGem();
    ads->WatchRewardedVideo(REWARED_VIDEO::free_coin);
    Run(0.2f);
    engine::AdOverlay::Close();
    Run(1.f);
    EXPECT_EQ(Player().iGem(), gems);
    EXPECT_TRUE(Logged("Rewarded ad full screen content closed."));
    EXPECT_TRUE(ads->isReadyRewardedVideoAd()); // reloaded on close
}

TEST_F(AdsManagerTest, HidingTheBannerLeavesAFreshUnloadedView) {
    StartNetworks();
    auto& banner = ads->thisAdmobAds.thisBannerAd;
    banner.Show();
    Run(0.6f);
    EXPECT_TRUE(engine::AdOverlay::BannerShowing());
    EXPECT_TRUE(Logged("Banner view loaded an ad with response : "));
    banner.Hide();
    EXPECT_FALSE(engine::AdOverlay::BannerShowing());
    // Hide replaces the view instead of clearing the pointer. The new one has loaded nothing, so
    // the Show below has to load again and needs its own 0.6 s.
    ASSERT_NE(banner.thisBannerView, nullptr);
    EXPECT_FALSE(banner.thisBannerView->loaded());
    banner.Show();
    Run(0.6f);
    EXPECT_TRUE(engine::AdOverlay::BannerShowing());
}

TEST_F(AdsManagerTest, ASecondManagerDestroysItself) {
    engine::GameObject* copy = engine::CreateObject("TheAdsManager");
    // The raw pointer may dangle once frames have run. The weak handle can still be tested
    // afterwards and turns false when the object is destroyed, while Instance keeps pointing to
    // the first manager.
    engine::Weak<engine::GameObject> weak(copy);
    copy->AddComponent<TheAdsManager>();
    Run(0.1f);
    EXPECT_EQ(TheAdsManager::Instance, ads);
    EXPECT_FALSE(weak);
}

} // namespace
