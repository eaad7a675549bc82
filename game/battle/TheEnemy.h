// An enemy on the field: walks its road while the battle is Playing, turns its body toward
// where it goes, shows its hit points, and leaves the field killed or at the road's end. Every
// step of its life is posted on the event bus.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "game/foundation/TheEnumManager.h"
#include "game/foundation/Event.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
} // namespace engine
class EnemyConfigData;
class EnemyRoster;
struct EnemyIdleMarks;
class isRoad;

// Aligned to a cache line, with what every frame's step reads of it first (walk, turn, shadow,
// flash, the roster's slot; status and data, which a target search reads, in the first line;
// a hit in the third): a pooled enemy's step touches three lines of it.
class alignas(64) TheEnemy : public engine::Component {
public:
    using ENEMY_STATUS = TheEnumManager::ENEMY_STATUS;

    bool ALIVE = false;
    ENEMY_STATUS eEnemyStatus = ENEMY_STATUS::move;
    float m_fSpeedMovable = 0.f;           // world units per second
    const EnemyConfigData* DATA = nullptr; // set on the template
    engine::Transform* thisTran = nullptr;
    // Template content: the body turned, the bar scaled along x; shadow and icon are optional.
    engine::Transform* m_tranRender = nullptr;
    engine::Transform* m_tranShadow = nullptr;
    engine::Vector2 m_vShadow;
    engine::Vector2 pNextPoision;
    engine::Vector2 p_vMoveDirection;
    engine::Quaternion m_quaGoalDirection;

private:
    const EnemyRoster* m_roster = nullptr; // the roster that knows this enemy's slot
    int32_t m_rosterSlot = -1;
    float m_fHitFlash = 0.f;
    engine::Vector2 m_aimedAt; // the point p_fAngle heads for
    bool m_aimed = false;

public:
    // What a hit reads and writes, in the same third line.
    bool bContaintSoldier = false;
    int32_t iOriginalHP = 0;
    int32_t iCurrentHP = 0;
    int32_t m_iIndexRoad = 0;
    engine::Transform* m_tranBarHeart = nullptr;
    engine::Vector2 m_vScaleBar{1.f, 1.f};

private:
    engine::SpriteRenderer* m_bodyLook = nullptr;

public:
    float p_fAngle = 0.f; // degrees
    engine::Weak<isRoad> m_Road;
    engine::GameObject* objIconContaintSoldier = nullptr;

    // World position (x, y); setting it puts the enemy at z 0.
    engine::Vector2 POS() const;
    void POS(engine::Vector2 value);
    // Counts every placement of any enemy, so a cache of where enemies stand knows it is stale.
    static uint64_t Placements() { return s_placements; }
    // Room in the events every enemy on the field listens to for `enemies` of them besides the
    // other listeners there now, of which `listening` are enemies.
    static void MakeRoomFor(size_t enemies, size_t listening);
    // Made for a pool: leaving the field marks copy `index` of the pool idle.
    void JoinPool(std::shared_ptr<EnemyIdleMarks> marks, size_t index) {
        m_poolMarks = std::move(marks);
        m_poolIndex = index;
    }

    // Puts the enemy at the start of `_road` with fresh hit points and registers it. An enemy
    // entering the field is never slowed, so its walk also runs at its own pace again.
    void Init(isRoad* _road);
    // Gives an object used again the body and turn of a new copy of its template (before Init).
    void StartAsNewCopy();
    // Damage; only hit points going below 0 kill (exactly 0 leaves an empty bar).
    void HitButllet(int32_t pDam);
    // Road length still ahead: to the point it heads for, then along its road to the end.
    float RoadAhead() const;

    // What a defender's hits did in this battle: hit points taken and enemies killed.
    struct HitTally {
        int64_t damage = 0;
        int32_t kills = 0;
    };
    // While one lives, every hit is counted on `tally` (the previous one is restored after).
    class CreditHits {
    public:
        explicit CreditHits(HitTally* tally) : m_previous(s_credit) { s_credit = tally; }
        ~CreditHits() { s_credit = m_previous; }
        CreditHits(const CreditHits&) = delete;
        CreditHits& operator=(const CreditHits&) = delete;

    private:
        HitTally* m_previous;
    };
    // Leaves the field: parks at HIDE_POS, posts the destroy event, deactivates.
    void Die();
    void SetStatus(ENEMY_STATUS _status);

    void HandleOnRocketExplosion(engine::Vector2 _explosionPos, int32_t _damage);
    void HandleOnSupportFreeze(bool _active);
    void HandleOnSupportHomeDefense(engine::Vector2 _pos);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The body's rotation and walk pace as the template built them.
    engine::Quaternion m_builtBodyRotation;
    float m_builtWalkSpeed = 1.f;
    // A hit tints the body for a moment; only the look changes.
    static constexpr float kHitFlashSeconds = 0.12f;
    engine::Color m_builtBodyColour;
    // The colour a flash returns to: the built one, or icy blue while a freeze slows this enemy.
    engine::Color m_restBodyColour;
    friend class EnemyRoster;
    static inline uint64_t s_placements = 0;
    static inline HitTally* s_credit = nullptr;
    std::shared_ptr<EnemyIdleMarks> m_poolMarks;
    size_t m_poolIndex = 0;

    void Place(engine::Vector2 value);
    void MoveStep(float dt);
    void Rotation(engine::Vector2 target, float dt);
    void ShowDeathEffects();
    void SetWalkSpeed(float factor);
    void Flash(float dt);
    std::array<Connection, 3> m_connections; // made in OnEnable, dropped in OnDisable
};
