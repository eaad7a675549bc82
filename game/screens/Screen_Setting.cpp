/*
 * Turns clicks in the settings popup into changes of the audio, speed and interface size settings,
 * or into opening and closing popups. Start gives the buttons one shared Handler, which flips or
 * steps a setting in its owner and then calls RefreshToggles. The popup keeps no copy of these
 * states: RefreshToggles reads them back from their owners, so the labels follow what was really
 * set.
 */
#include "game/screens/Screen_Setting.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/ui/TheUIManager.h"
#include "game/ui/UiScale.h"

namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};

// Button and label are handled apart, so either may be null; a button without an image keeps its
// look.
void Paint(engine::Button* button, engine::Text* label, bool muted, const char* on, const char* off) {
    if (button) {
        if (auto* image = button->GetComponent<engine::Image>()) image->color = muted ? kGrey : engine::Color::white();
    }
    if (label) label->text(muted ? off : on);
}

} // namespace

void Screen_Setting::Start() {
    RefreshToggles();
    for (engine::Button* b : {m_buMusic, m_buSound, m_buFacebook, m_buLikeUs, m_buResetGame, buAboutUs, buBack,
                              m_buSpeedThree, m_buUiScale})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
}

void Screen_Setting::Handler(engine::Button* button) {
    // Requested before any toggle runs, so the click that mutes the sound is asked for while the
    // channel is still on.
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (button == buBack) {
        HidePopup(TheUIManager::SCREEN::setting);
    } else if (button == m_buMusic) {
        if (MusicManager::Instance) MusicManager::Instance->Mute(!MusicManager::Instance->Mute());
        RefreshToggles();
    } else if (button == m_buSound) {
        if (TheSoundManager::Instance) TheSoundManager::Instance->Mute(!TheSoundManager::Instance->Mute());
        RefreshToggles();
    } else if (button == m_buSpeedThree) {
        TheGameStatus::ThirdSpeedOffered(!TheGameStatus::ThirdSpeedOffered());
        RefreshToggles();
    } else if (button == m_buUiScale) {
        UiScale::SetPercent(UiScale::Next(UiScale::Percent()));
        RefreshToggles();
    } else if (button == m_buFacebook) {
        OpenInfoLink(&InfoGame::strFacebook);
    } else if (button == m_buLikeUs) {
        OpenInfoLink(&InfoGame::strLinkLike);
    } else if (button == m_buResetGame) {
        ShowPopup(TheUIManager::SCREEN::reset_game);
    } else if (button == buAboutUs) {
        ShowPopup(TheUIManager::SCREEN::about_us);
    }
}

void Screen_Setting::RefreshToggles() {
    // A missing manager counts as not muted, so its label reads ON.
    bool musicMuted = MusicManager::Instance && MusicManager::Instance->Mute();
    bool soundMuted = TheSoundManager::Instance && TheSoundManager::Instance->Mute();
    Paint(m_buMusic, m_txtMusic, musicMuted, "MUSIC ON", "MUSIC OFF");
    Paint(m_buSound, m_txtSound, soundMuted, "SOUND ON", "SOUND OFF");
    // The flag is inverted, because grey here means the third speed is not offered.
    Paint(m_buSpeedThree, m_txtSpeedThree, !TheGameStatus::ThirdSpeedOffered(), "FAST PLAY UP TO 3X",
          "FAST PLAY UP TO 2X");
    if (m_txtUiScale) m_txtUiScale->text("INTERFACE SIZE " + std::to_string(UiScale::Percent()) + "%");
}
