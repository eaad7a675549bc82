/*
 * Decides when ads may appear and turns finished videos into goods. Interstitial requests pass a
 * timer or a once-per-run flag and then go to the first network that has an ad ready. A video
 * request carries its reward kind to the chosen network, whose callback writes it to
 * eCurrentRewarded; Update picks it up, grants it and clears it. The single instance lives across
 * scenes, while the events, the one-time flag and the gift number are static and so do not depend
 * on it.
 */
#include "game/monetisation/TheAdsManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/TheEffectManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/ui/TheUIManager.h"

TheAdsManager* TheAdsManager::Instance = nullptr;
bool TheAdsManager::bShowOneTime = false;
int32_t TheAdsManager::iNextVideoGift = 1;
TheAdsManager::MyAdEvent TheAdsManager::OnAdsOpened;
TheAdsManager::MyAdEvent TheAdsManager::OnAdsClosed;

using engine::Log;
using REWARED_VIDEO = TheAdsManagerTypes::REWARED_VIDEO;

void TheAdsManager::CountTimeAds::Step(float deltaTime) {
    if (fCountTimeGlobal > 0.f) fCountTimeGlobal -= deltaTime;
    if (fCountTimeGameplay > 0.f) fCountTimeGameplay -= deltaTime;
}

void TheAdsManager::Awake() {
    // A second manager, such as one from a reloaded scene, removes itself. The return keeps it
    // from scheduling another Init.
    if (Instance && Instance != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(&gameObject());
    Invoke(&TheAdsManager::Init, 1.f);
}

void TheAdsManager::OnDestroy() {
    // The test matters for a duplicate: its destruction must not clear the pointer to the
    // surviving manager.
    if (Instance == this) Instance = nullptr;
}

void TheAdsManager::Init() {
    // Without the game's information the networks start with empty ids, and their loads fail in the log.
    static const InfoGame kNoInfo;
    const InfoGame* info = GameInfo();
    if (!info) info = &kNoInfo;
    thisAdmobAds.Init(*info);
    thisVistraAds.Init(*info);
    // A short first wait of one second for both gates; the configured waits apply from the first
    // RestartTimers on.
    thisCountTimeAds.fCountTimeGlobal = 1.f;
    thisCountTimeAds.fCountTimeGameplay = 1.f;
}

void TheAdsManager::Update() {
    // Timers run before the reward is handled, so a restart made by a grant is not shortened by
    // this same frame.
    thisCountTimeAds.Step(engine::Time::deltaTime());
    ProcessRewared();
}

void TheAdsManager::RaiseAdsOpened() {
    OnAdsOpened.Post();
    TheEventManager::PostEvent_OnAdsOpened();
}

void TheAdsManager::RaiseAdsClosed() {
    OnAdsClosed.Post();
    TheEventManager::PostEvent_OnAdsClosed();
}

// Both gates restart together whichever one let the ad through. With the default waits, an ad
// shown through the global gate also closes the gameplay gate for 180 s.
void TheAdsManager::RestartTimers() {
    thisCountTimeAds.ResetCountTimeGlobal();
    thisCountTimeAds.ResetCountTimeGameplay();
}

// ---- interstitials --------------------------------------------------------------------------

void TheAdsManager::ShowInterstitialAd() {
    Log::Info("Show ShowInterstitialAd 1");
    Log::Info("Show ShowInterstitialAd 2");
    if (thisAdmobAds.thisAdmobInterstitial.isReadyToShow()) {
        thisAdmobAds.thisAdmobInterstitial.Show();
        return;
    }
    // Nothing was ready, so a load is started for a later request; it cannot serve this one, which
    // falls to the second network.
    thisAdmobAds.thisAdmobInterstitial.CreateAd();
    Log::Info("Show ShowInterstitialAd 3");
    if (thisVistraAds.isAdReadyToShow_Interstitial) {
        Log::Info("Show ShowInterstitialAd 4");
        thisVistraAds.ShowInterstitial();
    }
}

void TheAdsManager::ShowInterstitialAdsWithGlobalCountTime() {
    if (!thisCountTimeAds.isGlobalAdsTimeReady()) return;
    ShowInterstitialAd();
    // The timers restart even if neither network had an ad, so the next attempt waits as well.
    RestartTimers();
}

void TheAdsManager::ShowInterstitialAdsWithGameplayCountTime() {
    if (!thisCountTimeAds.isGameplayAdsTimeReady()) return;
    ShowInterstitialAd();
    RestartTimers();
}

void TheAdsManager::ShowInterstitialOneTime() {
    // The flag is set only when a network had an ad ready. Otherwise the method leaves it alone
    // and a later call may try again.
    if (bShowOneTime) return;
    if (thisAdmobAds.thisAdmobInterstitial.isReadyToShow())
        thisAdmobAds.thisAdmobInterstitial.Show();
    else if (thisVistraAds.isAdReadyToShow_Interstitial)
        thisVistraAds.ShowInterstitial(); // marks itself done even while the network is disabled
    else
        return;
    bShowOneTime = true;
}

// ---- rewarded videos --------------------------------------------------------------------------

bool TheAdsManager::isReadyRewardedVideoAd() const {
    // The second network's flag says only that an ad is loaded, so its isEnable has to be tested
    // beside it.
    if (thisAdmobAds.isEnable && thisAdmobAds.thisAdmobRewardedAd.isReadyToShow()) return true;
    return thisVistraAds.isEnable && thisVistraAds.isAdReadyToShow_RewardedVideo;
}

// Starts the video and grants nothing itself. If neither network is ready the call ends with only
// a new load requested from the first.
void TheAdsManager::WatchRewardedVideo(REWARED_VIDEO reward) {
    if (thisAdmobAds.thisAdmobRewardedAd.isReadyToShow()) {
        thisAdmobAds.thisAdmobRewardedAd.ShowRewardedAd(reward);
        return;
    }
    thisAdmobAds.thisAdmobRewardedAd.CreateAd();
    if (thisVistraAds.isAdReadyToShow_RewardedVideo) thisVistraAds.ShowRewaredVideoAds(reward);
}

namespace {

// The support items of gift n: level-up, freeze, five-fold coins, home defence, the first n.
void GrantGift(int32_t n) {
    // Counted before the data check, so the gift number moves on even when there is no data root.
    ++TheAdsManager::iNextVideoGift;
    TheDataManager* data = DataRoot();
    if (!data) return;
    ThePlayerData& p = data->THE_PLAYER;
    // The tests add up: n = 3 adds one level-up, one freeze and one coin item, and leaves home
    // defence as it was.
    if (n >= 1) p.iSupport_LevelUp(p.iSupport_LevelUp() + 1);
    if (n >= 2) p.iSupport_Freeze(p.iSupport_Freeze() + 1);
    if (n >= 3) p.iSupport_CoinX5(p.iSupport_CoinX5() + 1);
    if (n >= 4) p.iSupport_HomeDefense(p.iSupport_HomeDefense() + 1);
}

// The coin sound and a fresh `success` notice.
void AnnounceGrant() {
    PlaySfx(TheSoundManager::SOUND::coin);
    HidePopup(TheUIManager::SCREEN::success);
    ShowPopup(TheUIManager::SCREEN::success);
}

} // namespace

void TheAdsManager::ProcessRewared() {
    const REWARED_VIDEO reward = eCurrentRewarded;
    // Null means nothing is pending, which ends the work on an ordinary frame.
    if (reward == REWARED_VIDEO::Null) return;
    if (reward == REWARED_VIDEO::free_coin) {
        if (TheDataManager* data = DataRoot())
            data->THE_PLAYER.AddGems(data->GAME_CONFIG.FREE_COIN_WHEN_COMPLETE_VIDEO_ADS);
        AnnounceGrant();
        TheEventManager::PostEvent_UpdateBoard();
    } else if (reward >= REWARED_VIDEO::watch_ad_to_get_gift_1 && reward <= REWARED_VIDEO::watch_ad_to_get_gift_4) {
        // Turns the kind into a gift number: gift_3 minus gift_1 plus 1 is 3. This needs the four
        // gift enumerators to stay consecutive and in order.
        GrantGift(static_cast<int32_t>(reward) - static_cast<int32_t>(REWARED_VIDEO::watch_ad_to_get_gift_1) + 1);
        AnnounceGrant();
        TheEventManager::PostEvent_UpdateBoard();
    }
    if (TheEffectManager::instance) TheEffectManager::instance->PlayFirework();
    // Cleared so that the next Update does not pay the same reward again.
    eCurrentRewarded = REWARED_VIDEO::Null;
    TheEventManager::PostEvent_UpdateBoard();
    // Having just watched a video, the player gets a full wait before the next timed interstitial.
    RestartTimers();
    thisAdmobAds.thisAdmobRewardedAd.CreateAd();
}
