/*
 * Asks for the click sound first in every action, then shows or hides the given popup, ends the
 * application or opens the like link; a null popup or missing game info leaves only the sound.
 */
#include "game/screens/Screen_Quit.h"

#include "engine/AppServices.h"
#include "engine/GameObject.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"

namespace {
void Click() { PlaySfx(TheSoundManager::SOUND::ClickNext); }
} // namespace

void Screen_Quit::ShowPopup(engine::GameObject* popup) {
    Click();
    if (popup) popup->SetActive(true);
}

void Screen_Quit::HidePopup(engine::GameObject* popup) {
    Click();
    if (popup) popup->SetActive(false);
}

void Screen_Quit::Button_Quit() {
    Click();
    engine::AppServices::Quit();
}

void Screen_Quit::Button_LikeUs() {
    Click();
    const InfoGame* info = GameInfo();
    if (info) engine::AppServices::OpenLink(info->strLinkLike);
}
