/*
 * Connects three kinds of ad to the unit-ads SDK, each record owning its ad object through a
 * shared pointer. Init hands out the ids and the back pointers and then creates all three. A
 * full-screen ad goes round a cycle: CreateAd requests it, the load callback stores it and
 * attaches handlers, Show displays it, and its closing or failing requests the next. Results leave
 * through the ads manager: its static opened and closed events, and the pending reward that it
 * grants later.
 */
#include "game/monetisation/AdmobAds.h"

#include <string>

#include "engine/Log.h"
#include "game/foundation/InfoGame.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/foundation/Require.h"

namespace TheAdsManagerTypes {
namespace {

namespace ua = engine::unit_ads;
using engine::Log;

// Builds the log text shared by the three paid handlers; the amount is printed as the SDK reports
// it, with no conversion.
std::string Paid(const char* who, const ua::AdValue& value) {
    return std::string(who) + " paid " + std::to_string(value.value) + " " + value.currencyCode + ".";
}

// Wraps a handler so that it runs only while its record lives.
template <class... A, class F>
std::function<void(A...)> While(const AdmobAds::Lifetime& alive, F fn) {
    // Only a weak reference is captured, so a handler kept by the SDK does not prolong the token's
    // life. Once the record and its m_alive are gone the reference has expired and the call is
    // dropped before `fn` can use a dead `this`.
    return [weak = std::weak_ptr<const bool>(alive), fn](A... args) {
        if (!weak.expired()) fn(args...);
    };
}

} // namespace

AdmobAds::~AdmobAds() {
    // The tokens are members and outlive this body, so handlers can still run during these Destroy
    // calls; they fall silent when the records themselves are destroyed afterwards.
    if (thisBannerAd.thisBannerView) thisBannerAd.thisBannerView->Destroy();
    if (thisAdmobInterstitial.thisInterstitialAd) thisAdmobInterstitial.thisInterstitialAd->Destroy();
    if (thisAdmobRewardedAd.thisRewardedAd) thisAdmobRewardedAd.thisRewardedAd->Destroy();
}

void AdmobAds::Init(const InfoGame& info) {
    // The completion callback is empty: nothing below waits for the SDK to report that it is
    // ready.
    ua::Initialize([] {});
    thisBannerAd.strAdId = info.strAdmob_Id_Banner;
    // The back pointer must be set before CreateAd runs, because each CreateAd returns at once
    // while m_network is null.
    thisBannerAd.m_network = this;
    thisAdmobInterstitial.strAdId = info.strAdmob_Id_Interstitital;
    thisAdmobInterstitial.m_network = this;
    thisAdmobRewardedAd.strAdId = info.strAdmob_Id_VideoReward;
    thisAdmobRewardedAd.m_network = this;
    m_started = true;
    thisBannerAd.CreateAd();
    thisAdmobInterstitial.CreateAd();
    thisAdmobRewardedAd.CreateAd();
}

// ---- banner ---------------------------------------------------------------------------------

void AdmobAds::BannerAd::CreateAd() {
    if (!m_network) return;
    Log::Info("Creating banner view");
    // The old view is destroyed first, so the record holds one banner view at a time.
    if (thisBannerView) DestroyAd();
    // This makes the view only; an ad is requested by LoadAd in Show.
    thisBannerView = ua::BannerView::Create(strAdId, ua::AdSize::Banner, ua::AdPosition::Top);
    AttachHandlers();
}

// Needs a view in thisBannerView, which CreateAd has just stored. Handlers belong to the view, so
// each new view gets its own set.
void AdmobAds::BannerAd::AttachHandlers() {
    ua::BannerView& v = *thisBannerView;
    v.onLoaded = While<const ua::ResponseInfo&>(m_alive, [](const ua::ResponseInfo& r) {
        Log::Info("Banner view loaded an ad with response : " + r.ToString());
    });
    v.onLoadFailed = While<const ua::AdError&>(m_alive, [](const ua::AdError& e) {
        Log::Error("Banner view failed to load an ad with error : " + e.ToString());
    });
    v.onPaid =
        While<const ua::AdValue&>(m_alive, [](const ua::AdValue& value) { Log::Info(Paid("Banner view", value)); });
    v.onImpressionRecorded = While<>(m_alive, [] { Log::Info("Banner view recorded an impression."); });
    v.onClicked = While<>(m_alive, [] { Log::Info("Banner view was clicked."); });
    v.onFullScreenOpened = While<>(m_alive, [] { Log::Info("Banner view full screen content opened."); });
    v.onFullScreenClosed = While<>(m_alive, [] { Log::Info("Banner view full screen content closed."); });
}

void AdmobAds::BannerAd::DestroyAd() {
    if (!thisBannerView) return;
    Log::Info("Destroying banner ad.");
    thisBannerView->Destroy();
    // The null pointer is what tells Show and CreateAd that there is no view to reuse or destroy.
    thisBannerView.reset();
}

void AdmobAds::BannerAd::Show() {
    if (!m_network || !m_network->isEnable) return;
    // Covers a call after DestroyAd. CreateAd cannot turn back here, as m_network was checked
    // above.
    if (!thisBannerView) CreateAd();
    Log::Info("Loading banner ad.");
    thisBannerView->LoadAd(ua::AdRequest{});
}

// Unlike Show, this does not ask for isEnable, so a banner on display can still be put away after
// the network was switched off. CreateAd then destroys the hidden view and puts an empty one in
// its place.
void AdmobAds::BannerAd::Hide() {
    if (!m_network) return;
    if (thisBannerView) thisBannerView->Hide();
    CreateAd();
}

// ---- interstitial ---------------------------------------------------------------------------

bool AdmobAds::AdmobInterstitial::isReadyToShow() const {
    // The order matters: the two pointers are tested before they are followed. Before Init,
    // m_network is null and the answer is false.
    return m_network && m_network->isEnable && thisInterstitialAd && thisInterstitialAd->CanShowAd();
}

// Gives up the held ad, even one not yet shown, and requests another. From here until the load
// callback delivers, the slot is empty and isReadyToShow is false.
void AdmobAds::AdmobInterstitial::CreateAd() {
    if (!m_network) return;
    if (thisInterstitialAd) {
        thisInterstitialAd->Destroy();
        thisInterstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    // The callback captures a raw `this`; the While wrapper keeps it from being used after the
    // record has died.
    ua::InterstitialAd::Load(strAdId, ua::AdRequest{},
                             While<std::shared_ptr<ua::InterstitialAd>, const ua::AdError*>(
                                 m_alive, [this](std::shared_ptr<ua::InterstitialAd> ad, const ua::AdError* error) {
                                     // A missing ad counts as a failure even without an error
                                     // object. The slot then stays empty and nothing here tries
                                     // again; the next CreateAd call does, for instance when the
                                     // manager wants an interstitial and finds none ready.
                                     if (!ad || error) {
                                         Log::Error("interstitial ad failed to load an ad with error : " +
                                                    (error ? error->ToString() : std::string("no ad")));
                                         return;
                                     }
                                     Log::Info("Interstitial ad loaded with response : " +
                                               ad->GetResponseInfo().ToString());
                                     thisInterstitialAd = std::move(ad);
                                     // Attached on delivery: this SDK never holds an ad when Load returns.
                                     AttachHandlers();
                                 }));
}

// Handlers are tied to one ad object, so this runs again for each ad delivered. The opened and
// closed handlers pass the event on to the manager; the others log, and a failed showing also
// loads a replacement.
void AdmobAds::AdmobInterstitial::AttachHandlers() {
    ua::InterstitialAd& ad = *thisInterstitialAd;
    ad.onPaid = While<const ua::AdValue&>(m_alive, [](const ua::AdValue& v) { Log::Info(Paid("Interstitial ad", v)); });
    ad.onImpressionRecorded = While<>(m_alive, [] { Log::Info("Interstitial ad recorded an impression."); });
    ad.onClicked = While<>(m_alive, [] { Log::Info("Interstitial ad was clicked."); });
    ad.onFullScreenOpened = While<>(m_alive, [] {
        Log::Info("Interstitial ad full screen content opened.");
        TheAdsManager::RaiseAdsOpened();
    });
    // The replacement is requested before the closed event goes out, so subscribers run with the
    // old ad already dropped from the slot.
    ad.onFullScreenClosed = While<>(m_alive, [this] {
        CreateAd();
        TheAdsManager::RaiseAdsClosed();
    });
    // A showing that failed still costs the ad: it is dropped and another is loaded. No opened or
    // closed event is raised from this handler.
    ad.onFullScreenFailed = While<const ua::AdError&>(m_alive, [this](const ua::AdError& e) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
        CreateAd();
    });
}

void AdmobAds::AdmobInterstitial::Show() {
    if (!m_network || !m_network->isEnable) return;
    // The manager asks isReadyToShow before calling, but the state is tested again so that a
    // direct call with an empty slot only logs.
    if (!thisInterstitialAd || !thisInterstitialAd->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    thisInterstitialAd->Show();
}

// ---- rewarded -------------------------------------------------------------------------------

bool AdmobAds::AdmobRewardedAd::isReadyToShow() const {
    return m_network && m_network->isEnable && thisRewardedAd && thisRewardedAd->CanShowAd();
}

// Same cycle as the interstitial: drop the held ad, request another, store it on delivery. The
// manager also calls this after granting a reward and when a video is wanted but none is ready.
void AdmobAds::AdmobRewardedAd::CreateAd() {
    if (!m_network) return;
    if (thisRewardedAd) {
        thisRewardedAd->Destroy();
        thisRewardedAd.reset();
    }
    Log::Info("Loading the rewarded ad.");
    ua::RewardedAd::Load(strAdId, ua::AdRequest{},
                         While<std::shared_ptr<ua::RewardedAd>, const ua::AdError*>(
                             m_alive, [this](std::shared_ptr<ua::RewardedAd> ad, const ua::AdError* error) {
                                 if (!ad || error) {
                                     Log::Error("Rewarded ad failed to load an ad with error : " +
                                                (error ? error->ToString() : std::string("no ad")));
                                     return;
                                 }
                                 Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
                                 thisRewardedAd = std::move(ad);
                                 AttachHandlers();
                             }));
}

// Closing the video is not what pays. The reward comes through the callback given to Show in
// ShowRewardedAd; these handlers only log, raise the events and load the next ad.
void AdmobAds::AdmobRewardedAd::AttachHandlers() {
    ua::RewardedAd& ad = *thisRewardedAd;
    ad.onPaid = While<const ua::AdValue&>(m_alive, [](const ua::AdValue& v) { Log::Info(Paid("Rewarded ad", v)); });
    ad.onImpressionRecorded = While<>(m_alive, [] { Log::Info("Rewarded ad recorded an impression."); });
    ad.onClicked = While<>(m_alive, [] { Log::Info("Rewarded ad was clicked."); });
    ad.onFullScreenOpened = While<>(m_alive, [] {
        Log::Info("Rewarded ad full screen content opened.");
        TheAdsManager::RaiseAdsOpened();
    });
    ad.onFullScreenClosed = While<>(m_alive, [this] {
        Log::Info("Rewarded ad full screen content closed.");
        CreateAd();
        TheAdsManager::RaiseAdsClosed();
    });
    ad.onFullScreenFailed = While<const ua::AdError&>(m_alive, [this](const ua::AdError& e) {
        Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
        CreateAd();
    });
}

void AdmobAds::AdmobRewardedAd::ShowRewardedAd(REWARED_VIDEO reward) {
    if (!m_network || !m_network->isEnable) return;
    if (!thisRewardedAd || !thisRewardedAd->CanShowAd()) return;
    // `reward` is captured by value because the callback runs after this method has returned. The
    // SDK's own reward argument is ignored: the kind the caller asked for decides what is granted.
    // The callback only stores that kind, and ProcessRewared pays it out in the manager's Update.
    thisRewardedAd->Show(While<const ua::Reward&>(m_alive, [reward](const ua::Reward&) {
        if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager")) ads->eCurrentRewarded = reward;
    }));
}

} // namespace TheAdsManagerTypes
