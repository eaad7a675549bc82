/*
 * Runs a defender from building to sale: two repeating timers search for a target and fire at it,
 * while Update turns the rotating part toward it each frame. CURRENT_ENEMY is the state they
 * share: UpdateTarget fills it, Shot and the destroyed-enemy handler clear it. Awake must run
 * first, since it sets the transform that POS reads, and Start loads the stats before anything
 * uses range or reload time. Upgrade reloads those stats and restarts the firing timer.
 */
#include "game/battle/ThePlayer.h"

#include "game/battle/SpotNames.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/audio_effects/TheSoundManager.h"
#include "game/battle/DefenderRules.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/TheEventManager.h"
#include "game/foundation/Require.h"

namespace {

using TheEnumManager::LEVEL;
using TheEnumManager::POOL;

void SetBadge(engine::SpriteRenderer* badge, LEVEL level) {
    if (!badge) return;
    ObjectPolling* pools = ObjectPolling::Instance;
    if (!pools) return;
    const std::string& path = pools->GetLevelSprite(level);
    // An empty path means there is no picture for this level, and the badge keeps the one it has.
    if (!path.empty()) badge->sprite = engine::Resources::LoadSprite(path);
}

} // namespace

engine::GameObject* ThePlayer::ShowEffect(TheEnumManager::POOL pool, engine::Vector3 position, float uniformScale) {
    ObjectPolling* pools = ObjectPolling::Instance;
    if (!pools) return nullptr;
    engine::GameObject* effect = pools->GetPool(pool).GetObj();
    if (!effect) return nullptr;
    effect->transform().position(position);
    // Zero counts as a real scale; only a negative value leaves the object's own scale untouched.
    if (uniformScale >= 0.f) effect->transform().localScale(engine::Vector3::one() * uniformScale);
    effect->SetActive(true);
    return effect;
}

// The weak reference, the raw pointer and the watched enemy must change together, so targets are
// set only through here. If the watch lagged behind, the handler would miss the departure of the
// new target.
void TargetOfDefender::reset(TheEnemy* enemy) {
    m_enemy.reset(enemy);
    m_raw = enemy;
    if (m_watch) m_watch->Watch(enemy);
}

// thisTran is null until Awake, and the far-off fallback then keeps range and click tests from
// matching.
engine::Vector3 ThePlayer::POS() const {
    return thisTran ? thisTran->position() : engine::Vector3{1000.f, 1000.f, 0.f};
}

bool ThePlayer::IsPlaying() const { return BattleIsPlaying(); }

void ThePlayer::Awake() {
    thisTran = &transform();
    engine::Vector3 p = thisTran->position();
    thisTran->position({p.x, p.y, 1.f});
}

void ThePlayer::OnEnable() {
    m_connections = {
        TheEventManager::OnSupportActived_LevelUp.Connect(this, &ThePlayer::HandleOnSupportLevelUp),
        // Through the virtual, so a variant's override is the one called. The
        // handler acts only on the target, so it watches the target.
        TheEventManager::OnEnemyDestroy.ConnectWatching(this, &ThePlayer::HandleOnEnemyDestroy, CURRENT_ENEMY.m_raw),
        TheEventManager::OnClickBG.Connect(this, &ThePlayer::HandleOnClickBG)};
    // Index 1 is the OnEnemyDestroy connection in the list above. Reordering the list without
    // changing this index would make target changes steer the wrong connection.
    CURRENT_ENEMY.m_watch = &m_connections[1];
}

void ThePlayer::OnDisable() {
    for (Connection& c : m_connections) c.Disconnect();
}

void ThePlayer::Start() {
    if (thisRotationTran)
        thisRotationTran->rotation(engine::Quaternion::AngleZ(static_cast<float>(engine::Random::Range(0, 360))));
    // Comes before the range circle, which is scaled by fRange, and before the firing timer, whose
    // period is fReloadTime; both would otherwise use the initial 0.
    RefreshStats();
    ShowRangeCircle();
    SetBadge(m_sLevel, eLevel);
    ShowEffect(POOL::eff_smock_of_build_soldier, POS());
    PlaySfx(TheSoundManager::SOUND::using_player);
    InvokeRepeating(&ThePlayer::UpdateTarget, DefenderRules::kFirstTargetSearch, DefenderRules::kTargetSearchPeriod);
    InvokeRepeating(&ThePlayer::Shot, DefenderRules::kFirstShotDelay, fReloadTime);
}

// Only the damage depends on the level; range and reload time are the same at each level. Without
// DATA the current values stay.
void ThePlayer::RefreshStats() {
    if (!DATA) return;
    iDamage = DATA->GetDamage(eLevel);
    fRange = DATA->fRange();
    fReloadTime = DATA->fReload();
}

// The range is passed as the effect's scale, so a range of 2.5 shows the circle at scale 2.5.
void ThePlayer::ShowRangeCircle() { ShowEffect(POOL::circle_distance_of_player, POS(), fRange); }

void ThePlayer::UpdateTarget() {
    // Quiet: defenders tested without the enemy registry have nothing to aim at.
    if (!TheEnemyManager::Instance || !DATA) return;
    // Nearest: a held target is kept until a shot finds it out of range or it leaves the field.
    // Another mode looks again at every update, so a better enemy coming into range takes over.
    if (eTargeting == BattleRules::TARGETING::nearest && CURRENT_ENEMY) return;
    // A null result is stored as well, which drops the old target when nothing suitable is in
    // range.
    CURRENT_ENEMY.reset(
        TheEnemyManager::Instance->GetEnemyTarget(DATA->eDefenderCanKill, POS().xy(), fRange, eTargeting));
}

bool ThePlayer::CheckEnemyInsideRange(TheEnemy* enemy) const {
    if (!enemy) return false;
    // The edge counts as inside: with a range of 3, an enemy at exactly 3 can still be hit.
    return engine::Vector2::Distance(enemy->POS(), POS().xy()) <= fRange;
}

void ThePlayer::Shot() {
    if (!IsPlaying()) return;
    TheEnemy* enemy = CURRENT_ENEMY.Get();
    // Covers a missing target too, since the check is false for null. Clearing the target lets the
    // next UpdateTarget pick a new one even in nearest mode, which otherwise holds on to it; this
    // shot is lost and the timer goes on.
    if (!CheckEnemyInsideRange(enemy)) {
        CURRENT_ENEMY.reset();
        return;
    }
    // Without DATA the shot borrows the sound and impact of soldier_normal.
    DefenderRules::ShotStyle style =
        DefenderRules::BaseShotStyle(DATA ? DATA->eDefender : TheEnumManager::DEFENDER::soldier_normal);
    PlaySfx(style.sound);
    // Position and impact effect are taken before the hit, while the enemy is still known to be on
    // the field.
    engine::Vector2 at = enemy->POS();
    objEffExplosionOfBullet = ShowEffect(style.impact, {at.x, at.y, 0.f});
    if (m_objBeamBullet) m_objBeamBullet->SetActive(true);
    // Lives until the end of the function, so it is in force during the HitButllet call and ties
    // that hit to this defender's tally.
    TheEnemy::CreditHits credit(&m_tally);
    enemy->HitButllet(iDamage);
}

void ThePlayer::Update() {
    if (!IsPlaying()) return;
    if (TheEnemy* enemy = CURRENT_ENEMY.Get()) Rotation(engine::Vector3(enemy->POS(), 0.f));
}

void ThePlayer::Rotation(engine::Vector3 target) {
    if (!thisRotationTran) return;
    // Points from the target to the rotating part, not toward the target; DefenderGoalAngle is
    // given it in that sense, so swapping the operands would turn the defender around.
    moveDirection = thisRotationTran->position() - target;
    // With the target exactly on the pivot there is no direction to derive an angle from, so the
    // current rotation is kept.
    if (DefenderRules::IsZeroVector(moveDirection)) return;
    angle = DefenderRules::DefenderGoalAngle(moveDirection);
    m_quaGoalDirection = engine::Quaternion::AngleZ(angle);
    thisRotationTran->rotation(DefenderRules::DefenderRotationStep(thisRotationTran->rotation(), m_quaGoalDirection));
}

void ThePlayer::HandleOnEnemyDestroy(TheEnemy* enemy) {
    // The comparison still matters for a direct call or an override: another enemy's departure
    // must not cost this defender its target.
    if (CURRENT_ENEMY.Is(enemy)) CURRENT_ENEMY.reset();
}

void ThePlayer::HandleOnClickBG(engine::Vector2 pos) {
    // A click at exactly 0.5 units is already too far.
    if (engine::Vector2::Distance(pos, POS().xy()) >= 0.5f) return;
    if (Main_Gameplay* gameplay = Require(Main_Gameplay::Instance, "Main_Gameplay")) gameplay->ClickedPlayer(this);
}

void ThePlayer::HandleOnSupportLevelUp(bool actived) {
    if (actived && eLevel != LEVEL::level_7) Upgrade();
}

void ThePlayer::Upgrade() {
    if (eLevel == LEVEL::level_7) return;
    // Raised first, because the badge and the damage below are both looked up by eLevel. The guard
    // above makes level_7 the top, so the increment cannot run past it.
    eLevel = static_cast<LEVEL>(static_cast<int32_t>(eLevel) + 1);
    SetBadge(m_sLevel, eLevel);
    ShowEffect(POOL::eff_level_up, POS());
    RefreshStats();
    ShowRangeCircle();
    // Restarting the timer lets an upgraded defender fire soon after.
    CancelInvoke(&ThePlayer::Shot);
    // Starts after RefreshStats so the timer gets the current reload time. The old timer has to be
    // cancelled first, or both would fire.
    InvokeRepeating(&ThePlayer::Shot, DefenderRules::kShotAfterUpgradeDelay, fReloadTime);
}

void ThePlayer::Sell() {
    ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel");
    // The price depends on the current level, so upgrades count toward it. Without a level or DATA
    // no coins are paid, but the defender is still removed.
    if (level && DATA) level->COIN(level->COIN() + DATA->GetSellPrice(eLevel));
    ObjectPolling* pools = Require(ObjectPolling::Instance, "ObjectPolling");
    if (pools && pools->m_objPlayerPos)
        if (engine::GameObject* spot =
                engine::Instantiate(*pools->m_objPlayerPos, POS(), engine::Quaternion::identity()))
            spot->name(SpotNames::SpotOfDefender(gameObject().name(), spot->name()));
    ShowEffect(POOL::eff_smock_of_build_soldier, POS());
    PlaySfx(TheSoundManager::SOUND::properties_sell);
    // Comes last, as the steps above still read this object's position and name.
    engine::Destroy(&gameObject());
}
