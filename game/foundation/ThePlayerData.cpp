/*
 * Keeps the player's gems and support-item stocks in the key-value store, with no copy in memory,
 * so each getter reads the store afresh. Setters limit the value and save at once. Only the gem
 * setter also posts a board update.
 */
#include "game/foundation/ThePlayerData.h"

#include <algorithm>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "game/foundation/TheEventManager.h"

namespace {
int32_t Read(const char* key) { return engine::KeyValueStore::Instance().GetInt(key); }
void WriteStock(const char* key, int32_t value) {
    auto& store = engine::KeyValueStore::Instance();
    // Negative stock is stored as 0; there is no upper limit as there is for gems.
    store.SetInt(key, std::max(value, 0));
    store.Save();
}
} // namespace

int32_t ThePlayerData::iGem() const { return std::clamp(Read("GemUser"), 0, kMaxGems); }
void ThePlayerData::iGem(int32_t value) {
    // Callers check the balance before spending, so a negative one is a fault worth a line.
    if (value < 0) engine::Log::Error("gem balance below 0 (" + std::to_string(value) + ") stored as 0");
    auto& store = engine::KeyValueStore::Instance();
    store.SetInt("GemUser", std::clamp(value, 0, kMaxGems));
    store.Save();
    // Posted after the store is written, so a handler that calls iGem() sees the new balance.
    TheEventManager::PostEvent_UpdateBoard();
}
void ThePlayerData::AddGems(int32_t amount) {
    // The sum is taken in 64 bits: 100 plus 2147483647 would overflow int32_t, but here it is cut
    // to kMaxGems. A balance of 30 with -50 becomes 0 without the setter's error line.
    const int64_t sum = static_cast<int64_t>(iGem()) + amount;
    iGem(static_cast<int32_t>(std::clamp<int64_t>(sum, 0, kMaxGems)));
}

int32_t ThePlayerData::iSupport_LevelUp() const { return Read("SkillA"); }
void ThePlayerData::iSupport_LevelUp(int32_t value) { WriteStock("SkillA", value); }
int32_t ThePlayerData::iSupport_Freeze() const { return Read("SkillFreeze"); }
void ThePlayerData::iSupport_Freeze(int32_t value) { WriteStock("SkillFreeze", value); }
// The CoinX5 stock lives under the key SkillExplosion; getter and setter must keep using the same
// key, or saved stock is lost.
int32_t ThePlayerData::iSupport_CoinX5() const { return Read("SkillExplosion"); }
void ThePlayerData::iSupport_CoinX5(int32_t value) { WriteStock("SkillExplosion", value); }
int32_t ThePlayerData::iSupport_HomeDefense() const { return Read("SkillDefense"); }
void ThePlayerData::iSupport_HomeDefense(int32_t value) { WriteStock("SkillDefense", value); }

int32_t ThePlayerData::GetCurrentSupportValue(TheEnumManager::SUPPORT support) const {
    switch (support) {
    case TheEnumManager::SUPPORT::level_up:
        return iSupport_LevelUp();
    case TheEnumManager::SUPPORT::freeze:
        return iSupport_Freeze();
    case TheEnumManager::SUPPORT::coinX5:
        return iSupport_CoinX5();
    case TheEnumManager::SUPPORT::home_defense:
        return iSupport_HomeDefense();
    }
    // Reached only for a value outside SUPPORT, since the four cases cover the enumeration.
    return -1;
}
