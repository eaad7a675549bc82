// The first ad network's adapter (reached as TheAdsManager::AdmobAds): the banner, the
// interstitial slot and the rewarded slot, each loaded by ad-unit id. Every step and callback
// writes its log line. The records do nothing until the network's start-up has run.
#pragma once

#include <memory>
#include <string>

#include "engine/AdSdk.h"
#include "game/foundation/TheEnumManager.h"

class InfoGame;

namespace TheAdsManagerTypes {

class AdmobAds {
public:
    // Handlers held by the SDK check this token, so a record that died is never called back.
    using Lifetime = std::shared_ptr<const bool>;

    class BannerAd {
    public:
        std::string strAdId;
        std::shared_ptr<engine::unit_ads::BannerView> thisBannerView;

        void CreateAd();
        void DestroyAd();
        // Loads and displays a banner (the view is made first if there is none).
        void Show();
        // Hides the banner and leaves a fresh view that has loaded nothing.
        void Hide();

    private:
        friend class AdmobAds;
        void AttachHandlers();
        AdmobAds* m_network = nullptr;
        Lifetime m_alive = std::make_shared<bool>(true);
    };

    class AdmobInterstitial {
    public:
        std::string strAdId;
        std::shared_ptr<engine::unit_ads::InterstitialAd> thisInterstitialAd;

        bool isReadyToShow() const;
        void CreateAd();
        void Show();

    private:
        friend class AdmobAds;
        void AttachHandlers();
        AdmobAds* m_network = nullptr;
        Lifetime m_alive = std::make_shared<bool>(true);
    };

    class AdmobRewardedAd {
    public:
        std::string strAdId;
        std::shared_ptr<engine::unit_ads::RewardedAd> thisRewardedAd;

        bool isReadyToShow() const;
        void CreateAd();
        // The reward callback hands `reward` to the ads manager's pending reward.
        void ShowRewardedAd(REWARED_VIDEO reward);

    private:
        friend class AdmobAds;
        void AttachHandlers();
        AdmobAds* m_network = nullptr;
        Lifetime m_alive = std::make_shared<bool>(true);
    };

    AdmobAds() = default;
    AdmobAds(const AdmobAds&) = delete; // the records point back at their network
    AdmobAds& operator=(const AdmobAds&) = delete;
    ~AdmobAds();

    bool isEnable = true;
    BannerAd thisBannerAd;
    AdmobInterstitial thisAdmobInterstitial;
    AdmobRewardedAd thisAdmobRewardedAd;

    // Network start-up: initialise the SDK, give each record its ad-unit id, create them all.
    void Init(const InfoGame& info);
    bool started() const { return m_started; }

private:
    bool m_started = false;
};

} // namespace TheAdsManagerTypes
