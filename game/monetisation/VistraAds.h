// The second ad network's adapter (reached as TheAdsManager::VistraAds): interstitials and
// rewarded videos by placement id. It is the SDK's listener; its ready flags are set by the
// loaded callback and cleared when a show of that placement is asked for.
#pragma once

#include <string>

#include "engine/AdSdk.h"
#include "engine/Routine.h"
#include "game/foundation/TheEnumManager.h"

class InfoGame;

namespace TheAdsManagerTypes {

class VistraAds : public engine::placement_ads::Listener {
public:
    VistraAds() = default;
    VistraAds(const VistraAds&) = delete;
    VistraAds& operator=(const VistraAds&) = delete;
    ~VistraAds() override;

    bool isEnable = false;
    bool isAdReadyToShow_Interstitial = false;
    bool isAdReadyToShow_RewardedVideo = false;
    std::string strVistraID;
    REWARED_VIDEO eCurrentReward = REWARED_VIDEO::Null;

    // This build runs on no phone, which counts as "any other platform": the Android ids.
    std::string strVistraIntersitialPlacementId() const {
        return PlacementIdsFor(TheEnumManager::PLATFORM::android).interstitial;
    }
    std::string strVistraRewaredPlacementId() const {
        return PlacementIdsFor(TheEnumManager::PLATFORM::android).rewarded;
    }

    struct PlacementIds {
        const char* interstitial;
        const char* rewarded;
    };
    static PlacementIds PlacementIdsFor(TheEnumManager::PLATFORM platform);

    // Network start-up: initialise the SDK (enabled or not) and load 1 s of real time later.
    void Init(const InfoGame& info);
    void ShowInterstitial();
    void ShowRewaredVideoAds(REWARED_VIDEO reward);
    // Waits `time` seconds of real time, then loads each placement that is not ready.
    engine::Routine ieLoadVistraAds(float time);

    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::placement_ads::InitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, engine::placement_ads::LoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, engine::placement_ads::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, engine::placement_ads::ShowCompletionState state) override;

private:
    void StartLoading(float time);
};

} // namespace TheAdsManagerTypes
