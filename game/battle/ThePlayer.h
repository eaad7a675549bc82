// A built defender (tower): holds its level and stats, picks a target from the enemy registry,
// turns its rotating part toward it every frame and fires on a repeating timer. The laser and
// rocket kinds derive from it and replace the shot.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "game/battle/BattleRules.h"
#include "game/battle/TheEnemy.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine
class DefenderData;

// The enemy a defender aims at, held like a weak reference. The defender's destroyed-enemy
// handler watches it, so the post for any other enemy leaving the field passes it by.
class TargetOfDefender {
public:
    void reset(TheEnemy* enemy = nullptr);
    TheEnemy* Get() const { return m_enemy.Get(); }
    TheEnemy* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return m_enemy.IsEmpty(); }
    bool Is(const TheEnemy* enemy) const { return m_enemy.Is(enemy); }

private:
    friend class ThePlayer;
    engine::Weak<TheEnemy> m_enemy;
    const TheEnemy* m_raw = nullptr; // what Is compares with, also once the object has gone
    Connection* m_watch = nullptr;   // the watching connection of the owner's handler
};

class ThePlayer : public engine::Component {
public:
    const DefenderData* DATA = nullptr;
    TheEnumManager::LEVEL eLevel = TheEnumManager::LEVEL::level_1;
    int32_t iDamage = 0;
    float fRange = 0.f;
    float fReloadTime = 0.f;
    TargetOfDefender CURRENT_ENEMY;
    engine::Quaternion m_quaGoalDirection;
    engine::GameObject* m_objBeamBullet = nullptr;
    engine::Transform* thisTran = nullptr;
    engine::Transform* thisRotationTran = nullptr;
    engine::SpriteRenderer* m_sLevel = nullptr;
    engine::Vector3 moveDirection;
    float angle = 0.f;
    engine::GameObject* objEffExplosionOfBullet = nullptr;
    // The player's choice on the properties panel; kept until the defender is sold.
    BattleRules::TARGETING eTargeting = BattleRules::TARGETING::nearest;
    // What its shots (and its rocket) did in this battle.
    TheEnemy::HitTally m_tally;

    // World position; (1000, 1000, 0), far off the field, once the transform is gone.
    engine::Vector3 POS() const;

    void Sell();
    void Upgrade();
    void HandleOnSupportLevelUp(bool actived);
    // Background click: selects this defender when the click is closer than 0.5 units.
    void HandleOnClickBG(engine::Vector2 pos);

    // Takes an object from an effect pool, places it (scaled uniformly unless `uniformScale` is
    // negative) and shows it; null, and nothing shown, without pools or when the pool gives none.
    static engine::GameObject* ShowEffect(TheEnumManager::POOL pool, engine::Vector3 position,
                                          float uniformScale = -1.f);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Virtual slots, in order: per-frame step, destroyed enemy, shot.
    void Update() override;
    virtual void HandleOnEnemyDestroy(TheEnemy* enemy);

public:
    virtual void Shot();

protected:
    void UpdateTarget();
    void Rotation(engine::Vector3 target);
    bool CheckEnemyInsideRange(TheEnemy* enemy) const;
    bool IsPlaying() const;
    void RefreshStats();
    void ShowRangeCircle();

private:
    std::array<Connection, 3> m_connections; // made in OnEnable, dropped in OnDisable
};
