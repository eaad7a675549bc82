/*
 * A button with a number on it, whose kind decides both what is shown and what a click does. Awake
 * finds the parts once; while enabled, the board redraws on every OnUpdateBoard event.
 */
#include "game/screens/Board.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

void WatchFreeGemVideo() {
    if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager"))
        ads->WatchRewardedVideo(TheAdsManagerTypes::REWARED_VIDEO::free_coin);
}

} // namespace

void Board::Awake() {
    buThisButton = GetComponent<engine::Button>();
    engine::GameObject* value = gameObject().FindChild("TextValue");
    txtValue = value ? value->GetComponent<engine::Text>() : nullptr;
    // Added in Awake, not OnEnable, so switching the board off and on does not stack up listeners.
    if (buThisButton) buThisButton->onClick.AddListener([this] { OnClickBoard(); });
}

void Board::OnEnable() {
    m_connections = {TheEventManager::OnUpdateBoard.Connect(this, &Board::UpdateBoard)};
    // Events posted while the board was disabled were not heard, so the number is brought up to
    // date here.
    UpdateBoard();
}

void Board::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void Board::UpdateBoard() {
    // Without the label there is nothing to draw, but the click still works.
    if (!txtValue) return;
    const TheDataManager* root = DataRoot();
    if (!root) return;
    const TheDataManager& data = *root;
    if (eKindOfBoard == KIND_OF_BOARD::gem)
        txtValue->text(std::to_string(data.THE_PLAYER.iGem()));
    else
        txtValue->text("+" + std::to_string(data.GAME_CONFIG.FREE_COIN_WHEN_COMPLETE_VIDEO_ADS));
}

void Board::OnClickBoard() {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (eKindOfBoard == KIND_OF_BOARD::gem) {
        ShowPopup(TheUIManager::SCREEN::shop_iap);
    } else {
        WatchFreeGemVideo();
    }
}
