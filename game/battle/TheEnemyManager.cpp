#include "game/battle/TheEnemyManager.h"

#include <algorithm>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/TheEnemy.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheEventManager.h"

using TheEnumManager::GROUP_ENEMY;

TheEnemyManager* TheEnemyManager::Instance = nullptr;

namespace {

// Room for a crowded field, so registering enemies does not allocate during a battle.
constexpr size_t kFieldCapacity = 128;

engine::AudioSource* SourceOf(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* source = obj->GetComponent<engine::AudioSource>()) return source;
    return obj->GetComponentInChildren<engine::AudioSource>(true);
}

}  // namespace

void TheEnemyManager::Awake() {
    if (!Instance) Instance = this;
    LIST_ENEMY_ON_GAMEPLAY.reserve(kFieldCapacity);
    m_targetScratch.reserve(kFieldCapacity);
    m_targetEnemies.reserve(kFieldCapacity);
    HandleSoundPlay();
}

void TheEnemyManager::OnEnable() {
    TheEventManager::OnEnemyBorned.Subscribe(this, &TheEnemyManager::HandleOnEnemyBorned);
    TheEventManager::OnEnemyDestroy.Subscribe(this, &TheEnemyManager::HandleOnEnemyDestroy);
    TheEventManager::OnSoundTurnOnOff.Subscribe(this, &TheEnemyManager::HandleSoundPlay);
    TheEventManager::OnAdsClosed.Subscribe(this, &TheEnemyManager::HandleAdsClosed);
    TheEventManager::OnAdsOpened.Subscribe(this, &TheEnemyManager::HandleAdsOpened);
    for (engine::GameObject* obj : {objAudioOfTank, objAudioOfCar, objAudioOfAirplane})
        if (obj) obj->SetActive(false);
}

void TheEnemyManager::OnDisable() {
    TheEventManager::OnEnemyBorned.Unsubscribe(this, &TheEnemyManager::HandleOnEnemyBorned);
    TheEventManager::OnEnemyDestroy.Unsubscribe(this, &TheEnemyManager::HandleOnEnemyDestroy);
    TheEventManager::OnSoundTurnOnOff.Unsubscribe(this, &TheEnemyManager::HandleSoundPlay);
    TheEventManager::OnAdsClosed.Unsubscribe(this, &TheEnemyManager::HandleAdsClosed);
    TheEventManager::OnAdsOpened.Unsubscribe(this, &TheEnemyManager::HandleAdsOpened);
    if (Instance == this) Instance = nullptr;
}

bool TheEnemyManager::isAirforce(TheEnumManager::ENEMY_ID _enemy) { return BattleRules::IsAirforce(_enemy); }

TheEnemy* TheEnemyManager::GetEnemyTarget(TheEnumManager::DEFENDER_CAN_KILL _cankill, engine::Vector2 _theplayerPos,
                                          float _range) {
    if (iTotalEnemy == 0) return nullptr;
    m_targetScratch.clear();
    m_targetEnemies.clear();
    for (const auto& ref : LIST_ENEMY_ON_GAMEPLAY) {
        TheEnemy* enemy = ref.Get();
        if (!enemy || !enemy->DATA) continue;
        m_targetScratch.push_back({enemy->POS(), enemy->DATA->eKindOfEnemy,
                                   enemy->eEnemyStatus == TheEnumManager::ENEMY_STATUS::move});
        m_targetEnemies.push_back(enemy);
    }
    const int32_t best = BattleRules::ChooseTarget(m_targetScratch, _cankill, _theplayerPos, _range);
    return best < 0 ? nullptr : m_targetEnemies[static_cast<size_t>(best)];
}

void TheEnemyManager::HandleOnEnemyBorned(TheEnemy* _theEnemy) {
    if (!_theEnemy) return;
    auto it = std::find_if(LIST_ENEMY_ON_GAMEPLAY.begin(), LIST_ENEMY_ON_GAMEPLAY.end(),
                           [_theEnemy](const auto& ref) { return ref.Is(_theEnemy); });
    if (it == LIST_ENEMY_ON_GAMEPLAY.end()) {
        LIST_ENEMY_ON_GAMEPLAY.emplace_back(_theEnemy);
        ++iTotalEnemy;
    }
    if (!_theEnemy->DATA) return;
    if (engine::GameObject* sound = EngineSoundOf(_theEnemy->DATA->eEnemyGroup)) sound->SetActive(true);
}

void TheEnemyManager::HandleOnEnemyDestroy(TheEnemy* _enemy) {
    if (!_enemy) return;
    auto it = std::find_if(LIST_ENEMY_ON_GAMEPLAY.begin(), LIST_ENEMY_ON_GAMEPLAY.end(),
                           [_enemy](const auto& ref) { return ref.Is(_enemy); });
    if (it != LIST_ENEMY_ON_GAMEPLAY.end()) {
        --iTotalEnemy;
        LIST_ENEMY_ON_GAMEPLAY.erase(it);
    }
    if (!_enemy->DATA) return;
    const GROUP_ENEMY group = _enemy->DATA->eEnemyGroup;
    engine::GameObject* sound = EngineSoundOf(group);
    if (sound && !GroupOnField(group)) sound->SetActive(false);
}

engine::GameObject* TheEnemyManager::EngineSoundOf(GROUP_ENEMY group) const {
    switch (group) {
        case GROUP_ENEMY::Airplane: return objAudioOfAirplane;
        case GROUP_ENEMY::Tank: return objAudioOfTank;
        case GROUP_ENEMY::Car: return objAudioOfCar;
        default: return nullptr;
    }
}

bool TheEnemyManager::GroupOnField(GROUP_ENEMY group) const {
    return std::any_of(LIST_ENEMY_ON_GAMEPLAY.begin(), LIST_ENEMY_ON_GAMEPLAY.end(), [group](const auto& ref) {
        TheEnemy* enemy = ref.Get();
        return enemy && enemy->DATA && enemy->DATA->eEnemyGroup == group;
    });
}

void TheEnemyManager::HandleSoundPlay() {
    if (!TheSoundManager::Instance || !TheSoundManager::Instance->m_audioSource) return;
    const bool muted = TheSoundManager::Instance->m_audioSource->mute();
    for (engine::GameObject* obj : {objAudioOfTank, objAudioOfCar, objAudioOfAirplane})
        if (engine::AudioSource* source = SourceOf(obj)) source->mute(muted);
}

void TheEnemyManager::SetEngineVolume(float volume) {
    for (engine::GameObject* obj : {objAudioOfTank, objAudioOfCar, objAudioOfAirplane})
        if (engine::AudioSource* source = SourceOf(obj)) source->volume(volume);
}

void TheEnemyManager::HandleAdsOpened() { SetEngineVolume(0.f); }

void TheEnemyManager::HandleAdsClosed() { SetEngineVolume(0.7f); }
