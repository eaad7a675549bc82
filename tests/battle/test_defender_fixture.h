// A small battle for defender tests: a Playing status, the enemy registry, effect pools with a
// one-object effect template, a build-spot template and level badges. Enemies stand still
// unless they are given a road.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/audio_effects/ObjectPolling.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/isRoad.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/TheEventManager.h"
#include "game/scenes/GameBoot.h"

namespace defender_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using TheEnumManager::DEFENDER;
using TheEnumManager::LEVEL;
using GAME_STATUS = TheGameStatus::GAME_STATUS;

// Medium range (2.2 units), medium reload (1 s), damage 10 x level number.
inline DefenderData MakeDefenderData(DEFENDER kind) {
    DefenderData d;
    d.eDefender = kind;
    d.eDefenderCanKill = TheEnumManager::DEFENDER_CAN_KILL::all;
    d.eRange = TheEnumManager::RANGE::medium;
    d.eReload = TheEnumManager::RELOAD::medium;
    d.LIST_DAMAGE = {10, 20, 30, 40, 50, 60, 70};
    d.POWER = {2, 4, 6, 8, 10, 12, 14};
    return d;
}

class DefenderTest : public ::testing::Test {
protected:
    static constexpr float kRange = 2.2f;

    void SetUp() override {
        ResetGlobals(11);
        for (int i = 1; i <= 7; ++i) {
            engine::Sprite s;
            s.width = s.height = 8;
            engine::Resources::RegisterSprite("Test/Badge_" + std::to_string(i), s);
        }
        infantry.eKindOfEnemy = TheEnumManager::KIND_OF_ENEMY::infantry;
        infantry.eEnemy = TheEnumManager::ENEMY_ID::Car_1;
        infantry.eEnemyGroup = TheEnumManager::GROUP_ENEMY::Car;
        infantry.fSpeedMove = 1.f;
        infantry.iBaseHP = 1000;

        status = engine::CreateObject("Status")->AddComponent<TheGameStatus>();
        status->CURRENT_STATUS = GAME_STATUS::Playing;
        registry = engine::CreateObject("Registry")->AddComponent<TheEnemyManager>();
        MakePools();
    }

    void TearDown() override { ResetGlobals(); }

    void MakePools() {
        const engine::Template* fx = engine::Templates::Register("T_test_fx", [](GameObject&) {});
        const engine::Template* spot =
            engine::Templates::Register("T_test_spot", [](GameObject& root) { root.name("BuildSpot"); });
        engine::BuildScope scope;
        pools = engine::CreateObject("Pools")->AddComponent<ObjectPolling>();
        for (int32_t i = 0; i < TheEnumManager::Count<TheEnumManager::POOL>; ++i)
            pools->LIST_POOL.emplace_back(static_cast<TheEnumManager::POOL>(i), fx, 1);
        pools->m_objPlayerPos = spot;
        for (int i = 1; i <= 7; ++i) pools->LIST_LEVEL_SPRITE.push_back("Test/Badge_" + std::to_string(i));
    }

    // The active objects of a pool.
    std::vector<GameObject*> Shown(TheEnumManager::POOL pool) const {
        std::vector<GameObject*> out;
        for (auto& ref : *pools->GetPool(pool).LIST_OBJ)
            if (GameObject* o = ref.Get(); o && o->activeSelf()) out.push_back(o);
        return out;
    }

    // A registered enemy standing at `pos` (it has no road, so it is not marked alive).
    TheEnemy* SpawnEnemy(Vector2 pos, int32_t hp = 1000) {
        TheEnemy* e = nullptr;
        {
            engine::BuildScope scope;
            e = engine::CreateObject("Enemy")->AddComponent<TheEnemy>();
            e->DATA = &infantry;
        }
        e->POS(pos);
        e->iOriginalHP = e->iCurrentHP = hp;
        TheEventManager::PostEnemyEvent_OnEnemyBorned(e);
        return e;
    }

    // A road through `points`, ready for TheEnemy::Init.
    isRoad* MakeRoad(std::vector<Vector2> points) {
        isRoad* road = engine::CreateObject("Road")->AddComponent<isRoad>();
        road->LIST_ROAD = std::move(points);
        road->iTotalPoint = static_cast<int32_t>(road->LIST_ROAD.size());
        return road;
    }

    // An alive enemy walking `road` at 1 unit per second.
    TheEnemy* SpawnWalker(isRoad* road) {
        TheEnemy* e = nullptr;
        {
            engine::BuildScope scope;
            e = engine::CreateObject("Walker")->AddComponent<TheEnemy>();
            e->DATA = &infantry;
        }
        e->Init(road);
        return e;
    }

    // A defender template: root with T, a rotating "Body", an inactive "Beam" and a badge.
    // `extra` adds what a variant needs before the tree wakes.
    template <class T>
    T* Build(Vector2 at, const DefenderData& data, std::function<void(T&, GameObject&)> extra = {}) {
        T* built = nullptr;
        const engine::Template* t = engine::Templates::Register("T_test_defender", [&](GameObject& root) {
            T* p = root.AddComponent<T>();
            p->DATA = &data;
            p->thisRotationTran = &engine::CreateObject("Body", &root)->transform();
            p->m_objBeamBullet = engine::CreateObject("Beam", &root);
            p->m_objBeamBullet->SetActive(false);
            p->m_sLevel = engine::CreateObject("Badge", &root)->AddComponent<engine::SpriteRenderer>();
            if (extra) extra(*p, root);
            built = p;
        });
        engine::Instantiate(*t, {at.x, at.y, 0.f});
        return built;
    }

    void Run(float seconds) { engine::Runtime::Current().Advance(seconds); }

    EnemyConfigData infantry;
    TheGameStatus* status = nullptr;
    TheEnemyManager* registry = nullptr;
    ObjectPolling* pools = nullptr;
};

} // namespace defender_test
