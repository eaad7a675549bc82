// A small battle for the enemy side: enemy records and templates of every type, the record
// lookup, effect pools, the status machine, a popup manager, the registry with its three
// engine-sound objects, battle-bar texts, and a level template built from a short description. The registry is made
// before any level, as in the battle scene, so it handles departures first.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SpriteAnimation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/battle/BattleRules.h"
#include "game/battle/EnenyPool.h"
#include "game/battle/Main_Gameplay.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/TheHomeOfLevel.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/isRoad.h"
#include "game/foundation/ConfigLoader.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheCharacterManager.h"
#include "game/foundation/TheEventManager.h"
#include "support/PopupManager.h"
#include "game/scenes/GameBoot.h"

namespace enemy_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using TheEnumManager::ENEMY_ID;
using TheEnumManager::GROUP_ENEMY;
using TheEnumManager::KIND_OF_ENEMY;
using TheEnumManager::POOL;
using GAME_STATUS = TheGameStatus::GAME_STATUS;

// A road to build: the name becomes the object's name, by which Road() finds it, and each point
// becomes a child object, in list order.
struct RoadPlan {
    std::string name;
    std::vector<Vector2> points;
};

// What SpawnLevel turns into a level template. The defaults give two waves and a home of 2 by 2
// units at (10, 0); a test changes only what it is about.
struct LevelPlan {
    int32_t maxWave = 2;
    std::vector<ENEMY_ID> enemies;
    std::vector<RoadPlan> roads;
    Vector2 home{10.f, 0.f};
    Vector2 homeSize{2.f, 2.f};
    int32_t debugSkip = 0;
};

// The shipped record of `id`: the fixture's enemies take their group and kind from it, so they
// cannot drift from the game's.
inline const EnemyConfigData& ShippedEnemy(ENEMY_ID id) {
    // The content is loaded on the first call and kept for the rest of the run, so the returned
    // references stay valid across tests.
    static const GameContent shipped = LoadConfig(BULWARK_CONTENT_DIR);
    for (const EnemyConfigData& e : shipped.LIST_ENEMY)
        if (e.eEnemy == id) return e;
    // A missing record stops the test here, so no enemy is built with a default group or kind.
    throw std::runtime_error("no shipped record for " + std::string(TheEnumManager::Name(id)));
}

// Builds the objects the enemy code works with and keeps plain pointers to them. SetUp makes
// everything except the level; a test that needs roads, waves or a home calls SpawnLevel itself,
// while hits and targeting can do with Standing.
class EnemySideTest : public ::testing::Test {
protected:
    // Ten points make the bar easy to check: a hit of 4 leaves 6, a bar scale of 0.6.
    static constexpr int32_t kBaseHp = 10;

    void SetUp() override {
        // Run here and again in TearDown, so a test neither inherits global state from the one
        // before nor leaves its own behind.
        ResetGlobals(5);
        engine::Log::SetEcho(false);
        MakeCharacters();
        MakePools();
        MakeBattleBar();
        status = engine::CreateObject("Status")->AddComponent<TheGameStatus>();
        status->CURRENT_STATUS = GAME_STATUS::Playing;
        test_support::MakePopupManager(); // where the battle's end shows its popup
        MakeRegistry();
    }

    void TearDown() override {
        ResetGlobals();
        engine::Log::SetEcho(true);
    }

    // Every type: 10 hit points, 1 unit/s, 3 coins, 1 heart (aircraft 3); Car_1 carries 2 soldiers.
    void MakeCharacters() {
        characters = engine::CreateObject("Characters")->AddComponent<TheCharacterManager>();
        auto& list = characters->LIST_ENEMY;
        // The templates keep pointers to the list's elements. With the full size reserved,
        // push_back cannot move them, and the prefabs are set only in a second loop, once every
        // record is in its final place.
        list.reserve(TheEnumManager::Count<ENEMY_ID>);
        for (int32_t v = 0; v < TheEnumManager::Count<ENEMY_ID>; ++v) {
            EnemyConfigData d;
            // Records are added in enum order, so a record's index equals its identifier. Record()
            // relies on this.
            d.eEnemy = static_cast<ENEMY_ID>(v);
            d.eEnemyGroup = ShippedEnemy(d.eEnemy).eEnemyGroup;
            d.eKindOfEnemy = ShippedEnemy(d.eEnemy).eKindOfEnemy;
            d.iBaseHP = kBaseHp;
            d.fSpeedMove = 1.f;
            d.fSpeedRoationOfBody = 720.f;
            d.iDamage = BattleRules::IsAirforce(d.eEnemy) ? 3 : 1;
            d.iCoin = 3;
            d.iSoldierToBring = d.eEnemy == ENEMY_ID::Car_1 ? 2 : 0;
            list.push_back(d);
        }
        for (EnemyConfigData& d : list) d.objPrefab = EnemyTemplate(&d);
    }

    // Registers one template per type. The builder captures the pointer to the record and not a
    // copy, so a value a test changes through Record() reaches the enemies it makes afterwards.
    static const engine::Template* EnemyTemplate(const EnemyConfigData* data) {
        return engine::Templates::Register(
            std::string("T_test_enemy_") + TheEnumManager::Name(data->eEnemy), [data](GameObject& root) {
                root.name(TheEnumManager::Name(data->eEnemy));
                auto* enemy = root.AddComponent<TheEnemy>();
                enemy->DATA = data;
                GameObject* render = engine::CreateObject("Render", &root);
                // Only the soldier gets an animation; a test that reads a walk speed has to use
                // that type.
                if (data->eEnemy == ENEMY_ID::Soldier) render->AddComponent<engine::SpriteAnimation>();
                enemy->m_tranRender = &render->transform();
                enemy->m_tranBarHeart = &engine::CreateObject("Bar", &root)->transform();
                enemy->m_tranShadow = &engine::CreateObject("Shadow", &root)->transform();
                enemy->m_vShadow = {0.1f, -0.1f};
                // Only a type that carries soldiers gets the icon; for the others the builder
                // leaves the member unset.
                if (data->iSoldierToBring > 0) enemy->objIconContaintSoldier = engine::CreateObject("Icon", &root);
                auto* body = root.AddComponent<engine::CircleCollider2D>();
                body->dynamic = true;
                body->radius = 0.1f;
            });
    }

    void MakePools() {
        // One empty template serves every effect pool, because the tests look only at whether an
        // effect is shown, where it stands and how large it is.
        const engine::Template* fx = engine::Templates::Register("T_test_enemy_fx", [](GameObject&) {});
        const engine::Template* light =
            engine::Templates::Register("T_test_enemy_light", [](GameObject& root) { root.name("HomeLight"); });
        engine::BuildScope scope;
        pools = engine::CreateObject("Pools")->AddComponent<ObjectPolling>();
        // One pool for each POOL value, so looking up any effect kind finds its own pool.
        for (int32_t i = 0; i < TheEnumManager::Count<POOL>; ++i)
            pools->LIST_POOL.emplace_back(static_cast<POOL>(i), fx, 1);
        pools->m_objLight = light;
    }

    // The battle bar's texts on a controller that never starts (it would load a real level).
    void MakeBattleBar() {
        engine::BuildScope scope;
        GameObject* bar = engine::CreateObject("Gameplay");
        gameplay = bar->AddComponent<Main_Gameplay>();
        gameplay->enabled(false);
        gameplay->m_txtWave = engine::CreateObject("Wave", bar)->AddComponent<engine::Text>();
        gameplay->m_txtCurrentCoin = engine::CreateObject("Coin", bar)->AddComponent<engine::Text>();
        gameplay->m_txtCurrentHeart = engine::CreateObject("Heart", bar)->AddComponent<engine::Text>();
        engine::CreateObject("Land")->AddComponent<engine::SpriteRenderer>();
        engine::CreateObject("Sky");
    }

    void MakeRegistry() {
        engine::BuildScope scope;
        GameObject* root = engine::CreateObject("EnemyManager");
        registry = root->AddComponent<TheEnemyManager>();
        // The registry and the fixture share these objects: the registry switches them and the
        // tests read their active state.
        registry->objAudioOfTank = tankSound = engine::CreateObject("TankSound", root);
        registry->objAudioOfCar = carSound = engine::CreateObject("CarSound", root);
        registry->objAudioOfAirplane = airSound = engine::CreateObject("AirSound", root);
    }

    // Spawns the level and lets its roads register and its waves be composed.
    ThePrefabLevel* SpawnLevel(const LevelPlan& plan) {
        // The builder holds its own copy of the plan, so the registered template does not depend
        // on the caller's object staying alive.
        const engine::Template* t = engine::Templates::Register("T_test_level", [plan](GameObject& root) {
            root.name("Level");
            auto* lvl = root.AddComponent<ThePrefabLevel>();
            lvl->MAX_WAVE = plan.maxWave;
            lvl->iDEBUG_PLAY_LEVEL = plan.debugSkip;
            for (ENEMY_ID id : plan.enemies) lvl->Enables(id) = true;
            for (const RoadPlan& r : plan.roads) {
                GameObject* road = engine::CreateObject(r.name, &root);
                road->AddComponent<isRoad>();
                for (Vector2 p : r.points) engine::CreateObject("P", road)->transform().position({p, 0.f});
            }
            // The home is a tagged trigger area. Its centre and size come from the plan, so a test
            // can put it on a road or away from one.
            GameObject* home = engine::CreateObject("Home", &root);
            home->tag("isHome");
            home->transform().position({plan.home, 0.f});
            auto* area = home->AddComponent<engine::BoxCollider2D>();
            area->isTrigger(true);
            area->size = plan.homeSize;
            home->AddComponent<TheHomeOfLevel>();
        });
        engine::Instantiate(*t);
        level = ThePrefabLevel::Instance;
        // The roads are on the level's list only after these frames, so Road() is of use only once
        // SpawnLevel has returned.
        Advance(0.4f);
        return level;
    }

    // A straight ground road from the origin along x, and the air road above it.
    static LevelPlan OneRoadLevel(std::vector<ENEMY_ID> enemies, int32_t maxWave = 2) {
        LevelPlan plan;
        plan.maxWave = maxWave;
        plan.enemies = std::move(enemies);
        // At 1 unit per second the ground road takes about 3 s and the air road about 20 s. The
        // ground road ends at x = 3, well short of the default home at x = 10.
        plan.roads = {{"Road_1", {{0.f, 0.f}, {1.f, 0.f}, {2.f, 0.f}, {3.f, 0.f}}},
                      {"Road_Air", {{0.f, 5.f}, {10.f, 5.f}, {20.f, 5.f}}}};
        return plan;
    }

    // Needs a spawned level, whose list it searches. An unknown name gives null.
    isRoad* Road(const std::string& name) const {
        for (isRoad* r : level->LIST_ROAD_IN_LELVE)
            if (r->gameObject().name() == name) return r;
        return nullptr;
    }

    // Returns the live record, so a test can change a value before it makes the enemy.
    EnemyConfigData& Record(ENEMY_ID id) { return characters->LIST_ENEMY[static_cast<size_t>(id)]; }

    // A pooled enemy of `id` put on `road`, as a spawn group does.
    TheEnemy* Spawn(ENEMY_ID id, isRoad* road) {
        // Takes the object from the registry's pool and activates it before Init, which puts the
        // enemy at the start of the road.
        GameObject* obj = registry->ENEMY_POOL.GetUnitPool(id)->GetEnemy();
        obj->SetActive(true);
        auto* enemy = obj->GetComponent<TheEnemy>();
        enemy->Init(road);
        return enemy;
    }

    // A lone enemy outside any level, standing at `at` (no road needed for hits and targets).
    TheEnemy* Standing(ENEMY_ID id, Vector2 at) {
        // Init is skipped here, so the steps a target needs are done by hand: position, both hit
        // point values and the alive flag come first, then the born event, through which the
        // registry takes the enemy in.
        GameObject* obj = engine::Instantiate(*Record(id).objPrefab);
        auto* enemy = obj->GetComponent<TheEnemy>();
        enemy->POS(at);
        enemy->iOriginalHP = enemy->iCurrentHP = kBaseHp;
        enemy->ALIVE = true;
        TheEventManager::PostEnemyEvent_OnEnemyBorned(enemy);
        return enemy;
    }

    std::vector<GameObject*> Shown(POOL pool) const {
        std::vector<GameObject*> out;
        // The pool holds references that can outlive their objects, so a null Get is skipped. The
        // pointers handed out are borrowed.
        for (auto& ref : *pools->GetPool(pool).LIST_OBJ)
            if (GameObject* o = ref.Get(); o && o->activeSelf()) out.push_back(o);
        return out;
    }

    static void Advance(float seconds) { engine::Runtime::Current().Advance(seconds); }

    // Plain pointers that own nothing. GoogleTest makes a new fixture object for each test, so
    // level is null again until SpawnLevel runs.
    TheCharacterManager* characters = nullptr;
    ObjectPolling* pools = nullptr;
    Main_Gameplay* gameplay = nullptr;
    TheGameStatus* status = nullptr;
    TheEnemyManager* registry = nullptr;
    GameObject* tankSound = nullptr;
    GameObject* carSound = nullptr;
    GameObject* airSound = nullptr;
    ThePrefabLevel* level = nullptr;
};

} // namespace enemy_test
