/*
 * Reacts to enemies reaching the home, by two separate routes. Ground enemies arrive through the
 * completed-road event and only cause a blast here, while aircraft are noticed when their collider
 * leaves the trigger, which also takes hearts from the level. Both routes end in ShowBlast, which
 * draws a pooled effect at the home's position.
 */
#include "game/battle/TheHomeOfLevel.h"

#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/battle/BattleRules.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheEventManager.h"
#include "game/foundation/Require.h"

using TheEnumManager::KIND_OF_ENEMY;

namespace {

// The enemy a collider belongs to: on the collider's object or one of its parents.
TheEnemy* EnemyOf(engine::Collider2D& collider) {
    // Starts at the collider's own object and climbs, so a collider on a child part of an enemy
    // still finds it; the closest match wins.
    for (engine::GameObject* obj = &collider.gameObject(); obj; obj = obj->parent())
        if (auto* enemy = obj->GetComponent<TheEnemy>()) return enemy;
    return nullptr;
}

// True only when the enemy and its DATA are both non-null, so callers may read DATA after it
// without another check.
bool IsAircraft(const TheEnemy* enemy) {
    return enemy && enemy->DATA && enemy->DATA->eKindOfEnemy == KIND_OF_ENEMY::airforce;
}

} // namespace

void TheHomeOfLevel::OnEnable() {
    m_connections = {TheEventManager::OnEnemyCompletedRoad.Connect(this, &TheHomeOfLevel::HandleOnEnemyCompletedRoad)};
}

void TheHomeOfLevel::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void TheHomeOfLevel::Start() {
    const ObjectPolling* pools = ObjectPolling::Instance;
    if (pools && pools->m_objLight)
        engine::Instantiate(*pools->m_objLight, transform().position(), transform().rotation());
    gameObject().layer(kLayer);
}

void TheHomeOfLevel::OnTriggerExit2D(engine::Collider2D& other) {
    TheEnemy* enemy = EnemyOf(other);
    if (!IsAircraft(enemy)) return;
    // An aircraft with iDamage 2 leaves a level of 20 hearts at 18. The blast below is shown even
    // if there is no level to charge.
    if (ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel"))
        level->CURRENT_HEART(level->CURRENT_HEART() - enemy->DATA->iDamage);
    ShowBlast(1.2f);
}

void TheHomeOfLevel::HandleOnEnemyCompletedRoad(TheEnemy* _theEnemy) {
    // Aircraft are turned away here because their blast comes from the trigger exit; without this
    // test one finishing a road could show two.
    if (!_theEnemy || !_theEnemy->DATA || IsAircraft(_theEnemy)) return;
    ShowBlast(BattleRules::HomeBlastScale(_theEnemy->DATA->eEnemyGroup));
}

// The effect is scaled and placed before it is activated, so it never appears at the spot of its
// last use. Without pools, or when the pool gives nothing, the blast is skipped.
void TheHomeOfLevel::ShowBlast(float scale) {
    ObjectPolling* pools = ObjectPolling::Instance;
    if (!pools) return;
    engine::GameObject* blast = pools->GetPool(TheEnumManager::POOL::eff_exploision_soldier_rocket).GetObj();
    if (!blast) return;
    blast->transform().localScale({scale, scale, scale});
    blast->transform().position(transform().position());
    blast->SetActive(true);
}
