#include "game/screens/Screen_AboutUs.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"

namespace {
const InfoGame* Info() { return TheDataManager::Instance ? TheDataManager::Instance->INFO_GAME : nullptr; }
} // namespace

void Screen_AboutUs::Start() {
    for (engine::Button* b : {buBack, buLikeUs, buMoreGame})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
    if (const InfoGame* info = Info()) {
        if (txtEmail) txtEmail->text(info->strEmailUser);
        if (imaLogo) imaLogo->sprite = engine::Resources::LoadSprite(info->sprLogoPNG);
    }
}

void Screen_AboutUs::Handler(engine::Button* button) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    TheUIManager* ui = TheUIManager::Instance;
    if (!ui) return;
    const InfoGame* info = Info();
    if (button == buBack)
        ui->HidePopup(TheUIManager::SCREEN::about_us);
    else if (button == buLikeUs && info)
        ui->OpenLink(info->strLinkLike);
    else if (button == buMoreGame && info)
        ui->OpenLink(info->strLinkMoreGame);
}
