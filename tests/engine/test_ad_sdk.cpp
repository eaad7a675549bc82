// The simulated ad networks: callbacks only from the frame loop, latency, fill, the overlay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AdSdk.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Time.h"

using namespace engine;
namespace ua = engine::unit_ads;
namespace pa = engine::placement_ads;

namespace {

// Every run advances in frames of this length, so a timed callback can be up to one frame late.
constexpr float kStep = 1.f / 60.f;

// Turns each callback into one line of text, so a single comparison checks order, placement and
// error code together. Error codes appear as their enum numbers and the message texts are dropped.
struct RecordingListener : pa::Listener {
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init"); }
    void OnInitializationFailed(pa::InitializationError, const std::string&) override {
        calls.push_back("init-failed");
    }
    void OnAdLoaded(const std::string& p) override { calls.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, pa::LoadError e, const std::string&) override {
        calls.push_back("load-failed " + p + " " + std::to_string(static_cast<int>(e)));
    }
    void OnShowFailure(const std::string& p, pa::ShowError e, const std::string&) override {
        calls.push_back("show-failed " + p + " " + std::to_string(static_cast<int>(e)));
    }
    void OnShowStart(const std::string& p) override { calls.push_back("start " + p); }
    void OnShowClick(const std::string& p) override { calls.push_back("click " + p); }
    void OnShowComplete(const std::string& p, pa::ShowCompletionState s) override {
        calls.push_back(std::string(s == pa::ShowCompletionState::Completed ? "completed " : "skipped ") + p);
    }
};

// Tests two simulated ad networks that share one overlay. A test sends a request, checks that
// nothing has been reported yet, and then moves the frame loop on with Run() or Frame() to receive
// the callbacks. The networks, the overlay and the clock are reached through static calls, so the
// runtime is reset on both sides of a test to keep settings and pending requests from leaking into
// the next.
class AdSdkTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
    // Splits the time into frames, while Frame() below runs exactly one, for checks on what the
    // very next frame delivers.
    void Run(float seconds) { Runtime::Current().Advance(seconds, kStep); }
    void Frame() { Runtime::Current().Step(kStep); }

    // Initialises the first network and loads one interstitial into `ad`.
    std::shared_ptr<ua::InterstitialAd> LoadedInterstitial() {
        ua::Initialize(nullptr);
        std::shared_ptr<ua::InterstitialAd> ad;
        ua::InterstitialAd::Load("unit-i", {},
                                 [&](std::shared_ptr<ua::InterstitialAd> a, const ua::AdError*) { ad = a; });
        // Long enough for the default latency. The callback writes to the local `ad` by reference,
        // so it has to arrive before this function returns.
        Run(0.6f);
        return ad;
    }
};

TEST_F(AdSdkTest, LoadsCompleteAfterTheLatencyAndNeverInsideTheCall) {
    // The settings are the latency in seconds, the share of requests that are filled, and the seed
    // for the draws.
    ua::Configure({0.5f, 1.f, 1});
    bool initDone = false;
    ua::Initialize([&] { initDone = true; });
    std::shared_ptr<ua::RewardedAd> ad;
    float loadedAt = -1.f;
    ua::RewardedAd::Load("unit-r", {}, [&](std::shared_ptr<ua::RewardedAd> a, const ua::AdError* e) {
        EXPECT_EQ(e, nullptr);
        ad = a;
        loadedAt = Time::unscaledTime();
    });
    EXPECT_FALSE(initDone);
    EXPECT_EQ(ad, nullptr);

    Time::timeScale(0.f); // ads run on real time: a paused battle does not hold them back
    // 0.45 s is short of the 0.5 s latency; the next run brings the total to 0.55 s.
    Run(0.45f);
    EXPECT_EQ(ad, nullptr);
    Run(0.1f);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(initDone);
    // The ad arrives on the first frame at or after 0.5 s, hence the tolerance of one frame.
    EXPECT_NEAR(loadedAt, 0.5f, kStep + 1e-4f);
    EXPECT_TRUE(ad->CanShowAd());
    EXPECT_EQ(ad->GetResponseInfo().adUnitId, "unit-r");
}

TEST_F(AdSdkTest, ZeroLatencyStillWaitsForTheNextFrame) {
    ua::Configure({0.f, 1.f, 1});
    ua::Initialize(nullptr);
    int loads = 0;
    ua::InterstitialAd::Load("u", {}, [&](auto, const ua::AdError*) { ++loads; });
    EXPECT_EQ(loads, 0);
    // Even a load that is due at once is handed over by the frame loop, so a caller can finish its
    // own setup before the callback comes.
    Frame();
    EXPECT_EQ(loads, 1);
}

TEST_F(AdSdkTest, FailedLoadsCarryAnError) {
    struct Case {
        const char* name;
        bool initialise;
        float fill;
        std::string unit;
        int32_t code;
    };
    // Three causes with their own codes: 3 when no ad is available, 0 when the network was not
    // initialised, and 1 for an empty unit id.
    for (const Case& c : {Case{"no fill", true, 0.f, "u", 3}, Case{"never initialised", false, 1.f, "u", 0},
                          Case{"empty unit id", true, 1.f, "", 1}}) {
        SCOPED_TRACE(c.name);
        // Drops the initialisation of the previous case, which the "never initialised" case
        // depends on.
        Runtime::Reset();
        ua::Configure({0.1f, c.fill, 1});
        if (c.initialise) ua::Initialize(nullptr);
        bool called = false;
        ua::InterstitialAd::Load(c.unit, {}, [&](std::shared_ptr<ua::InterstitialAd> a, const ua::AdError* e) {
            called = true;
            EXPECT_EQ(a, nullptr);
            // Inside a lambda a failed ASSERT leaves only the lambda, but it still prevents the
            // read through a null pointer.
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->code, c.code);
        });
        Run(0.2f);
        // If the callback did not come at all, the checks inside it would not run and the case
        // would pass.
        EXPECT_TRUE(called);
    }
}

TEST_F(AdSdkTest, PartialFillIsSeededAndLeavesTheGameGeneratorAlone) {
    auto outcomes = [&](uint32_t seed) {
        Runtime::Reset();
        // With no latency all 24 answers arrive in the single frame below, one digit for each
        // request.
        ua::Configure({0.f, 0.5f, seed});
        ua::Initialize(nullptr);
        std::string seq;
        for (int i = 0; i < 24; ++i)
            ua::InterstitialAd::Load("u", {}, [&](auto a, const ua::AdError*) { seq += a ? '1' : '0'; });
        Frame();
        return seq;
    };
    Random::InitState(5);
    const std::string first = outcomes(7);
    // The ad draws must come from a generator of their own; otherwise loading ads would change the
    // random course of a battle.
    EXPECT_EQ(Random::drawCount(), 0u);
    EXPECT_EQ(outcomes(7), first);
    // At a fill of one half both outcomes have to occur, or equal strings would prove little about
    // the seed.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

TEST_F(AdSdkTest, InterstitialShowRunsItsHandlersOnLaterFramesAndAutoCloses) {
    auto ad = LoadedInterstitial();
    ASSERT_NE(ad, nullptr);
    std::vector<std::string> events;
    ad->onFullScreenOpened = [&] { events.push_back("opened"); };
    ad->onImpressionRecorded = [&] { events.push_back("impression"); };
    ad->onPaid = [&](const ua::AdValue& v) {
        events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
    };
    ad->onFullScreenClosed = [&] { events.push_back("closed"); };

    ad->Show();
    // The overlay is up as soon as Show() returns, but the handlers wait for a frame. Code that
    // pauses the game in a handler therefore runs later than the picture appears.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(AdOverlay::IsShowing());
    EXPECT_EQ(AdOverlay::Network(), AdNetworkId::Unit);
    EXPECT_EQ(AdOverlay::Kind(), AdKind::Interstitial);
    EXPECT_EQ(AdOverlay::AdId(), "unit-i");
    EXPECT_FALSE(ad->CanShowAd());
    Frame();
    // One frame delivers all three handlers, in this order.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression", "paid 1000 USD"}));
    // Together with the frame above still under one second. The run after it goes past one second,
    // when the overlay closes by itself.
    Run(0.9f);
    EXPECT_TRUE(AdOverlay::IsShowing());
    Run(0.2f);
    EXPECT_FALSE(AdOverlay::IsShowing());
    EXPECT_EQ(events.back(), "closed");
}

TEST_F(AdSdkTest, RefusedShowsFailOnALaterFrame) {
    auto first = LoadedInterstitial();
    std::shared_ptr<ua::InterstitialAd> second;
    // Nothing is initialised again here; the call made by LoadedInterstitial() still holds.
    ua::InterstitialAd::Load("unit-i", {}, [&](auto a, const ua::AdError*) { second = a; });
    Run(0.6f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::vector<int32_t> failures;
    for (auto* ad : {first.get(), second.get()})
        ad->onFullScreenFailed = [&](const ua::AdError& e) { failures.push_back(e.code); };

    first->Show();
    second->Show(); // the overlay is busy
    first->Show();  // already shown
    EXPECT_TRUE(failures.empty());
    Frame();
    // 5 stands for the busy overlay and 4 for an ad already shown, in the order of the calls. The
    // third call meets both conditions and gets 4, so the ad's own state is what counts there.
    EXPECT_EQ(failures, (std::vector<int32_t>{5, 4}));
    EXPECT_TRUE(second->CanShowAd()); // a refused show leaves the ad usable
}

TEST_F(AdSdkTest, RewardIsEarnedAfterTheVideoLengthUnlessClosedEarlier) {
    // The first round closes after 0.3 s, before the reward is due. The negative value lets the
    // video play to its end.
    for (float closeAt : {0.3f, -1.f}) {
        SCOPED_TRACE(closeAt);
        Runtime::Reset();
        ua::Initialize(nullptr);
        std::shared_ptr<ua::RewardedAd> ad;
        ua::RewardedAd::Load("unit-r", {}, [&](auto a, const ua::AdError*) { ad = a; });
        Run(0.6f);
        ASSERT_NE(ad, nullptr);
        int rewards = 0, closes = 0;
        ad->onFullScreenClosed = [&] { ++closes; };
        ad->Show([&](const ua::Reward&) { ++rewards; });
        if (closeAt > 0.f) {
            Run(closeAt);
            AdOverlay::Close(); // the player's close button
            // Close() takes the picture away, but the handler still waits for the next frame.
            EXPECT_EQ(closes, 0);
        }
        Run(1.5f);
        EXPECT_EQ(rewards, closeAt > 0.f ? 0 : 1);
        // One closing report in both rounds, whether the player or the overlay ended the ad.
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(AdOverlay::IsShowing());
    }
}

TEST_F(AdSdkTest, ManualCloseOverlayWaitsForThePlayer) {
    // A negative first value turns the automatic close off, so the ad is still up after 5 s.
    AdOverlay::Configure({-1.f, 0.5f});
    auto ad = LoadedInterstitial();
    int clicks = 0;
    ad->onClicked = [&] { ++clicks; };
    ad->Show();
    Run(5.f);
    EXPECT_TRUE(AdOverlay::IsShowing());
    EXPECT_GT(AdOverlay::SecondsShown(), 4.9f);
    AdOverlay::Click();
    // A click is reported on the next frame too, not inside Click().
    EXPECT_EQ(clicks, 0);
    Frame();
    EXPECT_EQ(clicks, 1);
    AdOverlay::Close();
    EXPECT_FALSE(AdOverlay::IsShowing());
}

TEST_F(AdSdkTest, DestroyedAdsStaySilentExceptForTheCloseOfOneOnDisplay) {
    ua::Initialize(nullptr);
    auto view = ua::BannerView::Create("unit-b", ua::AdSize::Banner, ua::AdPosition::Top);
    std::vector<std::string> events;
    view->onLoaded = [&](const ua::ResponseInfo&) { events.push_back("banner loaded"); };
    view->LoadAd({});
    // Destroyed while its load is still pending. LoadedInterstitial() below runs 0.6 s, enough for
    // the banner to load, and its handler must stay silent.
    view->Destroy();
    auto unused = LoadedInterstitial();
    unused->Destroy();
    // Showing a destroyed ad is ignored and leaves the overlay free for the next one.
    unused->Show();
    EXPECT_FALSE(AdOverlay::IsShowing());

    auto shown = LoadedInterstitial();
    shown->onFullScreenClosed = [&] { events.push_back("closed"); };
    shown->Show();
    shown->Destroy(); // the screen it covers still has to learn that it closed
    // Destroying an ad on display is put off until it closes. If it took effect at once, the game
    // would wait for a closing report that does not come.
    EXPECT_FALSE(shown->destroyed());
    Run(2.f);
    EXPECT_EQ(events, (std::vector<std::string>{"closed"}));
    EXPECT_TRUE(shown->destroyed());
    EXPECT_FALSE(AdOverlay::BannerShowing());
}

TEST_F(AdSdkTest, BannerShowsOnceLoadedAndHidesOnRequest) {
    ua::Initialize(nullptr);
    auto view = ua::BannerView::Create("unit-b", ua::AdSize::Banner, ua::AdPosition::Top);
    std::vector<std::string> events;
    view->onLoaded = [&](const ua::ResponseInfo& r) { events.push_back("loaded " + r.adUnitId); };
    view->onImpressionRecorded = [&] { events.push_back("impression"); };
    view->LoadAd({});
    EXPECT_FALSE(AdOverlay::BannerShowing());
    Run(0.6f);
    // A banner appears by itself when its load completes, so the impression follows without a call
    // to Show(). Show() is only needed after Hide().
    EXPECT_EQ(events, (std::vector<std::string>{"loaded unit-b", "impression"}));
    EXPECT_EQ(AdOverlay::BannerAdId(), "unit-b");
    EXPECT_FALSE(AdOverlay::IsShowing()); // a banner is not full screen
    view->Hide();
    EXPECT_FALSE(AdOverlay::BannerShowing());
    view->Show();
    EXPECT_TRUE(AdOverlay::BannerShowing());
    view.reset(); // a view let go of shows no more, and is not read after it is gone
    EXPECT_FALSE(AdOverlay::BannerShowing());
}

TEST_F(AdSdkTest, PlacementNetworkLoadsShowsAndReportsCompletion) {
    RecordingListener l;
    pa::Initialize({.gameId = "game-1", .listener = &l});
    // The load is kept until initialisation is done, while the show on the next line is not: it
    // fails with code 1. That is why the failure is listed before "init" and the load after it.
    pa::Load("Android_Rewarded", &l); // before initialisation completes: waits for it
    pa::Show("Android_Rewarded", &l); // not loaded yet
    EXPECT_TRUE(l.calls.empty());
    Run(0.6f);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"show-failed Android_Rewarded 1", "init", "loaded Android_Rewarded"}));
    EXPECT_TRUE(pa::IsLoaded("Android_Rewarded"));

    l.calls.clear();
    pa::Show("Android_Rewarded", &l);
    EXPECT_FALSE(pa::IsLoaded("Android_Rewarded")); // a show uses the loaded ad up
    EXPECT_EQ(AdOverlay::Network(), AdNetworkId::Placement);
    EXPECT_EQ(AdOverlay::Kind(), AdKind::Rewarded);
    Run(0.2f);
    // The ad has run for only 0.2 s, so the listener is told "skipped" and the game must not grant
    // the reward.
    AdOverlay::Close(); // skipped before the video length
    Run(0.1f);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"start Android_Rewarded", "skipped Android_Rewarded"}));

    l.calls.clear();
    pa::Load("Android_Interstitial", &l);
    Run(0.6f);
    pa::Show("Android_Interstitial", &l);
    // Long enough for the overlay to close by itself, which counts as completed.
    Run(1.2f);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"loaded Android_Interstitial", "start Android_Interstitial",
                                                 "completed Android_Interstitial"}));
}

TEST_F(AdSdkTest, PlacementFailuresAndForgottenListeners) {
    RecordingListener l;
    // An empty game id makes the initialisation fail, and the load that waited for it then fails
    // with code 1.
    pa::Initialize({.gameId = "", .listener = &l});
    pa::Load("Android_Interstitial", &l);
    Run(0.1f);
    EXPECT_EQ(l.calls, (std::vector<std::string>{"init-failed", "load-failed Android_Interstitial 1"}));

    // A fill of 0 refuses every request, so the last load of this test fails for want of an ad.
    pa::Configure({0.2f, 0.f, 1});
    RecordingListener gone;
    pa::Initialize({.gameId = "game-1", .listener = &gone});
    pa::Load("Android_Interstitial", &gone);
    // Both the initialisation and the load are still pending here. Forgetting the listener drops
    // its callbacks, which has to happen before a listener is destroyed.
    pa::Forget(&gone);
    Run(1.f);
    EXPECT_TRUE(gone.calls.empty());

    l.calls.clear();
    pa::Load("Android_Interstitial", &l);
    Run(0.3f);
    // Code 2 instead of the earlier 1: the second initialisation went through even though its
    // listener was forgotten, and only the fill is lacking.
    EXPECT_EQ(l.calls, (std::vector<std::string>{"load-failed Android_Interstitial 2"}));
}

} // namespace
