/*
 * Runs the support buttons of the battle: stock, cooldown and effect. A click reaches
 * ActiveSupport, which opens the shop when the stock is empty, or else starts the cooldown and the
 * support's coroutine and takes one from the stock. The coroutines announce their effects through
 * TheEventManager, while Update counts the cooldowns down. Stock lives in the player data, so the
 * button texts are redrawn from there after each change.
 */
#include "game/battle/TheSkillManager.h"

#include <string>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/BattleBar.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/TrackOfProperties.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/ui/TheUIManager.h"
#include "game/foundation/Require.h"

TheSkillManager* TheSkillManager::Instance = nullptr;

namespace {

using TheEnumManager::SUPPORT;

void SetActive(engine::GameObject* obj, bool value) {
    if (obj) obj->SetActive(value);
}

// Without a data root the stock reads as 0, so the buttons show "+" and a click leads to the shop.
int32_t Stock(SUPPORT support) {
    const TheDataManager* data = DataRoot();
    return data ? data->THE_PLAYER.GetCurrentSupportValue(support) : 0;
}

void SetStock(SUPPORT support, int32_t value) {
    TheDataManager* data = DataRoot();
    if (!data) return;
    ThePlayerData& player = data->THE_PLAYER;
    switch (support) {
    case SUPPORT::level_up:
        player.iSupport_LevelUp(value);
        break;
    case SUPPORT::freeze:
        player.iSupport_Freeze(value);
        break;
    case SUPPORT::coinX5:
        player.iSupport_CoinX5(value);
        break;
    case SUPPORT::home_defense:
        player.iSupport_HomeDefense(value);
        break;
    }
}

// Hiding and showing the coin board again restarts its show animation.
void RestartCoinBoard() {
    const Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay");
    if (!gameplay || !gameplay->m_txtCurrentCoin) return;
    engine::GameObject* board = gameplay->m_txtCurrentCoin->gameObject().parent();
    if (!board) return;
    board->SetActive(false);
    board->SetActive(true);
}

} // namespace

// Returns a pointer into LIST_SUPPORT_UI, valid only while the list is not resized, or null when
// the support has no entry. ThePrefabLevel reads coinX5 through it on each kill, so the entry's
// state decides the reward there, not the coroutine's event.
TheSkillManager::SupportElement* TheSkillManager::GetSupport(SUPPORT support) {
    for (SupportElement& element : LIST_SUPPORT_UI)
        if (element.eSupport == support) return &element;
    return nullptr;
}

void TheSkillManager::Start() {
    // Set here and not in Awake: until Start has run, the level finds no manager and treats coinX5
    // as inactive.
    Instance = this;
    UpdateTextOfSupporter();
    FindHome();
    for (size_t i = 0; i < LIST_SUPPORT_UI.size(); ++i) {
        SupportElement& element = LIST_SUPPORT_UI[i];
        element.fCountTime = 0.f;
        const TheDataManager* store = DataRoot();
        const ItemSupportData* data = store ? store->ITEM_SUPPORT_MANAGER.GetItemData(element.eSupport) : nullptr;
        // One value serves as both the cooldown length and the duration handed to the coroutine.
        // Without item data the element keeps the value it already has.
        if (data) element.fTimDelay = data->fTimeReset;
        // Captures the index and looks the element up on each click, so the listener holds no
        // reference to an element that a growing list could move.
        if (element.buSupport) element.buSupport->onClick.AddListener([this, i] { ActiveSupport(LIST_SUPPORT_UI[i]); });
        if (element.imaBlack) element.imaBlack->fillAmount(0.f);
    }
}

void TheSkillManager::FindHome() {
    // If no object has the tag, the previous position is kept.
    if (engine::GameObject* home = engine::FindWithTag("isHome")) POS_OF_HOME = home->transform().position().xy();
}

void TheSkillManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TheSkillManager::OnEnable() {
    m_connections = {TheEventManager::OnUpdateBoard.Connect(this, &TheSkillManager::UpdateTextOfSupporter),
                     TheEventManager::OnBuyItemInShop.Connect(this, &TheSkillManager::UpdateTextOfSupporter)};
}

void TheSkillManager::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void TheSkillManager::Update() {
    // Cooldowns stand still while the battle is not Playing.
    if (!BattleIsPlaying()) return;
    const float dt = engine::Time::deltaTime();
    for (SupportElement& element : LIST_SUPPORT_UI) {
        if (element.fCountTime <= 0.f) continue;
        element.fCountTime = CoolDownAfter(element.fCountTime, dt);
        // The cover is drawn from the remaining time against the full delay. Start empties it,
        // since no cooldown runs then.
        if (element.imaBlack) element.imaBlack->fillAmount(CoolDownFill(element.fCountTime, element.fTimDelay));
    }
}

void TheSkillManager::UpdateTextOfSupporter() {
    for (SupportElement& element : LIST_SUPPORT_UI) {
        const int32_t stock = Stock(element.eSupport);
        BattleBar::SetButtonText(element.buSupport, stock == 0 ? std::string("+") : std::to_string(stock));
    }
}

void TheSkillManager::ActiveSupport(SupportElement& element) {
    const int32_t stock = Stock(element.eSupport);
    if (stock <= 0) {
        ShowPopup(TheUIManager::SCREEN::shop_iap);
        return;
    }
    // A click during the cooldown costs nothing. The stock check comes first, so with an empty
    // stock the shop opens even while the last one is still running.
    if (element.isActiving()) return;
    element.fCountTime = element.fTimDelay;
    // Must start before the stock is reduced. IeFreeze checks the stock itself: with one freeze
    // left, reducing first would leave 0 and the coroutine would end without freezing anything.
    StartRoutineOf(element.eSupport, element.fTimDelay);
    SetStock(element.eSupport, stock - 1);
    UpdateTextOfSupporter();
}

void TheSkillManager::StartRoutineOf(SUPPORT support, float duration) {
    switch (support) {
    case SUPPORT::level_up:
        StartCoroutine(IeLevelUp());
        break;
    case SUPPORT::freeze:
        StartCoroutine(IeFreeze(duration));
        break;
    case SUPPORT::coinX5:
        StartCoroutine(IeCoinX5(duration));
        break;
    case SUPPORT::home_defense:
        StartCoroutine(IeHomeDefense());
        break;
    }
}

void TheSkillManager::ShowCoinPicture(int32_t index) {
    if (!m_imageTextCoin) return;
    // The index is not checked here; callers pass 1 while coinX5 runs and 0 to restore the usual
    // picture. An empty path leaves the current picture unchanged.
    const std::string& path = m_arrSpriteTextCoin[static_cast<size_t>(index)];
    if (!path.empty()) m_imageTextCoin->sprite = engine::Resources::LoadSprite(path);
}

engine::Routine TheSkillManager::IeLevelUp() {
    co_await engine::WaitForSecondsRealtime(0.05f);
    PlaySfx(TheSoundManager::SOUND::using_skill_level_up);
    if (Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay")) {
        // The properties panel and the circle are hidden before the event changes any levels.
        if (gameplay->TRACK_PROPERTIES_OF_PLAYER) gameplay->TRACK_PROPERTIES_OF_PLAYER->Active(false);
        SetActive(gameplay->m_objCircle, false);
    }
    // Levels gained are permanent: no "false" follows.
    TheEventManager::PostSupportEvent_LevelUp(true);
}

engine::Routine TheSkillManager::IeFreeze(float duration) {
    // A freeze already running keeps its own end; this one only spends its stock.
    if ((m_objScreenSkillIce && m_objScreenSkillIce->activeSelf()) || Stock(SUPPORT::freeze) <= 0) co_return;
    // The active ice screen doubles as the marker of a running freeze, which the check above
    // reads. It therefore has to be shown before the wait and hidden after it.
    SetActive(m_objScreenSkillIce, true);
    PlaySfx(TheSoundManager::SOUND::using_skill_freeze);
    TheEventManager::PostSupportEvent_Freeze(true);
    co_await engine::WaitForSeconds(duration);
    SetActive(m_objScreenSkillIce, false);
    // Ends the state begun by the "true" event above; listeners receive the two as a pair around
    // the wait.
    TheEventManager::PostSupportEvent_Freeze(false);
}

engine::Routine TheSkillManager::IeCoinX5(float duration) {
    PlaySfx(TheSoundManager::SOUND::using_skill_x5_coin);
    ShowCoinPicture(1);
    RestartCoinBoard();
    TheEventManager::PostSupportEvent_CoinX5(true);
    co_await engine::WaitForSeconds(duration);
    // The end is posted before the usual picture returns, and the board restarts last so that its
    // animation shows the restored picture.
    TheEventManager::PostSupportEvent_CoinX5(false);
    ShowCoinPicture(0);
    RestartCoinBoard();
}

engine::Routine TheSkillManager::IeHomeDefense() {
    // The battle scene starts this bar before its controller spawns the level, so the home is
    // looked up again here, where the level is sure to exist.
    FindHome();
    PlaySfx(TheSoundManager::SOUND::using_skill_home_defense);
    for (int32_t j = 0; j < kHomeDefenseStrikes; ++j) {
        // Looked up anew for each strike, because the coroutine is suspended between strikes and
        // the pools may have changed meanwhile.
        ObjectPolling* pools = ObjectPolling::Instance;
        engine::GameObject* blast = pools ? pools->GetPool(TheEnumManager::POOL::eff_big_explosion).GetObj() : nullptr;
        // Both draws happen with or without a picture, so a run's random sequence never depends
        // on the pools.
        const engine::Vector2 p = StrikePoint(POS_OF_HOME, engine::Random::insideUnitCircle());
        const float scale = engine::Random::Range(1.0f, 2.0f);
        if (blast) {
            blast->transform().position({p.x, p.y, 0.f});
            blast->transform().localScale(engine::Vector3::one() * scale);
            // Shown only after position and scale are set, so the blast never appears at the place
            // of its previous use.
            blast->SetActive(true);
        }
        if (TheSoundManager::Instance) TheSoundManager::Instance->PlaySoundOfExplosion();
        co_await engine::WaitForSecondsRealtime(0.05f);
        // The hit follows its picture by 0.05 s and uses the same point p. With the second's wait
        // below, strikes begin about 1.05 s apart at normal time scale.
        TheEventManager::PostSupportEvent_HomeDefense(p);
        co_await engine::WaitForSeconds(1.f);
    }
}
