/*
 * Builds the battle's objects in code: a template name is registered with a function that fills an
 * empty root object with child sprites, colliders and behaviour components, then wires the
 * components' pointers to those children. Enemies and defenders also take a pointer to their
 * record in the loaded content, looked up when the builder runs and not at registration, so the
 * content has to be loaded before the first one is built. Sorting orders are shared across the
 * builders: ground marks lie lowest, then bases, ground enemies, turrets, aircraft, health bars
 * and effects.
 */
#include "game/scenes/Templates.h"

#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SpriteAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/audio_effects/ExplosionShadow.h"
#include "game/audio_effects/ModuleAboutTranform.h"
#include "game/audio_effects/TheTimeLife.h"
#include "game/audio_effects/TimeLife.h"
#include "game/battle/RocketLaucher.h"
#include "game/battle/SoldierLazer.h"
#include "game/battle/DefenderRules.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/ThePlayerPos.h"
#include "game/battle/TheRocket.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/scenes/GameContentStore.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using TheEnumManager::DEFENDER;
using TheEnumManager::ENEMY_ID;
using TheEnumManager::POOL;

namespace scenes {
namespace {

engine::SpriteRenderer* AddSprite(GameObject& go, const std::string& sprite, int32_t order, Vector2 size = {}) {
    auto* r = go.AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Resources::LoadSprite(sprite);
    r->sortingOrder = order;
    r->size = size;
    return r;
}

GameObject* Child(GameObject& parent, const char* name, Vector3 local = {}) {
    GameObject* go = engine::CreateObject(name, &parent);
    go->transform().localPosition(local);
    return go;
}

// Records are looked up in the loaded content, which lives for the whole run.
const EnemyConfigData* EnemyRecord(ENEMY_ID id) {
    // The pointer returned leads into the content's own list, so that list must not be resized or
    // replaced while an object built from it is alive. If two records share an id, the first wins.
    for (const auto& e : Content().LIST_ENEMY)
        if (e.eEnemy == id) return &e;
    return nullptr;
}
const DefenderData* DefenderRecord(DEFENDER kind) {
    for (const auto& d : Content().LIST_DEFENDER)
        if (d.eDefender == kind) return &d;
    return nullptr;
}

// How large an enemy's picture is drawn, and the width of its health bar (which is also the
// size its collider was tuned for). A foot soldier's figure stands taller than its bar is wide.
struct EnemyLook {
    float picture, bar;
};
EnemyLook EnemyLookOf(TheEnumManager::GROUP_ENEMY group) {
    switch (group) {
    case TheEnumManager::GROUP_ENEMY::Soldier:
        return {0.72f, 0.45f};
    case TheEnumManager::GROUP_ENEMY::Car:
        return {0.82f, 0.7f};
    case TheEnumManager::GROUP_ENEMY::Tank:
        return {0.95f, 0.85f};
    case TheEnumManager::GROUP_ENEMY::Airplane:
        return {1.1f, 1.f};
    }
    // Reached just for a group value outside the four cases above.
    return {0.8f, 0.7f};
}

void BuildEnemy(GameObject& root, ENEMY_ID id) {
    const EnemyConfigData* data = EnemyRecord(id);
    const std::string name = TheEnumManager::Name(id);
    // An enemy without a record is still built: it takes the car's sizes, counts as a ground unit
    // and gets a null DATA.
    const EnemyLook look = EnemyLookOf(data ? data->eEnemyGroup : TheEnumManager::GROUP_ENEMY::Car);
    const float size = look.picture, bar = look.bar;
    const bool air = data && data->eKindOfEnemy == TheEnumManager::KIND_OF_ENEMY::airforce;

    GameObject* shadow = Child(root, "Shadow");
    AddSprite(*shadow, "Enemies/Shadow", 1, {size, size * 0.6f})->color = {0.f, 0.f, 0.f, 0.35f};
    GameObject* render = Child(root, "Render");
    // Order 6 puts aircraft over turrets (4) and muzzle flashes (5), while 3 puts ground enemies
    // over defender bases (2) but under the turrets.
    AddSprite(*render, "Enemies/" + name, air ? 6 : 3, {size, size});
    if (id == ENEMY_ID::Soldier) {
        auto* walk = render->AddComponent<engine::SpriteAnimation>();
        for (int i = 1; i <= 4; ++i)
            walk->frames.push_back(engine::Resources::LoadSprite("Enemies/Soldier_Walk_" + std::to_string(i)));
        walk->fps = 8.f;
    }
    // The bar hangs from the root and not from Render, so turning or scaling the picture leaves it
    // alone. For a car its origin is at x = -0.7 * 0.5 = -0.35 and y = 0.82 * 0.55 = 0.451.
    GameObject* barBack = Child(root, "BarBack", {-bar * 0.5f, size * 0.55f, 0.f});
    AddSprite(*barBack, "UI/BarBack", 7, {bar, 0.08f});
    // The fill is a child at the back's origin, so both start from the same point and scaling the
    // fill leaves the back at full width.
    GameObject* fill = Child(*barBack, "BarHeart");
    AddSprite(*fill, "UI/BarFill", 8, {bar, 0.08f});
    GameObject* icon = nullptr;
    // The carrier icon exists just for enemies whose record brings soldiers; for the others the
    // component's icon pointer stays null.
    if (data && data->iSoldierToBring > 0) {
        icon = Child(root, "IconContaintSoldier", {bar * 0.45f, bar * 0.45f, 0.f});
        AddSprite(*icon, "UI/IconCarrier", 9, {0.25f, 0.25f});
    }
    auto* collider = root.AddComponent<engine::CircleCollider2D>();
    // Sized from the bar and not the picture, so changing how large an enemy is drawn leaves its
    // hit area as it was: a tank's radius is 0.85 * 0.4 = 0.34.
    collider->radius = bar * 0.4f;
    collider->dynamic = true;

    auto* enemy = root.AddComponent<TheEnemy>();
    enemy->DATA = data;
    enemy->m_tranRender = &render->transform();
    enemy->m_tranShadow = &shadow->transform();
    // An aircraft's shadow falls well away from it, which reads as height; a ground unit's sits
    // almost under the picture.
    enemy->m_vShadow = air ? Vector2{0.35f, -0.45f} : Vector2{0.06f, -0.08f};
    enemy->m_tranBarHeart = &fill->transform();
    enemy->objIconContaintSoldier = icon;
}

// Builds what the three defender types have in common and fills the base-class fields of `p`. The
// caller adds its own component to the root first and passes it in, so this code need not know
// which type it is.
void BuildDefenderParts(GameObject& root, ThePlayer& p, DEFENDER kind) {
    const std::string name = TheEnumManager::Name(kind);
    GameObject* base = Child(root, "Base");
    AddSprite(*base, "Defenders/Base_" + name, 2, {0.9f, 0.9f});
    GameObject* turret = Child(root, "Rotate");
    AddSprite(*turret, "Defenders/" + name, 4, {0.8f, 0.8f});
    // The beam hangs from the turret, so it turns with the aim. At 0.45 up it lies just beyond the
    // edge of the 0.8 picture, whose half height is 0.4.
    GameObject* beam = Child(*turret, "Beam", {0.f, 0.45f, 0.f});
    auto* flash = beam->AddComponent<TheTimeLife>();
    flash->m_eType = TheTimeLife::TYPE::Actice;
    flash->m_fTimeLife = 0.08f;
    AddSprite(*beam, "Defenders/MuzzleFlash", 5, {0.3f, 0.3f});
    // Starts hidden, so a newly built defender shows no flash before it fires.
    beam->SetActive(false);
    // The level's pips ring the base, over the turret, so they show whichever way it turns.
    GameObject* badge = Child(root, "Badge");
    p.m_sLevel = AddSprite(*badge, "Defenders/Level_1", 6, {0.9f, 0.9f});
    // Null when the content has no record for this kind.
    p.DATA = DefenderRecord(kind);
    p.thisRotationTran = &turret->transform();
    p.m_objBeamBullet = beam;
}

// Chooses the component by kind: the laser and the rocket launcher have their own types and extra
// children, and the remaining kinds share the plain one. BuildDefenderParts has to run before the
// laser's extras, because they hang from the beam it creates.
void BuildDefender(GameObject& root, DEFENDER kind) {
    if (kind == DEFENDER::soldier_lazer) {
        auto* laser = root.AddComponent<SoldierLazer>();
        BuildDefenderParts(root, *laser, kind);
        // The beam stays on between ticks while a target is held: no life timer on it.
        laser->m_objBeamBullet->GetComponent<TheTimeLife>()->enabled(false);
        // The ray is stretched along its x axis from the muzzle: its picture sits half a length
        // ahead of it, so it starts at the muzzle at any stretch.
        GameObject* ray = Child(*laser->m_objBeamBullet, "Laser");
        // In the ray's own space the picture is 1.667 long and centred at 0.833, so it runs from 0
        // to 1.667. Stretching the parent by 1.2 on x moves the far end to 2 and leaves the near
        // end at 0.
        constexpr float kRayLength = 1.f / 0.6f;
        AddSprite(*Child(*ray, "Ray", {kRayLength * 0.5f, 0.f, 0.f}), "Defenders/LaserBeam", 5, {kRayLength, 0.12f});
        laser->thisTranLazer = &ray->transform();
    } else if (kind == DEFENDER::rocket) {
        auto* launcher = root.AddComponent<RocketLaucher>();
        BuildDefenderParts(root, *launcher, kind);
        // The rocket hangs from the root, not the turret, so turning the turret does not swing it.
        // Launcher and rocket point at each other, and one rocket object serves the launcher for
        // its whole life.
        GameObject* rocketObj = Child(root, "Rocket");
        AddSprite(*rocketObj, "Defenders/Rocket", 7, {0.25f, 0.4f});
        auto* rocket = rocketObj->AddComponent<TheRocket>();
        rocket->m_fSpeed = DefenderRules::kRocketSpeed;
        rocket->thisOwerPlayer = launcher;
        launcher->thisRocket = rocket;
        rocketObj->SetActive(false);
    } else {
        auto* p = root.AddComponent<ThePlayer>();
        BuildDefenderParts(root, *p, kind);
    }
}

// Effects switch themselves off when done, which returns them to their pool.
void BuildEffect(GameObject& root, POOL pool) {
    const std::string name = TheEnumManager::Name(pool);
    float size = 0.6f, life = 0.4f;
    switch (pool) {
    case POOL::circle_distance_of_player:
        // At 2 by 2 the half width is 1, so the scale set on the object equals the circle's half
        // width in units.
        AddSprite(root, "Effects/RangeCircle", 0, {2.f, 2.f});
        return; // range circles stay until hidden
    case POOL::shadown_of_explosion: {
        AddSprite(root, "Effects/Scorch", 1, {1.f, 1.f});
        // The scorch mark has its own timing component, so it returns before the common TimeLife
        // is added.
        root.AddComponent<ExplosionShadow>()->m_fTime = 3.f;
        return;
    }
    case POOL::eff_big_explosion:
        size = 1.5f;
        life = 0.8f;
        break;
    case POOL::eff_organce_explosion:
        size = 1.1f;
        life = 0.6f;
        break;
    case POOL::eff_explosion_of_airplane:
        size = 1.3f;
        life = 0.7f;
        break;
    case POOL::eff_level_up:
        size = 1.0f;
        life = 0.7f;
        break;
    case POOL::eff_smock_of_build_soldier:
        size = 1.1f;
        life = 0.6f;
        break;
    case POOL::eff_exploision_soldier_rocket:
        size = 0.9f;
        life = 0.5f;
        break;
    case POOL::eff_exploision_soldier_cannon:
        size = 0.6f;
        life = 0.35f;
        break;
    // Pools not named above, such as small hits, share this small and brief look.
    default:
        size = 0.35f;
        life = 0.25f;
        break;
    }
    AddSprite(root, "Effects/" + name, 9, {size, size});
    auto* t = root.AddComponent<TimeLife>();
    t->eActive = TimeLife::ACTIVE::ACTIVE;
    t->fTimelife = life;
}

} // namespace

// These three functions are the one place where the names are put together, for registering as
// well as for lookup. The prefixes keep an enemy, a defender and an effect with the same enum name
// apart in the registry.
std::string EnemyTemplateName(ENEMY_ID id) { return std::string("Enemy_") + TheEnumManager::Name(id); }
std::string DefenderTemplateName(DEFENDER kind) { return std::string("Defender_") + TheEnumManager::Name(kind); }
std::string PoolTemplateName(POOL pool) { return std::string("Effect_") + TheEnumManager::Name(pool); }

void RegisterBattleTemplates() {
    // Counting from 0 to Count and casting relies on the enum's values being contiguous from zero;
    // a gap would register a value that has no name or record.
    for (int32_t i = 0; i < TheEnumManager::Count<ENEMY_ID>; ++i) {
        auto id = static_cast<ENEMY_ID>(i);
        // The id is captured by value because the builder can run long after this loop variable is
        // gone.
        engine::Templates::Register(EnemyTemplateName(id), [id](GameObject& root) { BuildEnemy(root, id); });
    }
    for (int32_t i = 0; i < TheEnumManager::Count<DEFENDER>; ++i) {
        auto kind = static_cast<DEFENDER>(i);
        engine::Templates::Register(DefenderTemplateName(kind),
                                    [kind](GameObject& root) { BuildDefender(root, kind); });
    }
    for (int32_t i = 0; i < TheEnumManager::Count<POOL>; ++i) {
        auto pool = static_cast<POOL>(i);
        engine::Templates::Register(PoolTemplateName(pool), [pool](GameObject& root) { BuildEffect(root, pool); });
    }
    engine::Templates::Register(kPlayerPosTemplate, [](GameObject& root) {
        AddSprite(root, "Level/PlayerPos", 1, {0.9f, 0.9f});
        root.AddComponent<ThePlayerPos>();
    });
    engine::Templates::Register(kHomeLightTemplate, [](GameObject& root) {
        // Order 0 keeps the half-transparent glow beneath the build spots (1) and the units.
        AddSprite(root, "Level/HomeLight", 0, {2.4f, 2.4f})->color = {1.f, 0.95f, 0.7f, 0.5f};
        auto* spin = root.AddComponent<ModuleAboutTranform>();
        spin->m_eTyleTranform = ModuleAboutTranform::TYLE_TRANFORM::Rotation;
        spin->m_fSetSpeed = 0.3f;
    });
}

} // namespace scenes
