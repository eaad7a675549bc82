/*
 * Pages through the tutorial pictures in a loop, with Next and Back moving m_fIndex and leaving
 * the drawing of picture and caption to ShowPage.
 */
#include "game/screens/Screen_Tutorial.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/ui/TheUIManager.h"

namespace {
void Click() { PlaySfx(TheSoundManager::SOUND::ClickNext); }
} // namespace

const char* Screen_Tutorial::CaptionOf(int32_t index) {
    if (index == 0) return "HOW TO GET OUR SOLDIERS !";
    if (index == 1) return "HOW TO UPGRADE SOLDIERS !";
    return nullptr;
}

void Screen_Tutorial::OnEnable() {
    m_fIndex = 0;
    gameObject().SetAsLastSibling();
    // The caption scales with the screen: a width of 1280 gives size 64.
    if (m_txtContent) m_txtContent->fontSize = engine::Screen::width() / 20;
}

void Screen_Tutorial::Button_Next() {
    Click();
    const auto pages = static_cast<int32_t>(m_arrSpriteTutorial.size());
    if (pages == 0) return; // nothing to page through
    m_fIndex = m_fIndex + 1 >= pages ? 0 : m_fIndex + 1;
    ShowPage();
}

void Screen_Tutorial::Button_Back() {
    Click();
    const auto pages = static_cast<int32_t>(m_arrSpriteTutorial.size());
    if (pages == 0) return;
    // Wraps backwards: with three pages, index 0 goes to 2, then to 1.
    m_fIndex = m_fIndex <= 0 ? pages - 1 : m_fIndex - 1;
    ShowPage();
}

void Screen_Tutorial::Button_Skip() {
    Click();
    HidePopup(TheUIManager::SCREEN::tutorial);
}

void Screen_Tutorial::ShowPage() {
    // Both callers return early on an empty list, so there is a sprite to index here.
    if (m_imSprite) m_imSprite->sprite = m_arrSpriteTutorial[static_cast<size_t>(m_fIndex)];
    if (const char* caption = CaptionOf(m_fIndex); caption && m_txtContent) m_txtContent->text(caption);
}
