/*
 * Lets the player watch a video for the gift that is next in line and shows the stocks and the
 * state of the gift buttons. Handler starts a video only for the gift whose number equals iIndex;
 * nothing is granted here. While the popup is enabled, SetStatus repaints the buttons every second
 * from the ads manager's readiness, and ShowStock rewrites the four numbers when OnUpdateBoard
 * fires. Awake must have built the image and text lists, because SetStatus uses them by gift
 * position.
 */
#include "game/screens/Sreen_RewarededVideo.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

// An alias of the ads manager's counter, so a step raised there is seen here without copying.
int32_t& Sreen_RewarededVideo::iIndex = TheAdsManager::iNextVideoGift;

namespace {

using REWARED_VIDEO = TheAdsManagerTypes::REWARED_VIDEO;

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
constexpr REWARED_VIDEO kGiftReward[] = {REWARED_VIDEO::watch_ad_to_get_gift_1, REWARED_VIDEO::watch_ad_to_get_gift_2,
                                         REWARED_VIDEO::watch_ad_to_get_gift_3, REWARED_VIDEO::watch_ad_to_get_gift_4};

bool RewardedVideoReady() {
    const TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager");
    return ads && ads->isReadyRewardedVideoAd();
}

void WatchRewardedVideo(REWARED_VIDEO reward) {
    if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager")) ads->WatchRewardedVideo(reward);
}

void Show(engine::Text* text, int32_t value) {
    if (text) text->text(std::to_string(value));
}

} // namespace

void Sreen_RewarededVideo::Awake() {
    LIST_BUTTON_IMAGE.clear();
    LIST_BUTTON_TEXT.clear();
    for (engine::Button* b : {buGetGift1, buGetGift2, buGetGift3, buGetGift4}) {
        // Null entries are pushed too, so position i stays gift i + 1 even when a button is
        // missing.
        LIST_BUTTON_IMAGE.push_back(b ? b->GetComponent<engine::Image>() : nullptr);
        LIST_BUTTON_TEXT.push_back(b ? b->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr);
    }
}

void Sreen_RewarededVideo::Start() {
    for (engine::Button* b : {buBack, buGetGift1, buGetGift2, buGetGift3, buGetGift4})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
}

void Sreen_RewarededVideo::OnEnable() {
    // Polled, because a video can become ready while the popup is open.
    InvokeRepeating(&Sreen_RewarededVideo::SetStatus, 0.1f, 1.f);
    m_connections = {TheEventManager::OnUpdateBoard.Connect(this, &Sreen_RewarededVideo::ShowStock)};
    // The event reports only later changes, so the current stock is shown once by hand.
    ShowStock();
}

void Sreen_RewarededVideo::OnDisable() {
    CancelInvoke(&Sreen_RewarededVideo::SetStatus);
    for (Connection& c : m_connections) c.Disconnect();
}

int32_t Sreen_RewarededVideo::GiftNumberOf(const engine::Button* button) const {
    const engine::Button* gifts[] = {buGetGift1, buGetGift2, buGetGift3, buGetGift4};
    for (int32_t i = 0; i < 4; ++i)
        if (gifts[i] == button) return i + 1;
    return 0;
}

void Sreen_RewarededVideo::Handler(engine::Button* button) {
    if (button == buBack) {
        HidePopup(TheUIManager::SCREEN::rewarded_video);
        return;
    }
    const int32_t gift = GiftNumberOf(button);
    // Unknown buttons give 0; with iIndex at 2 only the second gift passes, and at 5 none does.
    if (gift == 0 || gift != iIndex) return;
    WatchRewardedVideo(kGiftReward[gift - 1]);
}

void Sreen_RewarededVideo::SetStatus() {
    for (engine::Image* image : LIST_BUTTON_IMAGE)
        if (image) image->color = kGrey;
    for (engine::Text* text : LIST_BUTTON_TEXT)
        if (text) text->color = kGrey;
    if (!RewardedVideoReady()) return;
    // Gift numbers start at 1 and list positions at 0; once iIndex is 5, position 4 is outside the
    // four entries and all stay grey.
    const int32_t current = iIndex - 1;
    if (current < 0 || current >= static_cast<int32_t>(LIST_BUTTON_IMAGE.size())) return;
    if (engine::Image* image = LIST_BUTTON_IMAGE[static_cast<size_t>(current)]) image->color = engine::Color::white();
    if (engine::Text* text = LIST_BUTTON_TEXT[static_cast<size_t>(current)]) text->color = engine::Color::white();
}

void Sreen_RewarededVideo::ShowStock() {
    const TheDataManager* data = DataRoot();
    if (!data) return;
    const ThePlayerData& player = data->THE_PLAYER;
    Show(txtValue_LevelUp, player.iSupport_LevelUp());
    Show(txtValue_Freeze, player.iSupport_Freeze());
    Show(txtValue_Defense, player.iSupport_HomeDefense());
    Show(txtValue_x5, player.iSupport_CoinX5());
}
