/*
 * Pays a random gem gift through a timed coroutine once a box is tapped. Handler repaints the
 * boxes on each tap, then m_bAllowGetGift lets only the first one draw an amount and start
 * IeGetGift, which announces the gift, adds the gems and closes the popup. OnEnable resets the
 * boxes' looks and the message but not that flag.
 */
#include "game/screens/Screen_DailyGift.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "game/audio_effects/TheEffectManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

using SCREEN = TheUIManager::SCREEN;
using SOUND = TheSoundManager::SOUND;

constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

void Look(engine::Button* box, float scale, engine::Color color) {
    if (!box) return;
    box->transform().localScale({scale, scale, 1.f});
    if (auto* image = box->GetComponent<engine::Image>()) image->color = color;
}

} // namespace

int32_t Screen_DailyGift::GiftAmount(int32_t r) {
    switch (r) {
    case 1:
        return 20;
    case 2:
        return 40;
    case 3:
        return 25;
    default:
        return 0;
    }
}

void Screen_DailyGift::OnEnable() {
    if (m_objMess) m_objMess->SetActive(false);
    gameObject().SetAsLastSibling();
    for (engine::Button* box : {M_bButton1, M_bButton2, M_bButton3}) Look(box, 1.f, engine::Color::white());
}

void Screen_DailyGift::Start() {
    for (engine::Button* b : {M_bButton1, M_bButton2, M_bButton3})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
}

void Screen_DailyGift::Handler(engine::Button* button) {
    PlaySfx(SOUND::ClickNext);
    for (engine::Button* box : {M_bButton1, M_bButton2, M_bButton3}) {
        if (box == button)
            Look(box, 1.1f, engine::Color::white());
        else
            Look(box, 0.9f, kGrey);
    }
    if (!m_bAllowGetGift) return;
    // Cleared before the coroutine starts, so a second tap during its 1.3 s of waiting cannot
    // start another gift.
    m_bAllowGetGift = false;
    StartCoroutine(IeGetGift(GiftAmount(engine::Random::Range(1, 4))));
}

engine::Routine Screen_DailyGift::IeGetGift(int32_t amount) {
    PlaySfx(SOUND::coin);
    if (TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager")) {
        // Hidden first so that a success popup still open from before is shown anew.
        ui->HidePopup(SCREEN::success);
        ui->ShowPopup(SCREEN::success);
    }
    if (TheEffectManager::instance) TheEffectManager::instance->PlayFirework();
    if (m_objMess) {
        m_objMess->SetActive(true);
        if (auto* text = m_objMess->GetComponentInChildren<engine::Text>(true))
            text->text("You get " + std::to_string(amount) + " GEMS!");
    }
    co_await engine::WaitForSeconds(0.5f);
    // The data root is looked up after the wait, so no pointer to it is held while the coroutine
    // is suspended.
    if (TheDataManager* data = DataRoot()) data->THE_PLAYER.AddGems(amount);
    co_await engine::WaitForSeconds(0.8f);
    HidePopup(SCREEN::daily_gift);
}
