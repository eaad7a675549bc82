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

namespace {

void WatchFreeGemVideo() {
    if (TheAdsManager::Instance)
        TheAdsManager::Instance->WatchRewardedVideo(TheAdsManagerTypes::REWARED_VIDEO::free_coin);
}

} // namespace

void Board::Awake() {
    buThisButton = GetComponent<engine::Button>();
    engine::GameObject* value = gameObject().FindChild("TextValue");
    txtValue = value ? value->GetComponent<engine::Text>() : nullptr;
    if (buThisButton) buThisButton->onClick.AddListener([this] { OnClickBoard(); });
}

void Board::OnEnable() {
    m_connections = {TheEventManager::OnUpdateBoard.Connect(this, &Board::UpdateBoard)};
    UpdateBoard();
}

void Board::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void Board::UpdateBoard() {
    if (!txtValue || !TheDataManager::Instance) return;
    const TheDataManager& data = *TheDataManager::Instance;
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
