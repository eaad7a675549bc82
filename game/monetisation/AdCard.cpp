/*
 * Mirrors the ad overlay onto the canvas by polling. Each frame the overlay's state is compared
 * with what was last drawn, and the card or the banner strip is touched only where the two differ.
 * Input goes the other way: listeners added at start tell the overlay to close the ad or to take a
 * banner click, and the display follows at a later poll.
 */
#include "game/monetisation/AdCard.h"

#include <string>

#include "engine/AdSdk.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Text.h"

void AdCard::Start() {
    if (m_buCloseAd) m_buCloseAd->onClick.AddListener([] { engine::AdOverlay::Close(); });
    if (m_objCard) m_objCard->SetActive(false);
    if (m_objBanner) {
        if (auto* b = m_objBanner->GetComponent<engine::Button>())
            b->onClick.AddListener([] { engine::AdOverlay::ClickBanner(); });
        // m_bannerShown starts false, so RefreshBanner sees no change while no banner is up and
        // would leave a strip active that the scene had active; it has to be hidden here.
        m_objBanner->SetActive(false);
    }
}

// Maps the middle of the screen's top edge to canvas units, then goes down half a strip. If that
// edge lies at canvas y 360 and the strip is 100 tall, the centre is y 310. x is 0 because the
// canvas is centred.
engine::Vector2 AdCard::BannerCentre(int32_t screenWidth, int32_t screenHeight, float stripHeight) {
    const engine::Vector2 top =
        engine::Canvas::ScreenToCanvas({static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight)});
    return {0.f, top.y - stripHeight * 0.5f};
}

void AdCard::RefreshBanner() {
    const bool shown = engine::AdOverlay::BannerShowing();
    const int32_t w = engine::Screen::width(), h = engine::Screen::height();
    // The screen size counts only while the strip is shown. A resize while it is hidden needs no
    // tracking, since showing it again changes `shown` and places it anew.
    if (shown == m_bannerShown && (!shown || (w == m_bannerScreenW && h == m_bannerScreenH))) return;
    m_bannerShown = shown;
    m_objBanner->SetActive(shown);
    if (!shown) return;
    // The canvas is centred and scaled to fit, so the screen's top edge moves with its shape.
    m_bannerScreenW = w, m_bannerScreenH = h;
    const auto* strip = m_objBanner->GetComponent<engine::Button>();
    const engine::Vector2 c = BannerCentre(w, h, strip ? strip->size.y : 0.f);
    m_objBanner->transform().localPosition({c.x, c.y, 0.f});
}

void AdCard::Update() {
    if (m_objBanner) RefreshBanner();
    // The cast drops the fraction, so 3.2 and 3.9 both read as 3 and the countdown text is rebuilt
    // only when the whole second changes.
    const Shown now{.showing = engine::AdOverlay::IsShowing(),
                    .second = static_cast<int32_t>(engine::AdOverlay::SecondsShown()),
                    .earned = engine::AdOverlay::RewardEarned()};
    // Texts change only when what they say changes, so an ad on display costs nothing per frame.
    if (now == m_last) return;
    Refresh(now);
}

void AdCard::Refresh(const Shown& now) {
    // Stored before the early return, so that a hidden card is remembered too and the next Update
    // finds nothing to do.
    m_last = now;
    if (m_objCard) m_objCard->SetActive(now.showing);
    if (!now.showing) return;
    const bool rewarded = engine::AdOverlay::Kind() == engine::AdKind::Rewarded;
    const char* network = engine::AdOverlay::Network() == engine::AdNetworkId::Unit ? "NETWORK A" : "NETWORK B";
    if (m_txtTitle) m_txtTitle->text(std::string(rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT") + " - " + network);
    if (m_txtInfo) {
        if (!rewarded)
            m_txtInfo->text("Close the ad to go back to the game.");
        else if (now.earned)
            m_txtInfo->text("Reward earned! Close the video to collect it.");
        else
            m_txtInfo->text("Watch the video to the end to earn the reward. " + std::to_string(now.second) + " s");
    }
}
