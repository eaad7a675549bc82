/*
 * Puts the logo on the splash image, if both are there, and starts a timed coroutine that opens
 * the Menu scene; a missing logo does not hold up the change.
 */
#include "game/screens/MainCode_Slash.h"

#include "engine/Image.h"
#include "engine/Resources.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"

void MainCode_Slash::Start() {
    const InfoGame* info = GameInfo();
    if (info && m_imLogoSlash) m_imLogoSlash->sprite = engine::Resources::LoadSprite(info->sprLogoPNG);
    StartCoroutine(IeSplash());
}

engine::Routine MainCode_Slash::IeSplash() {
    co_await engine::WaitForSecondsRealtime(m_fTimeSplash);
    ChangeOtherScene();
}

void MainCode_Slash::ChangeOtherScene() { OpenScene(TheUIManager::SCENE::Menu); }
