/*
 * Runs an enemy's time on the field, from its road's first point to its death or the road's end.
 * Init sets it up and posts the born event that registers it; Update then drives MoveStep, which
 * moves it, turns the body and picks the next road point. Both endings go through SetStatus, which
 * posts the reason and calls Die, and Die posts the destroy event and deactivates the object.
 * Positions go through Place, which keeps the roster and the placement count in step. An object
 * used again needs StartAsNewCopy before Init, since Init resets only part of its state.
 */
#include "game/battle/TheEnemy.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SpriteAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/BattleRules.h"
#include "game/battle/EnemyRoster.h"
#include "game/battle/EnenyPool.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/isRoad.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheEventManager.h"

using TheEnumManager::ENEMY_ID;
using TheEnumManager::GROUP_ENEMY;
using TheEnumManager::POOL;

namespace {

// Takes an effect from its pool, places it and shows it; scale <= 0 keeps the template's scale.
void ShowEffect(POOL pool, engine::Vector2 at, float scale) {
    ObjectPolling* pools = ObjectPolling::Instance;
    if (!pools) return;
    engine::GameObject* obj = pools->GetPool(pool).GetObj();
    if (!obj) return;
    obj->transform().position({at, 0.f});
    if (scale > 0.f) obj->transform().localScale({scale, scale, scale});
    obj->SetActive(true);
}

} // namespace

// Records the body's turn, colour and walk pace before play changes them; StartAsNewCopy and Init
// restore from these records.
void TheEnemy::Awake() {
    thisTran = &transform();
    if (!m_tranRender) return;
    m_builtBodyRotation = m_tranRender->localRotation();
    if ((m_bodyLook = m_tranRender->gameObject().GetComponent<engine::SpriteRenderer>()))
        m_restBodyColour = m_builtBodyColour = m_bodyLook->color;
    if (auto* walk = m_tranRender->gameObject().GetComponent<engine::SpriteAnimation>()) m_builtWalkSpeed = walk->speed;
}

// The walk pace is not reset here, because Init does that.
void TheEnemy::StartAsNewCopy() {
    m_quaGoalDirection = engine::Quaternion::identity();
    p_vMoveDirection = {};
    p_fAngle = 0.f;
    m_aimed = false;
    m_vScaleBar = {1.f, 1.f};
    if (m_tranRender) m_tranRender->localRotation(m_builtBodyRotation);
    m_fHitFlash = 0.f;
    m_restBodyColour = m_builtBodyColour;
    if (m_bodyLook) m_bodyLook->color = m_builtBodyColour;
}

void TheEnemy::MakeRoomFor(size_t enemies, size_t listening) {
    const auto reserve = [&](auto& event) {
        // Count() includes enemies already listening, which `enemies` covers too, so they are
        // taken out: with 10 listeners, 4 of them enemies, and room wanted for 20, this reserves
        // 20 + 10 - 4 = 26. The min keeps the share of the others from going below zero when fewer
        // listen than the caller counted.
        event.Reserve(enemies + event.Count() - std::min(event.Count(), listening));
    };
    reserve(TheEventManager::OnRocketExplosion);
    reserve(TheEventManager::OnSupportActived_Freeze);
    reserve(TheEventManager::OnSupportActived_HomeDefense);
}

void TheEnemy::OnEnable() {
    m_connections = {
        TheEventManager::OnRocketExplosion.Connect(this, &TheEnemy::HandleOnRocketExplosion),
        TheEventManager::OnSupportActived_Freeze.Connect(this, &TheEnemy::HandleOnSupportFreeze),
        TheEventManager::OnSupportActived_HomeDefense.Connect(this, &TheEnemy::HandleOnSupportHomeDefense)};
}

void TheEnemy::OnDisable() {
    if (m_poolMarks) m_poolMarks->Set(m_poolIndex);
    for (Connection& c : m_connections) c.Disconnect();
}

engine::Vector2 TheEnemy::POS() const { return thisTran->position().xy(); }

void TheEnemy::POS(engine::Vector2 value) {
    Place(value);
    m_aimed = false; // put somewhere: the heading is worked out afresh
}

// Walking comes here directly and not through POS(value), which would drop the heading and have it
// worked out again every frame. Target searches reuse their grid while the placement count stands
// still and take positions from the roster, so a move that skipped either step could leave them
// measuring to the old place.
void TheEnemy::Place(engine::Vector2 value) {
    ++s_placements;
    thisTran->position({value, 0.f});
    if (m_roster) m_roster->Moved(m_rosterSlot, POS());
}

void TheEnemy::Init(isRoad* _road) {
    m_Road = _road;
    m_fSpeedMovable = DATA->fSpeedMove;
    // A base speed of 2 becomes something from 1.6 to 2.4, so soldiers entering together drift
    // apart.
    if (DATA->eEnemy == ENEMY_ID::Soldier) m_fSpeedMovable *= engine::Random::Range(0.8f, 1.2f);
    if (m_tranBarHeart) m_tranBarHeart->localScale({1.f, 1.f, 1.f});
    SetWalkSpeed(m_builtWalkSpeed); // one that died frozen would walk on at the frozen pace
    // Quiet: an enemy tested without a level counts as one of the first wave.
    const ThePrefabLevel* level = ThePrefabLevel::Instance;
    const int32_t wave = level ? level->m_iCurrentWave : 1;
    iOriginalHP = iCurrentHP = DATA->GetHp(wave);
    m_iIndexRoad = 0;
    // Point 0 is exact, so the enemy starts on its target and heads for point 1 next.
    POS(_road->GetPos(0));
    pNextPoision = _road->GetPos(0);
    bContaintSoldier = DATA->isContainSoldier();
    if (objIconContaintSoldier) objIconContaintSoldier->SetActive(bContaintSoldier);
    SetStatus(ENEMY_STATUS::move);
    ALIVE = true;
    // Position, hit points and status are set by now, so listeners meet an enemy that is ready to
    // be registered and targeted.
    TheEventManager::PostEnemyEvent_OnEnemyBorned(this);
}

void TheEnemy::Update() {
    if (ALIVE && BattleIsPlaying()) MoveStep(engine::Time::deltaTime());
    // Outside the Playing check, so a hit's tint still fades while the battle stands still.
    if (m_fHitFlash > 0.f) Flash(engine::Time::deltaTime());
    if (m_tranShadow) {
        const engine::Transform* body = m_tranRender ? m_tranRender : thisTran;
        m_tranShadow->position({body->position().xy() + m_vShadow, 0.f});
    }
}

void TheEnemy::MoveStep(float dt) {
    const float maxStep = dt * m_fSpeedMovable;
    const engine::Vector2 next = engine::Vector2::MoveTowards(POS(), pNextPoision, maxStep);
    Place(next);
    Rotation(pNextPoision, dt);
    // The limit is on the squared distance, so it means within 0.00001 units of the point. What is
    // left of the step on arrival is not spent on the next stretch, and at most one point is
    // passed per frame.
    if ((next - pNextPoision).sqrMagnitude() >= 1e-10f) return;
    ++m_iIndexRoad;
    isRoad* road = m_Road.Get();
    // A road that went away with its level ends the walk like the road's last point.
    if (!road || m_iIndexRoad >= road->iTotalPoint)
        SetStatus(ENEMY_STATUS::completed);
    else
        pNextPoision = road->GetPos(m_iIndexRoad);
}

void TheEnemy::Rotation(engine::Vector2 target, float dt) {
    const engine::Vector2 d = POS() - target;
    p_vMoveDirection = d;
    if (d.sqrMagnitude() < 1e-10f) return;
    // A walk goes straight at its point, so the heading holds until the point or the place changes.
    if (!m_aimed || !(target == m_aimedAt)) {
        // `d` points from the target back to the enemy, and the 90 makes 0 degrees mean facing up:
        // a target straight above gives d = (0, -1), so -90 + 90 = 0, and one to the right gives
        // 180 + 90 = 270.
        p_fAngle = std::atan2(d.y, d.x) * engine::kRad2Deg + 90.f;
        m_quaGoalDirection = engine::Quaternion::AngleZ(p_fAngle);
        m_aimedAt = target;
        m_aimed = true;
    }
    if (!m_tranRender) return;
    const engine::Quaternion body = m_tranRender->rotation();
    if (body == m_quaGoalDirection) return; // turned already
    m_tranRender->rotation(engine::Quaternion::RotateTowards(body, m_quaGoalDirection, DATA->fSpeedRoationOfBody * dt));
}

void TheEnemy::SetStatus(ENEMY_STATUS _status) {
    eEnemyStatus = _status;
    switch (_status) {
    case ENEMY_STATUS::completed:
        // Posted before Die, which moves the enemy to HIDE_POS, so listeners can still read where
        // it left the field.
        TheEventManager::PostEnemyEvent_CompletedRoad(this);
        Die();
        break;
    case ENEMY_STATUS::be_kill:
        ShowDeathEffects();
        TheEventManager::PostEnemyEvent_OnEnemyWasKilled(this);
        Die();
        break;
    default:
        break;
    }
}

void TheEnemy::ShowDeathEffects() {
    if (TheSoundManager::Instance) {
        if (DATA->eEnemy == ENEMY_ID::Soldier)
            TheSoundManager::Instance->PlaySoundOfEnemyDie();
        else
            TheSoundManager::Instance->PlaySoundOfExplosion();
    }
    const engine::Vector2 at = POS();
    if (DATA->eKindOfEnemy == TheEnumManager::KIND_OF_ENEMY::airforce)
        ShowEffect(POOL::eff_explosion_of_airplane, at, 0.f);
    const float scale = BattleRules::DeathEffectScale(DATA->eEnemyGroup);
    ShowEffect(POOL::eff_organce_explosion, at, scale);
    // Aircraft die in the air and leave no mark on the ground.
    if (DATA->eEnemyGroup != GROUP_ENEMY::Airplane) ShowEffect(POOL::shadown_of_explosion, at, scale);
}

// ALIVE goes first, so listeners of the destroy event see an enemy that is no longer alive and
// already parked. Deactivating comes last, as OnDisable then marks the pooled copy idle, free to
// be taken again.
void TheEnemy::Die() {
    ALIVE = false;
    POS(EnenyPool::HIDE_POS);
    TheEventManager::PostEnemyEvent_OnEnemyDestroy(this);
    gameObject().SetActive(false);
}

void TheEnemy::Flash(float dt) {
    m_fHitFlash -= dt;
    if (m_fHitFlash <= 0.f && m_bodyLook) m_bodyLook->color = m_restBodyColour;
}

float TheEnemy::RoadAhead() const {
    const isRoad* road = m_Road.Get();
    if (!road) return 0.f;
    // `m_iIndexRoad` is the point being walked to, so the straight distance covers the current
    // stretch and LengthAfter the rest.
    return engine::Vector2::Distance(POS(), pNextPoision) + road->LengthAfter(m_iIndexRoad);
}

void TheEnemy::HitButllet(int32_t pDam) {
    const int32_t before = iCurrentHP;
    iCurrentHP -= pDam;
    if (iCurrentHP < 0) {
        iCurrentHP = 0;
        if (s_credit) {
            // Only the hit points it still had are credited: a hit of 50 on an enemy with 30 left
            // counts 30. After a hit that left exactly 0, the killing hit adds a kill but no
            // damage.
            s_credit->damage += before;
            ++s_credit->kills;
        }
        SetStatus(ENEMY_STATUS::be_kill);
        return;
    }
    if (s_credit && pDam > 0) s_credit->damage += pDam;
    if (m_bodyLook) {
        m_fHitFlash = kHitFlashSeconds;
        m_bodyLook->color = {m_restBodyColour.r, m_restBodyColour.g * 0.45f, m_restBodyColour.b * 0.45f,
                             m_restBodyColour.a};
    }
    const float ratio = iOriginalHP > 0 ? static_cast<float>(iCurrentHP) / static_cast<float>(iOriginalHP) : 0.f;
    m_vScaleBar.x = ratio;
    if (m_tranBarHeart) m_tranBarHeart->localScale({ratio, m_vScaleBar.y, 0.f});
}

void TheEnemy::HandleOnRocketExplosion(engine::Vector2 _explosionPos, int32_t _damage) {
    if (engine::Vector2::Distance(POS(), _explosionPos) < BattleRules::kRocketRadius) HitButllet(_damage);
}

void TheEnemy::HandleOnSupportHomeDefense(engine::Vector2 _pos) {
    if (engine::Vector2::Distance(POS(), _pos) < BattleRules::kHomeDefenseRadius)
        HitButllet(BattleRules::kHomeDefenseDamage);
}

void TheEnemy::HandleOnSupportFreeze(bool _active) {
    const float factor = _active ? BattleRules::kFreezeFactor : 1.f;
    // The end of a freeze restores the configured speed, not a soldier's own random factor.
    m_fSpeedMovable = _active ? DATA->fSpeedMove * BattleRules::kFreezeFactor : DATA->fSpeedMove;
    if (DATA->eEnemy == ENEMY_ID::Soldier) SetWalkSpeed(factor);
    // Slowed enemies turn icy blue, so the freeze shows on them whatever the ground.
    const engine::Color& b = m_builtBodyColour;
    m_restBodyColour = _active ? engine::Color{b.r * 0.45f, b.g * 0.75f, b.b, b.a} : b;
    // During a hit flash the tint stays, and Flash brings in the new resting colour when it ends.
    if (m_bodyLook && m_fHitFlash <= 0.f) m_bodyLook->color = m_restBodyColour;
}

void TheEnemy::SetWalkSpeed(float factor) {
    if (!m_tranRender) return;
    if (auto* walk = m_tranRender->gameObject().GetComponent<engine::SpriteAnimation>()) walk->speed = factor;
}
