/*
 * Books a won level when the popup opens and then plays the result back in timed steps. OnEnable
 * starts IeShowResult, but CommitResult fills iSTAR and iGEM_OF_REWARED, which the routine reads
 * only after its first waits. NextLevel depends on the unlock state after that commit, so the
 * button is set last. A click goes through SetButton, which picks the scene, gives the ads manager
 * its turn and opens the scene; OnDisable asks for the music again and removes the last firework.
 */
#include "game/screens/Screen_Win.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheEffectManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/monetisation/TheAdsManager.h"
#include "game/progression/VictoryJournal.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

namespace {

using SOUND = TheSoundManager::SOUND;

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.f};
const engine::Color kLit{1.f, 1.f, 1.f, 1.f};

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->text(value);
}

void SetColor(engine::Image* image, const engine::Color& color) {
    if (image) image->color = color;
}

void SetSprite(engine::Image* image, const engine::Sprite* sprite) {
    if (image && sprite) image->sprite = sprite;
}

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// An unknown map leaves only the separator and the difficulty.
std::string NamePlace(const ThePlayerData& player, const MapManager& progression) {
    const MapData* world = progression.GetMapData(player.eCurrentMap);
    std::string text = world ? Upper(world->strName) : std::string();
    text += " - ";
    text += Upper(TheEnumManager::Name(player.eDifficuft));
    return text;
}

} // namespace

void Screen_Win::Start() {
    for (engine::Button* button : {m_buRestart, m_buLevelSelection, m_buNextLevel})
        if (button) button->onClick.AddListener([this, button] { SetButton(button); });
}

void Screen_Win::SetButton(engine::Button* pButton) {
    TheUIManager::SCENE scene;
    // The null test keeps a null argument from matching a button field that was left unset.
    if (pButton && pButton == m_buRestart) {
        scene = TheUIManager::SCENE::Gameplay;
    } else if (pButton && pButton == m_buLevelSelection) {
        scene = TheUIManager::SCENE::LevelSelection;
    } else if (pButton && pButton == m_buNextLevel) {
        // Checked again at the click; the level number must move on before the scene opens, since
        // Gameplay is also what a restart opens.
        const MapManager::InfoLevel* next = NextLevel();
        if (!next) return;
        TheDataManager::Instance->THE_PLAYER.iCurrentLevel = next->iLevel;
        scene = TheUIManager::SCENE::Gameplay;
    } else {
        return;
    }
    PlaySfx(SOUND::ClickNext);
    if (TheAdsManager* ads = Require(TheAdsManager::Instance, "TheAdsManager"))
        ads->ShowInterstitialAdsWithGlobalCountTime();
    OpenScene(scene);
}

void Screen_Win::OnEnable() {
    StartCoroutine(IeShowResult());
    CommitResult();
    // The victory just written may be the one that opens the next level.
    if (m_buNextLevel) m_buNextLevel->gameObject().SetActive(NextLevel() != nullptr);
}

const MapManager::InfoLevel* Screen_Win::NextLevel() const {
    TheDataManager* data = DataRoot();
    if (!data) return nullptr;
    MapManager::Map* world = data->MAP_MANAGER.GetMap(data->THE_PLAYER.eCurrentMap);
    // Both a world without a following level and a locked next level end as null.
    const MapManager::InfoLevel* next = world ? world->GetLevel(data->THE_PLAYER.iCurrentLevel + 1) : nullptr;
    return next && next->isUnlocked() ? next : nullptr;
}

void Screen_Win::CommitResult() {
    TheDataManager* data = DataRoot();
    if (!data) return;
    ThePlayerData& player = data->THE_PLAYER;
    const ThePrefabLevel* battle = Require(ThePrefabLevel::Instance, "ThePrefabLevel");
    const int32_t hearts = battle ? battle->CURRENT_HEART() : 0;
    iSTAR = data->GAME_CONFIG.GetVictoryStar(hearts, data->GAME_CONFIG.ORIGINAL_HEART);
    // Needs iSTAR from the line above, since the gem reward depends on the stars and the
    // difficulty.
    iGEM_OF_REWARED = data->GAME_CONFIG.GetVictoryGem(iSTAR, player.eDifficuft);
    // Stars and gems are saved together: a kill half-way is finished at the next start.
    VictoryJournal::Record(*data, iSTAR, iGEM_OF_REWARED);

    // Level numbers start at 0, so 4 and 8, shown to the player as 5 and 9, bring up the rating
    // popup; the first test keeps level 0 out, because 0 % 4 is also 0.
    if (player.iCurrentLevel > 0 && player.iCurrentLevel % 4 == 0) ShowPopup(TheUIManager::SCREEN::rate_us);
    TheEventManager::PostEvent_OnVictoty();
}

engine::Routine Screen_Win::IeShowResult() {
    TheDataManager* data = DataRoot();
    if (data) SetText(txtNamePlace, NamePlace(data->THE_PLAYER, data->MAP_MANAGER));
    for (engine::Image* star : {imaStar1, imaStar2, imaStar3}) {
        SetColor(star, kGrey);
        SetSprite(star, sprStarNotWon);
    }
    // Cleared so that a reopened popup does not show the last result during the waits.
    for (engine::Text* text : {txtLevel, txtKill, txtMiss, txtGemGift}) SetText(text, "");
    co_await engine::WaitForSecondsRealtime(1.f);

    data = DataRoot();
    const int32_t level = data ? data->THE_PLAYER.iCurrentLevel : 0;
    SetText(txtLevel, "LEVEL " + std::to_string(level + 1));
    PlaySfx(SOUND::soldier_nomarl_shot);
    co_await engine::WaitForSecondsRealtime(0.4f);
    // Quiet: the popup outlives the battle, which a click on NEXT or RESTART ends meanwhile.
    const ThePrefabLevel* battle = ThePrefabLevel::Instance;
    SetText(txtKill, "KILL: " + std::to_string(battle ? battle->m_iKilled : 0));
    PlaySfx(SOUND::soldier_nomarl_shot);
    co_await engine::WaitForSecondsRealtime(0.4f);
    battle = ThePrefabLevel::Instance;
    SetText(txtMiss, "MISS: " + std::to_string(battle ? battle->m_iMiss : 0));
    PlaySfx(SOUND::soldier_nomarl_shot);
    co_await engine::WaitForSecondsRealtime(0.4f);
    // This line comes 2.2 seconds after the start: 1 + 0.4 + 0.4 + 0.4.
    SetText(txtGemGift, std::to_string(iGEM_OF_REWARED));
    PlaySfx(SOUND::coin);
    co_await engine::WaitForSecondsRealtime(0.8f);

    engine::Image* stars[] = {imaStar1, imaStar2, imaStar3};
    for (int32_t i = 0; i < 3; ++i) {
        if (i > 0) co_await engine::WaitForSecondsRealtime(0.2f);
        SetColor(stars[i], kLit);
        SetSprite(stars[i], sprStarWon);
        PlaySfx(SOUND::star);
        // With iSTAR at 2, i = 0 goes on because 1 < 2, and i = 1 stops because 2 >= 2, leaving
        // the third star grey.
        if (i + 1 >= iSTAR) break;
    }
    PlaySfx(SOUND::win);

    // The battle's time keeps running under the result popups.
    co_await engine::WaitForSeconds(1.f);
    StartCoroutine(IeFireworks(20));
}

// Makes n rounds with 0.5 to 3 seconds after each, so 20 rounds take 10 to 60 seconds; a missing
// prefab drops the spawns but not the waits.
engine::Routine Screen_Win::IeFireworks(int32_t n) {
    if (TheEffectManager::instance) TheEffectManager::instance->PlayFirework();
    for (int32_t i = 0; i < n; ++i) {
        const engine::Vector2 p = engine::Random::insideUnitCircle();
        if (objFireworkPrefab)
            objFirework =
                engine::Instantiate(*objFireworkPrefab, {5.f * p.x, 5.f * p.y, 0.f}, engine::Quaternion::identity());
        co_await engine::WaitForSeconds(engine::Random::Range(0.5f, 3.f));
    }
}

void Screen_Win::OnDisable() {
    if (MusicManager::Instance) MusicManager::Instance->Play();
    // Only the latest firework is tracked, and the weak handle may already be empty.
    engine::GameObject* last = objFirework.Get();
    if (last && last->activeSelf()) engine::Destroy(last);
}
