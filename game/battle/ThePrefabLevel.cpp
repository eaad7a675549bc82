#include "game/battle/ThePrefabLevel.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "game/audio_effects/MusicManager.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/BattleRules.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/TheSkillManager.h"
#include "game/battle/isRoad.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/GameConfgData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/foundation/Require.h"

using TheEnumManager::ENEMY_ID;
using GAME_STATUS = TheGameStatus::GAME_STATUS;

ThePrefabLevel* ThePrefabLevel::Instance = nullptr;

namespace {

// GCC 12 at -O2 takes the moved string's inlined comparison for a read of uninitialised memory.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void SetText(engine::Text* Main_Gameplay::*field, std::string value) {
    // Quiet: the level's rules also run without the battle bar (tests of the level alone).
    Main_Gameplay* gameplay = Main_Gameplay::Instance;
    if (!gameplay) return;
    if (engine::Text* text = gameplay->*field) text->text(std::move(value));
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

bool CoinX5Active() {
    // Quiet: without the supports bar (tests of the level alone) no support runs.
    TheSkillManager* skills = TheSkillManager::Instance;
    if (!skills) return false;
    const auto* coin = skills->GetSupport(TheEnumManager::SUPPORT::coinX5);
    return coin && coin->isActiving();
}

void SetStatus(GAME_STATUS status) {
    if (TheGameStatus* game = Require(TheGameStatus::Instance, "TheGameStatus")) game->SetGameStatus(status);
}

} // namespace

void ThePrefabLevel::Awake() {
    if (!Instance) Instance = this;
    TheEventManager::PostEvent_OnStartLevel();
    // The data root's configuration, or the initial values while there is none (tools, tests).
    const GameConfgData& config = FoundationContext::Current().Config();
    COIN(BattleRules::StartingCoins(MAX_WAVE, config.COIN_PER_WAVE));
    CURRENT_HEART(config.ORIGINAL_HEART);
    SetText(&Main_Gameplay::m_txtWave, BattleRules::FirstWaveText(MAX_WAVE));
    SetBackground();
}

void ThePrefabLevel::SetBackground() {
    // Both draws happen whether or not the scene objects exist, so a battle replays alike.
    const int32_t land = engine::Random::Range(1, 6);
    if (engine::GameObject* obj = engine::FindObject("Land"))
        if (auto* renderer = obj->GetComponent<engine::SpriteRenderer>())
            renderer->sprite = engine::Resources::LoadSprite("BG/Land_" + std::to_string(land));
    if (engine::Random::Range(0, 10) > 5)
        if (engine::GameObject* sky = engine::FindObject("Sky")) sky->SetActive(false);
}

void ThePrefabLevel::OnEnable() {
    m_connections = {TheEventManager::OnEnemyWasKilled.Connect(this, &ThePrefabLevel::HandleEnemyWasKilled),
                     TheEventManager::OnEnemyDestroy.Connect(this, &ThePrefabLevel::HandleOnEnemyDestroy),
                     TheEventManager::OnEnemyCompletedRoad.Connect(this, &ThePrefabLevel::HandleOnEnemyCompletedRoad)};
}

void ThePrefabLevel::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
    if (Instance == this) Instance = nullptr;
}

void ThePrefabLevel::Start() {
    BuildEnemyConfig();
    // Quiet, as every link from the level to its neighbours: tests build the level alone.
    if (TheEnemyManager* enemies = TheEnemyManager::Instance) enemies->ENEMY_POOL.CreatePool(LIST_ENEMY_CONFIG);
    // Gives every road of the template time to register before the waves are composed.
    Invoke(&ThePrefabLevel::ConfigWave, 0.3f);
}

const std::array<ThePrefabLevel::EnemyFlag, 14> ThePrefabLevel::kEnemyFlags = {{
    {ENEMY_ID::Soldier, &ThePrefabLevel::m_bSoldier},
    {ENEMY_ID::AirPlane_1, &ThePrefabLevel::m_bAirplane_1},
    {ENEMY_ID::AirPlane_2, &ThePrefabLevel::m_bAirplane_2},
    {ENEMY_ID::AirPlane_3, &ThePrefabLevel::m_bAirplane_3},
    {ENEMY_ID::AirPlane_4, &ThePrefabLevel::m_bAirplane_4},
    {ENEMY_ID::Car_1, &ThePrefabLevel::m_bCar_1},
    {ENEMY_ID::Car_2, &ThePrefabLevel::m_bCar_2},
    {ENEMY_ID::Car_3, &ThePrefabLevel::m_bCar_3},
    {ENEMY_ID::Car_4, &ThePrefabLevel::m_bCar_4},
    {ENEMY_ID::Tank_1, &ThePrefabLevel::m_bTank_1},
    {ENEMY_ID::Tank_2, &ThePrefabLevel::m_bTank_2},
    {ENEMY_ID::Tank_3, &ThePrefabLevel::m_bTank_3},
    {ENEMY_ID::Tank_4, &ThePrefabLevel::m_bTank_4},
    {ENEMY_ID::Tank_5, &ThePrefabLevel::m_bTank_5},
}};
static_assert(TheEnumManager::Count<ENEMY_ID> == 14, "every enemy type has a flag");

bool& ThePrefabLevel::Enables(ENEMY_ID id) {
    const auto it =
        std::find_if(kEnemyFlags.begin(), kEnemyFlags.end(), [id](const EnemyFlag& f) { return f.id == id; });
    return this->*(it->flag);
}

void ThePrefabLevel::BuildEnemyConfig() {
    for (const EnemyFlag& f : kEnemyFlags)
        if (this->*(f.flag)) LIST_ENEMY_CONFIG.push_back(f.id);
}

void ThePrefabLevel::COIN(int32_t value) {
    m_iCurrentCoin = value;
    SetText(&Main_Gameplay::m_txtCurrentCoin, std::to_string(value));
}

void ThePrefabLevel::CURRENT_HEART(int32_t value) {
    m_iCurrentHeart = value < 0 ? 0 : value;
    SetText(&Main_Gameplay::m_txtCurrentHeart, std::to_string(m_iCurrentHeart));
}

bool ThePrefabLevel::isCompleted() const {
    for (const Wave& wave : LIST_WAVE)
        if (!wave.isCompleted()) return false;
    return true;
}

void ThePrefabLevel::ConfigWave() {
    LIST_WAVE.reserve(static_cast<size_t>(MAX_WAVE > 0 ? MAX_WAVE : 0));
    for (int32_t w = 0; w < MAX_WAVE; ++w) {
        Wave wave(w + 1, GetTotalRoadSameTime(w));
        wave.Init();
        LIST_WAVE.push_back(std::move(wave));
    }
    PrepareReleasedSoldiers();
    if (m_bWaveRequested) {
        m_bWaveRequested = false;
        LoadWave();
    }
}

// A wave starts on an empty field, so the most soldiers its carriers can drop at once is
// what one wave's carriers bring; made before the battle so that none is made during it.
void ThePrefabLevel::PrepareReleasedSoldiers() {
    const TheCharacterManager* characters = TheCharacterManager::Instance; // quiet: the level alone
    if (!characters) return;
    const EnemyConfigData* soldier = characters->GetEnemyData(ENEMY_ID::Soldier);
    if (!soldier || !soldier->objPrefab) return;
    int32_t most = 0;
    for (const Wave& wave : LIST_WAVE) {
        int32_t dropped = 0;
        for (const UnitWave& group : wave.LIST_UNIT_WAVE) {
            const EnemyConfigData* type = characters->GetEnemyData(group._eEnemyId);
            if (type && type->iSoldierToBring > 0) dropped += group._iNumber * type->iSoldierToBring;
        }
        most = std::max(most, dropped);
    }
    constexpr int32_t kMostPrepared = 400; // beyond this a level grows them as it goes
    most = std::min(most, kMostPrepared);
    m_releasedSoldiers.reserve(static_cast<size_t>(most) + 16);
    while (static_cast<int32_t>(m_releasedSoldiers.size()) < most) {
        engine::GameObject* obj = engine::Instantiate(*soldier->objPrefab);
        obj->SetActive(false);
        m_releasedSoldiers.emplace_back(obj);
    }
}

int32_t ThePrefabLevel::GetTotalRoadSameTime(int32_t _currentWave) const {
    return BattleRules::TotalRoadSameTime(static_cast<int32_t>(LIST_ROAD_IN_LELVE.size()), MAX_WAVE, _currentWave);
}

isRoad* ThePrefabLevel::GetRoadFor_Infantry() const {
    // Without a ground road the draw below could never end; the level loader rejects such content.
    bool anyGround = false;
    for (isRoad* road : LIST_ROAD_IN_LELVE)
        anyGround = anyGround || road->eRoad == TheEnumManager::KIND_OF_ROAD::infantry;
    if (!anyGround) return nullptr;
    const auto count = static_cast<int32_t>(LIST_ROAD_IN_LELVE.size());
    for (;;) {
        isRoad* road = LIST_ROAD_IN_LELVE[static_cast<size_t>(engine::Random::Range(0, count))];
        if (road->eRoad != TheEnumManager::KIND_OF_ROAD::airforce) return road;
    }
}

isRoad* ThePrefabLevel::GetRoadOf_Airforce() const {
    for (isRoad* road : LIST_ROAD_IN_LELVE)
        if (road->eRoad == TheEnumManager::KIND_OF_ROAD::airforce) return road;
    return nullptr;
}

void ThePrefabLevel::SkipDebugWaves() {
    // Quiet: without a data root (tests of the battle alone) there is no debug mode.
    const TheDataManager* data = TheDataManager::Instance;
    if (!data || data->eMode != TheDataManager::MODE::debug) return;
    const auto skip = std::min(static_cast<size_t>(iDEBUG_PLAY_LEVEL > 0 ? iDEBUG_PLAY_LEVEL : 0), LIST_WAVE.size());
    for (size_t w = 0; w < skip; ++w)
        for (UnitWave& group : LIST_WAVE[w].LIST_UNIT_WAVE) group.isCompleted = true;
}

void ThePrefabLevel::LoadWave() {
    if (LIST_WAVE.empty() && MAX_WAVE > 0) {
        m_bWaveRequested = true; // the first wave starts as soon as it exists
        return;
    }
    SkipDebugWaves();
    for (Wave& wave : LIST_WAVE) {
        if (wave.isCompleted()) continue;
        m_iCurrentWave = wave.iIndex;
        SetText(&Main_Gameplay::m_txtWave, BattleRules::WaveText(wave.iIndex, MAX_WAVE));
        const bool lastWave = wave.iIndex == static_cast<int32_t>(LIST_WAVE.size());
        if (lastWave && MusicManager::Instance) {
            MusicManager::Instance->Stop();
            MusicManager::Instance->Play();
        }
        if (Main_Gameplay* gameplay = Main_Gameplay::Instance) // quiet: the level alone
            gameplay->ShowWaveBoard(wave.iIndex, lastWave);
        m_bWaveLoaded = true;
        wave.Load();
        return;
    }
}

void ThePrefabLevel::HandleEnemyWasKilled(TheEnemy* _theEnemy) {
    ++m_iKilled;
    COIN(COIN() + BattleRules::KillReward(_theEnemy->DATA->iCoin, CoinX5Active()));
    if (_theEnemy->bContaintSoldier) ReleaseSoldiers(*_theEnemy);
}

void ThePrefabLevel::ReleaseSoldiers(TheEnemy& carrier) {
    const TheCharacterManager* characters = Require(TheCharacterManager::Instance, "TheCharacterManager");
    const EnemyConfigData* soldier = characters ? characters->GetEnemyData(ENEMY_ID::Soldier) : nullptr;
    isRoad* road = carrier.m_Road.Get();
    if (!soldier || !soldier->objPrefab || !road) return;
    const engine::Vector2 at = carrier.POS();
    const int32_t index = carrier.m_iIndexRoad;
    size_t reuse = 0;
    for (int32_t n = 0; n < carrier.DATA->iSoldierToBring; ++n) {
        engine::GameObject* obj = nullptr;
        for (; reuse < m_releasedSoldiers.size() && !obj; ++reuse) {
            engine::GameObject* old = m_releasedSoldiers[reuse].Get();
            if (old && !old->activeSelf()) obj = old;
        }
        if (!obj) {
            obj = engine::Instantiate(*soldier->objPrefab);
            obj->SetActive(false);
            m_releasedSoldiers.emplace_back(obj);
        }
        TheEnemy* enemy = obj->GetComponent<TheEnemy>();
        if (!enemy) continue;
        enemy->StartAsNewCopy(); // a soldier dropped before starts as a new copy would
        enemy->Init(road);       // registers the soldier before the carrier's destroy event
        enemy->POS(at + engine::Random::insideUnitCircle() * BattleRules::kSoldierDropRadius);
        enemy->m_iIndexRoad = index;
        enemy->pNextPoision = road->GetPos(index + 1);
        obj->SetActive(true);
    }
}

void ThePrefabLevel::HandleOnEnemyCompletedRoad(TheEnemy* _theEnemy) {
    ++m_iMiss;
    // Aircraft pay their hearts over the home instead.
    if (_theEnemy->DATA->eEnemyGroup != TheEnumManager::GROUP_ENEMY::Airplane)
        CURRENT_HEART(CURRENT_HEART() - _theEnemy->DATA->iDamage);
    PlaySfx(TheSoundManager::SOUND::lost_blood);
}

void ThePrefabLevel::HandleOnEnemyDestroy(TheEnemy*) {
    const TheEnemyManager* enemies = TheEnemyManager::Instance; // quiet: the level alone
    const bool fieldEmpty = enemies && enemies->iTotalEnemy == 0;
    if (fieldEmpty) {
        if (!isCompleted() && BattleIsPlaying())
            LoadWave();
        else if (isCompleted() && m_iCurrentHeart > 0)
            SetStatus(GAME_STATUS::Winning);
    }
    // Checked for every departure, whatever happened above.
    if (m_iCurrentHeart == 0) SetStatus(GAME_STATUS::gameover);
}
