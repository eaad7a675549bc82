#include "game/screens/Screen_Reset.h"

#include "engine/Button.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/progression/TheDataManager.h"
#include "game/progression/InitDataToSDAndroid.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

void Screen_Reset::Start() {
    for (engine::Button* b : {buBack, buReset})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
}

void Screen_Reset::Handler(engine::Button* button) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (button == buBack) {
        HidePopup(TheUIManager::SCREEN::reset_game);
    } else if (button == buReset) {
        if (TheDataManager* data = DataRoot()) data->ResetGame();
        ResetToFreshInstall();
        // Every screen shows progression read when it opened; the world selection reads it anew.
        OpenScene(TheUIManager::SCENE::WorldSelection);
    }
}

void Screen_Reset::ResetToFreshInstall() {
    TheDataManager* data = DataRoot();
    if (!data) return;
    data->ResetMyGame();
    // The model in memory would otherwise keep the old stars and point at deleted files.
    if (const InitDataToSDAndroid* stars = Require(InitDataToSDAndroid::Instance, "InitDataToSDAndroid"))
        InitDataToSDAndroid::CopyMissingFiles(stars->m_data);
    data->MAP_MANAGER.LIST_MAP.clear();
    data->MAP_MANAGER.Init();
    data->Init();
    data->THE_PLAYER.eDifficuft = TheEnumManager::DIFFICUFT::Easy;
    // The stored audio settings are gone: both channels play again, and the keys are written back.
    if (MusicManager::Instance) MusicManager::Instance->Mute(MusicManager::Instance->GetValueMuteFormData());
    if (TheSoundManager::Instance) TheSoundManager::Instance->Mute(TheSoundManager::Instance->GetValueMuteFormData());
}
