/*
 * Handles the pause popup's buttons: resuming or leaving the battle, toggling music and sound, and
 * opening two further popups. Clicks go through SetButton, while the banner ad follows the popup's
 * visibility through OnEnable and OnDisable. The mute state lives in the two audio managers and
 * not here, so RefreshAudioButtons reads it back whenever the popup opens or a toggle is pressed.
 */
#include "game/screens/Screen_Pause.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

using SCENE = TheUIManager::SCENE;
using SCREEN = TheUIManager::SCREEN;

void ShowBanner(bool show) {
    // Hiding runs in OnDisable, where the ads manager may be gone first when the game closes.
    TheAdsManager* ads = show ? Require(TheAdsManager::Instance, "TheAdsManager") : TheAdsManager::Instance;
    if (!ads) return;
    auto& banner = ads->thisAdmobAds.thisBannerAd;
    if (show) {
        banner.Show();
    } else {
        banner.Hide();
    }
}

// Paints one toggle: the button's own image goes grey when muted, and the text switches between
// the two labels. Either pointer may be null, and the other is still updated.
void ShowState(engine::Button* button, engine::Text* text, bool muted, const char* on, const char* off) {
    if (button) {
        if (engine::Image* image = button->GetComponent<engine::Image>())
            image->color = muted ? engine::Color{0.5f, 0.5f, 0.5f, 1.f} : engine::Color{1.f, 1.f, 1.f, 1.f};
    }
    if (text) text->text(muted ? off : on);
}

} // namespace

void Screen_Pause::Start() {
    for (engine::Button* button :
         {m_buResume, m_buRestart, m_buLevelSelection, m_buMenu, m_buMusic, m_buSound, m_buTutorial, m_buEncyclopedia})
        if (button) button->onClick.AddListener([this, button] { SetButton(button); });
}

void Screen_Pause::OnEnable() {
    RefreshAudioButtons();
    ShowBanner(true);
}

void Screen_Pause::OnDisable() { ShowBanner(false); }

void Screen_Pause::SetButton(engine::Button* pButton) {
    if (!pButton) return;
    // Screened first so that an unlisted button makes no sound. A new button has to be added here
    // as well as in Start and in the chain below, or its click is dropped.
    const bool known = pButton == m_buResume || pButton == m_buRestart || pButton == m_buLevelSelection ||
                       pButton == m_buMenu || pButton == m_buMusic || pButton == m_buSound || pButton == m_buTutorial ||
                       pButton == m_buEncyclopedia;
    if (!known) return;
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (pButton == m_buResume) {
        HidePopup(SCREEN::pause);
    } else if (pButton == m_buRestart) {
        OpenScene(SCENE::Gameplay);
    } else if (pButton == m_buLevelSelection) {
        OpenScene(SCENE::LevelSelection);
    } else if (pButton == m_buMenu) {
        OpenScene(SCENE::WorldSelection);
    } else if (pButton == m_buMusic) {
        // Mute() without an argument reads the state and with one sets it, so this flips it; the
        // refresh then shows what the manager holds.
        if (MusicManager::Instance) MusicManager::Instance->Mute(!MusicManager::Instance->Mute());
        RefreshAudioButtons();
    } else if (pButton == m_buSound) {
        if (TheSoundManager::Instance) TheSoundManager::Instance->Mute(!TheSoundManager::Instance->Mute());
        RefreshAudioButtons();
    } else if (pButton == m_buTutorial) {
        ShowPopup(SCREEN::tutorial);
    } else if (pButton == m_buEncyclopedia) {
        ShowPopup(SCREEN::encyclopedia);
    }
}

void Screen_Pause::RefreshAudioButtons() {
    // A missing manager counts as not muted, so its button then reads as on.
    const bool musicMuted = MusicManager::Instance && MusicManager::Instance->Mute();
    const bool soundMuted = TheSoundManager::Instance && TheSoundManager::Instance->Mute();
    ShowState(m_buMusic, m_txtMusic, musicMuted, "Music on", "Music off");
    ShowState(m_buSound, m_txtSound, soundMuted, "Sound on", "Sound off");
}
