// The long-lived ads manager: paces interstitials with two countdown timers, asks the first
// network and then the second for ads, and grants the rewards of rewarded videos. A reward
// callback only stores the earned kind in eCurrentRewarded; the grant happens in Update.
#pragma once

#include "engine/Component.h"
#include "game/foundation/Event.h"
#include "game/foundation/TheEnumManager.h"
#include "game/monetisation/AdmobAds.h"
#include "game/monetisation/VistraAds.h"

class TheAdsManager : public engine::Component {
public:
    using REWARED_VIDEO = TheAdsManagerTypes::REWARED_VIDEO;
    using AdmobAds = TheAdsManagerTypes::AdmobAds;
    using VistraAds = TheAdsManagerTypes::VistraAds;
    // An ad went full screen or closed; subscribers run in subscription order.
    using MyAdEvent = Event<>;

    // The interstitial timers, in seconds of scaled time.
    class CountTimeAds {
    public:
        float fGlobalTimeGameConfig = 10.f;
        float fGameplayTimeConfig = 180.f;
        float fCountTimeGlobal = 0.f;
        float fCountTimeGameplay = 0.f;

        bool isGlobalAdsTimeReady() const { return fCountTimeGlobal <= 0.f; }
        bool isGameplayAdsTimeReady() const { return fCountTimeGameplay <= 0.f; }
        void ResetCountTimeGlobal() { fCountTimeGlobal = fGlobalTimeGameConfig; }
        void ResetCountTimeGameplay() { fCountTimeGameplay = fGameplayTimeConfig; }
        // Runs each positive counter down by `deltaTime`; a counter stops at its first value <= 0.
        void Step(float deltaTime);
    };

    static TheAdsManager* Instance;
    AdmobAds thisAdmobAds;
    VistraAds thisVistraAds;
    CountTimeAds thisCountTimeAds;
    // The one-time interstitial has been shown in this run (never stored).
    static bool bShowOneTime;
    // The number of the next rewarded-video gift: 1 at start, raised by each gift granted, 5 once
    // all four were; never stored. The gifts popup reads it as Sreen_RewarededVideo::iIndex.
    static int32_t iNextVideoGift;
    REWARED_VIDEO eCurrentRewarded = REWARED_VIDEO::Null;
    static MyAdEvent OnAdsOpened;
    static MyAdEvent OnAdsClosed;

    // Network start-up; scheduled by the manager itself 1 s (scaled) after it is created.
    void Init();
    void ShowInterstitialOneTime();
    void ShowInterstitialAdsWithGlobalCountTime();
    void ShowInterstitialAdsWithGameplayCountTime();
    bool isReadyRewardedVideoAd() const;
    void WatchRewardedVideo(REWARED_VIDEO reward);
    // Grants `id` on the next frame without any ad.
    void GetRewardedVideo(REWARED_VIDEO id) { eCurrentRewarded = id; }

    // Raised by the adapters; also posted on the bus so sound and music go quiet meanwhile.
    static void RaiseAdsOpened();
    static void RaiseAdsClosed();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowInterstitialAd();
    void ProcessRewared();
    void RestartTimers();
};
