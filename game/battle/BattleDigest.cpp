/*
 * Reads the battle through its singletons and folds its state into one 64-bit number.
 * FinalStateHash adds the status, then the level's counters, then walks the scene from its roots,
 * with AddUnits recursing into the children. Values are mixed one after another, so order counts:
 * moving a field, changing a marker or rounding differently gives other digests, and stored ones
 * stop matching.
 */
#include "game/battle/BattleDigest.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "game/battle/TheEnemy.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePlayer.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/foundation/DefenderData.h"
#include "game/foundation/EnemyConfigData.h"
#include "game/progression/TheDataManager.h"

namespace {

// FNV-1a over 64 bits: small, stable across machines and builds.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            // Bytes are taken from the low end by shifting, not by reading memory, so the
            // machine's byte order has no effect.
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    // Rounds to hundredths: 1.234 goes in as 123 and 1.236 as 124, so smaller differences in
    // position can vanish.
    void Add(float v) { Add(static_cast<int64_t>(std::lround(static_cast<double>(v) * 100.0))); }
};

void AddUnits(const engine::GameObject& go, Fnv& f) {
    // Returning here leaves out the whole subtree, which is right because children of an inactive
    // object are inactive too.
    if (!go.activeInHierarchy() || go.pendingDestroy()) return;
    for (const auto& c : go.components()) {
        if (const auto* e = dynamic_cast<const TheEnemy*>(c.get()); e && e->ALIVE && e->DATA) {
            const engine::Vector2 p = e->POS();
            // The leading 1 marks an enemy and the 2 below a defender, so equal numbers from the
            // two kinds of unit still feed different sequences.
            f.Add(int64_t{1});
            f.Add(static_cast<int64_t>(e->DATA->eEnemy));
            f.Add(static_cast<int64_t>(e->iCurrentHP));
            f.Add(p.x);
            f.Add(p.y);
        } else if (const auto* d = dynamic_cast<const ThePlayer*>(c.get()); d && d->DATA) {
            const engine::Vector3 p = d->POS();
            f.Add(int64_t{2});
            f.Add(static_cast<int64_t>(d->DATA->eDefender));
            f.Add(static_cast<int64_t>(d->eLevel));
            f.Add(p.x);
            f.Add(p.y);
        }
    }
    for (const engine::GameObject* child : go.children()) AddUnits(*child, f);
}

} // namespace

// Quiet throughout: the tools read these from whatever scene runs, a battle or not (see the header).
bool BattleFinished() {
    const TheGameStatus* status = TheGameStatus::Instance;
    return status && (status->CURRENT_STATUS == TheGameStatus::GAME_STATUS::Winning ||
                      status->CURRENT_STATUS == TheGameStatus::GAME_STATUS::gameover);
}

BattleOutcome ReadBattleOutcome() {
    BattleOutcome o;
    if (const TheGameStatus* status = TheGameStatus::Instance)
        o.win = status->CURRENT_STATUS == TheGameStatus::GAME_STATUS::Winning;
    o.finished = BattleFinished();
    if (const ThePrefabLevel* lv = ThePrefabLevel::Instance) {
        o.hearts = lv->CURRENT_HEART();
        o.killed = lv->m_iKilled;
        o.missed = lv->m_iMiss;
        o.waves = lv->CURRENT_WAVE();
        o.coins = lv->COIN();
    }
    // Uses o.hearts, so it has to stay after the level block; a lost or unfinished battle keeps 0
    // stars.
    if (o.win && TheDataManager::Instance)
        o.stars = TheDataManager::Instance->GAME_CONFIG.GetVictoryStar(
            o.hearts, TheDataManager::Instance->GAME_CONFIG.ORIGINAL_HEART);
    o.hash = FinalStateHash();
    return o;
}

uint64_t FinalStateHash() {
    Fnv f;
    // -1 takes the place of a missing status, so a scene without a battle still yields a digest.
    f.Add(static_cast<int64_t>(TheGameStatus::Instance ? static_cast<int32_t>(TheGameStatus::Instance->CURRENT_STATUS)
                                                       : -1));
    if (const ThePrefabLevel* lv = ThePrefabLevel::Instance) {
        for (int32_t v : {lv->CURRENT_HEART(), lv->COIN(), lv->m_iKilled, lv->m_iMiss, lv->CURRENT_WAVE()})
            f.Add(static_cast<int64_t>(v));
    }
    for (const engine::GameObject* root : engine::Runtime::Current().roots()) AddUnits(*root, f);
    return f.h;
}

std::string HashText(uint64_t hash) {
    // Sixteen digits and the closing zero. Short values are padded on the left: 255 becomes
    // 00000000000000ff.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}
