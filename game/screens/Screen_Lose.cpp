/*
 * Turns the defeat popup's buttons into scene changes and ties two side effects to its visibility:
 * showing it posts the game-over event, and hiding it starts the music again. The buttons share
 * SetButton, which picks the scene first, then plays the click, asks for an interstitial ad and
 * opens the scene.
 */
#include "game/screens/Screen_Lose.h"

#include "engine/Button.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

void Screen_Lose::Start() {
    for (engine::Button* button : {m_buRestart, m_buLevelSelection, m_buLevelSelection2, m_buMenu})
        if (button) button->onClick.AddListener([this, button] { SetButton(button); });
}

void Screen_Lose::SetButton(engine::Button* pButton) {
    using SCENE = TheUIManager::SCENE;
    SCENE scene;
    if (!pButton) return;
    if (pButton == m_buRestart) {
        scene = SCENE::Gameplay;
    } else if (pButton == m_buLevelSelection || pButton == m_buLevelSelection2) {
        scene = SCENE::LevelSelection;
    } else if (pButton == m_buMenu) {
        scene = SCENE::WorldSelection;
    } else {
        // Leaving here keeps an unknown button from causing a sound or an ad, and guarantees that
        // scene has been set whenever the code below runs.
        return;
    }
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager"))
        ads->ShowInterstitialAdsWithGlobalCountTime();
    OpenScene(scene);
}

void Screen_Lose::OnEnable() { TheEventManager::PostEvent_OnGameover(); }

void Screen_Lose::OnDisable() {
    // The status machine stopped the music before showing the defeat.
    if (MusicManager::Instance) MusicManager::Instance->Play();
}
