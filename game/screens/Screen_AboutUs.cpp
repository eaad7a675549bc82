/*
 * Fills an about popup from the game's info record and routes its three buttons through one
 * handler. Start wires the buttons and puts the address and logo in place once; Handler looks the
 * info up again on each click.
 */
#include "game/screens/Screen_AboutUs.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

void Screen_AboutUs::Start() {
    for (engine::Button* b : {buBack, buLikeUs, buMoreGame})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
    if (const InfoGame* info = GameInfo()) {
        if (txtEmail) txtEmail->text(info->strEmailUser);
        if (imaLogo) imaLogo->sprite = engine::Resources::LoadSprite(info->sprLogoPNG);
    }
}

void Screen_AboutUs::Handler(engine::Button* button) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager");
    if (!ui) return;
    const InfoGame* info = GameInfo();
    // Back needs only the popup manager, so it still closes the popup when the info is null; the
    // two links then do nothing beyond the click sound.
    if (button == buBack)
        ui->HidePopup(TheUIManager::SCREEN::about_us);
    else if (button == buLikeUs && info)
        ui->OpenLink(info->strLinkLike);
    else if (button == buMoreGame && info)
        ui->OpenLink(info->strLinkMoreGame);
}
