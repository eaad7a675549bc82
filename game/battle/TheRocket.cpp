/*
 * Flies a rocket to an aim point and blasts there. Each Playing frame refreshes the point from a
 * living target, moves, checks for arrival and then turns. Once the target is dead or gone the
 * last point stays, so the rocket still finishes its flight.
 */
#include "game/battle/TheRocket.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/DefenderRules.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePlayer.h"
#include "game/foundation/TheEventManager.h"

void TheRocket::Awake() {
    thisTran = &transform();
    thisObj = &gameObject();
}

// Activation clears the target that the launcher has just set, so a rocket launched from rest
// flies to the launch-time point instead of following the enemy.
void TheRocket::OnEnable() { thisEnemyTarget.reset(); }
void TheRocket::OnDisable() { thisEnemyTarget.reset(); }

void TheRocket::SetupTarget(TheEnemy* target) {
    thisEnemyTarget.reset(target);
    // A null target drops the followed enemy but leaves the previous aim point in place.
    if (!target) return;
    engine::Vector2 p = target->POS();
    vTargetPos = {p.x, p.y, 0.f};
}

void TheRocket::Update() {
    if (!BattleIsPlaying()) return;
    if (TheEnemy* target = thisEnemyTarget.Get(); target && target->ALIVE) {
        engine::Vector2 p = target->POS();
        vTargetPos = {p.x, p.y, 0.f};
    }
    Move();
    Turn();
}

void TheRocket::Move() {
    float step = engine::Time::deltaTime() * m_fSpeed;
    engine::Vector3 next = DefenderRules::RocketMoveStep(thisTran->position(), vTargetPos, step);
    thisTran->position(next);
    // The limit applies to the squared distance, so arrival means closer than 0.00001 units.
    if ((next - vTargetPos).sqrMagnitude() < 1e-10f) Explode();
}

void TheRocket::Explode() {
    PlaySfx(TheSoundManager::SOUND::bullet_canon_explosion);
    engine::Vector3 at = thisTran->position();
    {
        // Whatever the blast hits counts for the launcher.
        TheEnemy::CreditHits credit(thisOwerPlayer ? &thisOwerPlayer->m_tally : nullptr);
        // Must be posted while credit is in scope. A rocket without a launcher still posts its
        // explosion, with damage 0.
        TheEventManager::PostRocketEvent_OnRocketExplosion(at.xy(), thisOwerPlayer ? thisOwerPlayer->iDamage : 0);
    }
    m_objExplosion = ThePlayer::ShowEffect(TheEnumManager::POOL::eff_exploision_soldier_rocket, at);
    // Deactivation runs OnDisable, which drops the target, so this comes after everything the
    // blast needs.
    thisObj->SetActive(false);
}

void TheRocket::Turn() {
    // Points from the aim point back to the rocket, against the direction of flight.
    m_vMoveDirection = thisTran->position() - vTargetPos;
    // A zero vector has no angle, so the previous goal rotation is kept and the turn below
    // continues toward it.
    if (!DefenderRules::IsZeroVector(m_vMoveDirection)) {
        pAngle = DefenderRules::RocketGoalAngle(m_vMoveDirection);
        m_quaGoalDirection = engine::Quaternion::AngleZ(pAngle);
    }
    thisTran->rotation(
        DefenderRules::RocketTurnStep(thisTran->rotation(), m_quaGoalDirection, engine::Time::deltaTime()));
}
