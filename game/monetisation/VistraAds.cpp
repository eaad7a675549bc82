/*
 * Adapts the placement-ads SDK, where one listener object receives the callbacks for both
 * placements and tells them apart by id. A loaded callback raises that placement's ready flag, a
 * show lowers it, and the end of a show starts a delayed load that refills whichever flag is down.
 */
#include "game/monetisation/VistraAds.h"

#include "engine/Log.h"
#include "game/foundation/InfoGame.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/foundation/Require.h"

namespace TheAdsManagerTypes {

namespace pa = engine::placement_ads;
using engine::Log;

// The SDK was given `this` as listener in Initialize, Load and Show, so it must be told to let go
// before the object dies.
VistraAds::~VistraAds() { pa::Forget(this); }

VistraAds::PlacementIds VistraAds::PlacementIdsFor(TheEnumManager::PLATFORM platform) {
    // Only ios gets the iOS names; every other platform value falls through to the Android pair.
    if (platform == TheEnumManager::PLATFORM::ios) return {"iOS_Interstitial", "iOS_Rewarded"};
    return {"Android_Interstitial", "Android_Rewarded"};
}

void VistraAds::Init(const InfoGame& info) {
    strVistraID = info.strVistraAdsId;
    pa::Initialize({.gameId = strVistraID, .listener = this});
    Log::Info("VistraAd: strVistraID " + strVistraID);
    // Loading starts after a fixed second, not from OnInitializationComplete, which only logs.
    StartLoading(1.f);
}

void VistraAds::StartLoading(float time) {
    // This class is not a component, so the manager runs the coroutine for it. Without a manager
    // nothing is loaded.
    if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager"))
        ads->StartCoroutine(ieLoadVistraAds(time));
}

engine::Routine VistraAds::ieLoadVistraAds(float time) {
    // Real time, so the wait also passes while the game's time scale is 0.
    co_await engine::WaitForSecondsRealtime(time);
    if (!isAdReadyToShow_Interstitial) pa::Load(strVistraIntersitialPlacementId(), this);
    if (!isAdReadyToShow_RewardedVideo) pa::Load(strVistraRewaredPlacementId(), this);
}

void VistraAds::ShowInterstitial() {
    if (!isEnable) return;
    pa::Show(strVistraIntersitialPlacementId(), this);
    // Lowered at once, so the ad is not offered twice; the next OnAdLoaded for this placement
    // raises it again.
    isAdReadyToShow_Interstitial = false;
}

void VistraAds::ShowRewaredVideoAds(REWARED_VIDEO reward) {
    if (!isEnable) return;
    // Kept in a member because the completion callback brings only a placement id, not the reward
    // kind.
    eCurrentReward = reward;
    pa::Show(strVistraRewaredPlacementId(), this);
    isAdReadyToShow_RewardedVideo = false;
}

void VistraAds::OnInitializationComplete() { Log::Info("VistraAd: OnInitializationComplete"); }

void VistraAds::OnInitializationFailed(pa::InitializationError, const std::string&) {
    Log::Info("VistraAd: OnInitializationFailed");
}

void VistraAds::OnAdLoaded(const std::string& placementId) {
    Log::Info("VistraAd: " + placementId);
    if (placementId == strVistraIntersitialPlacementId()) isAdReadyToShow_Interstitial = true;
    if (placementId == strVistraRewaredPlacementId()) isAdReadyToShow_RewardedVideo = true;
}

void VistraAds::OnAdFailedToLoad(const std::string&, pa::LoadError, const std::string& message) {
    Log::Info("VistraAd: OnVistraAdsFailedToLoad: " + message);
}

void VistraAds::OnShowFailure(const std::string&, pa::ShowError, const std::string&) {
    Log::Info("VistraAd: OnVistraAdsShowFailure");
}

void VistraAds::OnShowStart(const std::string&) { TheAdsManager::RaiseAdsOpened(); }

void VistraAds::OnShowClick(const std::string&) {}

// A skipped video still pays: the completion state is not looked at.
void VistraAds::OnShowComplete(const std::string& placementId, pa::ShowCompletionState) {
    // Interstitials end here too, so the id decides whether anything is paid.
    if (placementId == strVistraRewaredPlacementId())
        if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager"))
            ads->eCurrentRewarded = eCurrentReward;
    // Reloads after either kind of ad; the ready flags limit the load to what is missing.
    StartLoading(1.f);
    TheAdsManager::RaiseAdsClosed();
}

} // namespace TheAdsManagerTypes
