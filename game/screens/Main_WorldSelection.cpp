/*
 * Sets up the world selection: the daily gift, the difficulty, the music and the menu buttons. The
 * difficulty is held twice, in the key-value store and in the player data. Awake copies the stored
 * value into the player data, WorldSelection writes both, and RefreshDifficulty draws the ticks
 * from the store alone. The gift's date is saved only once its popup has been asked for.
 */
#include "game/screens/Main_WorldSelection.h"

#include <string>

#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/foundation/InfoGame.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/screens/Screen_DailyGift.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

Main_WorldSelection* Main_WorldSelection::Instance = nullptr;

namespace {

constexpr const char* kDifficultyKey = "GameDiffcult";

// The value comes from storage or a button index, so it is checked here before each cast to the
// enum.
bool ValidDifficulty(int32_t value) { return value >= 0 && value < TheEnumManager::Count<TheEnumManager::DIFFICUFT>; }

// The gift popup pays once a run and can only be left by taking a gift: offered after that, it
// would lock the player in (a reset wipes the stored date, and so does a new day while playing).
bool GiftCanStillPay() {
    const TheUIManager* ui = Require(TheUIManager::Instance, "TheUIManager");
    engine::GameObject* popup = ui ? ui->GetPoup(TheUIManager::SCREEN::daily_gift) : nullptr;
    const Screen_DailyGift* gift = popup ? popup->GetComponent<Screen_DailyGift>() : nullptr;
    // If the manager, the popup or its component is missing, the gift counts as unable to pay.
    return gift && gift->m_bAllowGetGift;
}

void AskOneTimeInterstitial() {
    if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager")) ads->ShowInterstitialOneTime();
}

} // namespace

void Main_WorldSelection::Awake() {
    TheEventManager::PostEvent_StartScene();
    engine::Time::timeScale(1.f);
    engine::AppServices::KeepScreenAwake(true);
    Instance = this;
    CheckDailyGift();
    if (TheDataManager* data = DataRoot()) {
        const int32_t stored = engine::KeyValueStore::Instance().GetInt(kDifficultyKey);
        // A stored value out of range leaves the player's present difficulty alone.
        if (ValidDifficulty(stored)) data->THE_PLAYER.eDifficuft = static_cast<TheEnumManager::DIFFICUFT>(stored);
    }
    RefreshDifficulty();
    StartCoroutine(IePlayMusic());
}

void Main_WorldSelection::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Routine Main_WorldSelection::IePlayMusic() {
    co_await engine::WaitForSeconds(0.5f);
    // The manager is looked up after the wait, so one that appears during the half second is still
    // found.
    if (MusicManager::Instance) MusicManager::Instance->Play();
}

void Main_WorldSelection::Start() {
    // The position in the array is the difficulty itself; `i` is captured by value because the
    // click comes long after the loop.
    for (size_t i = 0; i < m_arrButtonDiffcult.size(); ++i)
        if (engine::Button* b = m_arrButtonDiffcult[i])
            b->onClick.AddListener([this, i] { WorldSelection(static_cast<int32_t>(i)); });
    for (engine::Button* b : {buFacebook, buLike, buMoregame, buSpin, buSetting, buEncyclopedia})
        if (b) b->onClick.AddListener([this, b] { Handler(b); });
    if (txtVersion) txtVersion->text("VERSION - " + engine::AppServices::Version());
    AskOneTimeInterstitial();
}

bool Main_WorldSelection::DailyGiftDue(int32_t year, int32_t month, int32_t day, int32_t storedYear,
                                       int32_t storedMonth, int32_t storedDay) {
    // Due when at least one part is larger than the stored one, which holds for every later date:
    // 1 February after 31 January passes on the month though the day is smaller. The same date is
    // not due.
    return !(year <= storedYear && month <= storedMonth && day <= storedDay);
}

void Main_WorldSelection::CheckDailyGift() {
    TheDataManager* data = DataRoot();
    if (!data) return;
    // The date is in UTC, so a new gift day starts at midnight UTC, not at the player's own.
    const engine::AppServices::Date today = engine::AppServices::UtcToday();
    if (!DailyGiftDue(today.year, today.month, today.day, data->Time_GetYear(), data->Time_GetMonth(),
                      data->Time_GetDay()))
        return;
    // Not offered, the date stays as it was, so the next run offers the gift.
    if (!GiftCanStillPay()) return;
    // The date is saved as the popup is asked for, not when the gift is taken, so coming back to
    // this scene the same day does not ask again.
    ShowPopup(TheUIManager::SCREEN::daily_gift);
    data->Time_SaveYear(today.year);
    data->Time_SaveMonth(today.month);
    data->Time_SaveDay(today.day);
}

void Main_WorldSelection::WorldSelection(int32_t pDIFFICULT) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    // Only the three difficulties exist; anything else would index past the difficulty marks.
    if (!ValidDifficulty(pDIFFICULT)) return;
    TheDataManager* data = DataRoot();
    if (!data) return;
    data->THE_PLAYER.eDifficuft = static_cast<TheEnumManager::DIFFICUFT>(pDIFFICULT);
    auto& store = engine::KeyValueStore::Instance();
    // The store has to be written before RefreshDifficulty, which reads the choice back from it.
    store.SetInt(kDifficultyKey, pDIFFICULT);
    store.Save();
    RefreshDifficulty();
}

void Main_WorldSelection::RefreshDifficulty() {
    const int32_t stored = engine::KeyValueStore::Instance().GetInt(kDifficultyKey);
    // With no valid choice stored, the marks keep the sprites they have.
    if (!ValidDifficulty(stored)) return;
    for (size_t i = 0; i < m_arrButtonDiffcult.size(); ++i) {
        engine::Button* b = m_arrButtonDiffcult[i];
        engine::Image* image = b ? b->GetComponent<engine::Image>() : nullptr;
        // Each button is set on every call, so the tick leaves the old choice as it reaches the
        // new one.
        if (image) image->sprite = static_cast<int32_t>(i) == stored ? m_sTick : m_sNoTick;
    }
}

// The difficulty buttons do not come through here; Start wires them straight to WorldSelection.
void Main_WorldSelection::Handler(engine::Button* button) {
    PlaySfx(TheSoundManager::SOUND::ClickNext);
    if (button == buFacebook)
        OpenInfoLink(&InfoGame::strFacebook);
    else if (button == buLike)
        OpenInfoLink(&InfoGame::strLinkLike);
    else if (button == buMoregame)
        OpenInfoLink(&InfoGame::strLinkMoreGame);
    else if (button == buSpin)
        ShowPopup(TheUIManager::SCREEN::spin);
    else if (button == buSetting)
        ShowPopup(TheUIManager::SCREEN::setting);
    else if (button == buEncyclopedia)
        ShowPopup(TheUIManager::SCREEN::encyclopedia);
}
