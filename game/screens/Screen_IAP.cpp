/*
 * Switches a shop popup between two panels, keeps its ad offer in step with video readiness, and
 * borrows the battle's status while it is open. CallPanel does the switching for Start as well as
 * for the tab clicks. OnEnable saves the current status and OnDisable puts it back, with
 * m_CurrentGameStatus carrying the value between them.
 */
#include "game/screens/Screen_IAP.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

bool RewardedVideoReady() {
    const TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager");
    return ads && ads->isReadyRewardedVideoAd();
}

void PaintTab(engine::Button* tab, engine::Color color) {
    if (!tab) return;
    engine::GameObject& obj = tab->gameObject();
    if (auto* image = obj.GetComponentInChildren<engine::Image>(true)) image->color = color;
    if (auto* text = obj.GetComponentInChildren<engine::Text>(true)) text->color = color;
}

} // namespace

void Screen_IAP::Start() {
    for (engine::Button* b : {m_buBack, buCallGemPanel, buCallItemsPanel})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
    // The gems panel is the default for the first opening only; Start runs once, so later openings
    // keep the panel last shown.
    CallPanel(m_objCOINS);
}

void Screen_IAP::Handler(engine::Button* button) {
    if (button == m_buBack) {
        PlaySfx(TheSoundManager::SOUND::ClickBack);
        HidePopup(TheUIManager::SCREEN::shop_iap);
    } else if (button == buCallGemPanel) {
        CallPanel(m_objCOINS);
    } else if (button == buCallItemsPanel) {
        CallPanel(m_objBOOSTS);
    }
}

void Screen_IAP::CallPanel(engine::GameObject* panel) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (panel) panel->SetActive(true);
    // Anything but the boosts panel counts as gems, a null panel included: boosts is then false,
    // the boosts panel is hidden and the gems tab is lit.
    const bool boosts = panel != nullptr && panel == m_objBOOSTS;
    engine::GameObject* other = boosts ? m_objCOINS : m_objBOOSTS;
    if (other) other->SetActive(false);
    PaintTab(buCallGemPanel, boosts ? kGrey : engine::Color::white());
    PaintTab(buCallItemsPanel, boosts ? engine::Color::white() : kGrey);
}

void Screen_IAP::Update() {
    if (!objWatchAd) return;
    const bool ready = RewardedVideoReady();
    // Polled each frame, but the object is touched only when readiness has changed.
    if (objWatchAd->activeSelf() != ready) objWatchAd->SetActive(ready);
}

void Screen_IAP::OnEnable() {
    gameObject().SetAsLastSibling();
    // Quiet: the shop also opens outside a battle, where there is no battle status to hold.
    if (TheGameStatus* status = TheGameStatus::Instance) {
        // Must be read before the next line overwrites it; the other way round, closing the shop
        // would restore WaittingUser and the battle would stay held.
        m_CurrentGameStatus = status->CURRENT_STATUS;
        status->SetGameStatus(GAME_STATUS::WaittingUser);
    }
}

void Screen_IAP::OnDisable() {
    TheGameStatus* status = TheGameStatus::Instance;
    if (!status) return;
    // Quiet too: the popup manager may go first when the game closes.
    if (TheUIManager::Instance && TheUIManager::Instance->PopUpIsShowing()) return;
    // Not reached while the popup manager reports a popup still showing; the status then stays as
    // it is.
    status->SetGameStatus(m_CurrentGameStatus);
}
