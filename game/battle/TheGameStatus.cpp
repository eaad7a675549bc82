/*
 * Keeps the battle's status and the engine's global time scale in step with button presses, popup
 * events and the end of the battle. Buttons reach SetButton through click listeners, which starts
 * the battle, cycles the speed or opens the pause popup. Speed changes made here go through
 * SetTimeScale, which posts an event that comes back to HandleTimeScale to redraw the speed
 * button. Popup events freeze the scale and later restore the saved one, so handlers rely on
 * OnEnable having connected them.
 */
#include "game/battle/TheGameStatus.h"

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/TheEventManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

TheGameStatus* TheGameStatus::Instance = nullptr;

bool BattleIsPlaying() {
    const TheGameStatus* status = Require(TheGameStatus::Instance, "TheGameStatus");
    return status && status->CURRENT_STATUS == TheGameStatus::GAME_STATUS::Playing;
}

namespace {

constexpr const char* kThirdSpeedKey = "SpeedThree";

// Every change of the global time scale is announced, so the speed button can follow it.
void SetTimeScale(float scale) {
    // The scale must be set before the post, because HandleTimeScale reads it back from the engine
    // instead of receiving it with the event.
    engine::Time::timeScale(scale);
    TheEventManager::PostEvent_ChangeTimeScale();
}

void StopMusic() {
    if (MusicManager::Instance && MusicManager::Instance->m_audioSource) MusicManager::Instance->m_audioSource->Stop();
}

// Prefers the graphic the button is wired to and falls back to an Image on the button's own
// object; null when the button is null or has neither, which SetSprite takes as nothing to do.
engine::Image* ImageOf(engine::Button* button) {
    if (!button) return nullptr;
    if (engine::Image* target = button->targetGraphic.Get()) return target;
    return button->GetComponent<engine::Image>();
}

void SetSprite(engine::Button* button, const std::string& sprite) {
    if (engine::Image* image = ImageOf(button)) image->sprite = engine::Resources::LoadSprite(sprite);
}

} // namespace

// Only a stored 1 means on; any other value reads as off.
bool TheGameStatus::ThirdSpeedOffered() { return engine::KeyValueStore::Instance().GetInt(kThirdSpeedKey) == 1; }

void TheGameStatus::ThirdSpeedOffered(bool offered) {
    auto& store = engine::KeyValueStore::Instance();
    store.SetInt(kThirdSpeedKey, offered ? 1 : 0);
    store.Save();
}

void TheGameStatus::Awake() { Instance = this; }

void TheGameStatus::OnDestroy() {
    // Clears the pointer only if it still names this object, so a newer status that has already
    // taken over in Awake stays reachable.
    if (Instance == this) Instance = nullptr;
}

void TheGameStatus::Start() {
    // Each listener captures its own button, and SetButton tells them apart by pointer. Buttons
    // the scene leaves null are skipped.
    for (engine::Button* button : {m_buStartGame, m_buFastSpeed, m_buPause})
        if (button) button->onClick.AddListener([this, button] { SetButton(button); });
}

void TheGameStatus::OnEnable() {
    m_connections = {TheEventManager::OnShowPopup.Connect(this, &TheGameStatus::HandleShowPopup),
                     TheEventManager::OnHidePopup.Connect(this, &TheGameStatus::HandleHidePopup),
                     TheEventManager::OnChangeTimeScale.Connect(this, &TheGameStatus::HandleTimeScale)};
}

void TheGameStatus::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void TheGameStatus::SetButton(engine::Button* pButton) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (!pButton) return;
    if (pButton == m_buStartGame) {
        StartBattle();
    } else if (pButton == m_buFastSpeed) {
        ToggleSpeed();
    } else if (pButton == m_buPause) {
        ShowPopup(TheUIManager::SCREEN::pause);
    }
}

// SetButton gets here only after matching a non-null button to m_buStartGame, which is why that
// pointer is used unchecked below. The status becomes Playing before the first wave is loaded, so
// code run by LoadWave already sees a running battle. Hiding the button at the end keeps it from
// being clicked for another wave.
void TheGameStatus::StartBattle() {
    SetTimeScale(1.f);
    CURRENT_STATUS = GAME_STATUS::Playing;
    if (ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel")) level->LoadWave();
    SetSprite(m_buStartGame, m_spPause);
    if (m_objTextPause) m_objTextPause->SetActive(false);
    m_buStartGame->gameObject().SetActive(false);
}

void TheGameStatus::ToggleSpeed() {
    if (CURRENT_STATUS != GAME_STATUS::Playing) return;
    const float now = engine::Time::timeScale();
    // Cycles 1, 2, 3 and back to 1 when the third speed is offered, else 1, 2, 1. At 2 without the
    // offer the inner test fails and gives 1, as does any scale other than 1 or 2. Exact float
    // comparison works because the steps are whole numbers.
    SetTimeScale(now == 1.f ? 2.f : now == 2.f && ThirdSpeedOffered() ? 3.f : 1.f);
}

void TheGameStatus::SetGameStatus(GAME_STATUS status) {
    // Stored before any popup is opened: HandleShowPopup returns early on Winning and gameover, so
    // the result screens do not freeze the time scale.
    CURRENT_STATUS = status;
    if (status == GAME_STATUS::gameover) {
        StopMusic();
        PlaySfx(TheSoundManager::SOUND::gameover);
        ShowPopup(TheUIManager::SCREEN::gameover);
    } else if (status == GAME_STATUS::Winning) {
        StopMusic();
        // The manager runs the wait in real time, so the victory comes 1 s later at any speed.
        if (TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager"))
            ui->StartCoroutine(ui->IeShowPopup(TheUIManager::SCREEN::win, 1.0f));
    }
}

void TheGameStatus::HandleShowPopup() {
    if (CURRENT_STATUS == GAME_STATUS::Winning || CURRENT_STATUS == GAME_STATUS::gameover) return;
    // A popup over another keeps the speed saved by the first.
    if (engine::Time::timeScale() != 0.f) fCurrentTimeScale = engine::Time::timeScale();
    // Runs for stacked popups too. At 2x the first popup saves 2 and sets 0; a second one finds 0
    // and leaves the saved 2 alone.
    SetTimeScale(0.f);
}

void TheGameStatus::HandleHidePopup() {
    // While another popup is still open the game stays frozen; only the last one to close restores
    // the speed.
    if (PopUpIsShowing()) return;
    CURRENT_STATUS = GAME_STATUS::Playing;
    // The cast drops any fraction, so a saved 2.0 returns as 2 and a saved 1.5 would return as 1.
    SetTimeScale(static_cast<float>(static_cast<int32_t>(fCurrentTimeScale)));
}

void TheGameStatus::HandleTimeScale() {
    if (!m_buFastSpeed) return;
    // A scale of 0 matches none of the branches, so the button keeps showing the speed from before
    // the freeze. At 2 the fast picture shows without the mark, at 3 with it, and at 1 the normal
    // picture returns and the mark is hidden.
    auto whole = static_cast<int32_t>(engine::Time::timeScale());
    if (whole == 1) SetSprite(m_buFastSpeed, m_spSpeedNormal);
    if (whole >= 2) SetSprite(m_buFastSpeed, m_spSpeedFast);
    if (m_objSpeedThree && whole != 0) m_objSpeedThree->SetActive(whole == 3);
}
