#include "game/foundation/ThePlayerData.h"

#include <algorithm>

#include "engine/KeyValueStore.h"
#include "game/foundation/TheEventManager.h"

namespace {
int32_t Read(const char* key) { return engine::KeyValueStore::Instance().GetInt(key); }
void WriteStock(const char* key, int32_t value) {
    auto& store = engine::KeyValueStore::Instance();
    store.SetInt(key, std::max(value, 0));
    store.Save();
}
}  // namespace

int32_t ThePlayerData::iGem() const { return Read("GemUser"); }
void ThePlayerData::iGem(int32_t value) {
    auto& store = engine::KeyValueStore::Instance();
    store.SetInt("GemUser", value);
    store.Save();
    TheEventManager::PostEvent_UpdateBoard();
}

int32_t ThePlayerData::iSupport_LevelUp() const { return Read("SkillA"); }
void ThePlayerData::iSupport_LevelUp(int32_t value) { WriteStock("SkillA", value); }
int32_t ThePlayerData::iSupport_Freeze() const { return Read("SkillFreeze"); }
void ThePlayerData::iSupport_Freeze(int32_t value) { WriteStock("SkillFreeze", value); }
int32_t ThePlayerData::iSupport_CoinX5() const { return Read("SkillExplosion"); }
void ThePlayerData::iSupport_CoinX5(int32_t value) { WriteStock("SkillExplosion", value); }
int32_t ThePlayerData::iSupport_HomeDefense() const { return Read("SkillDefense"); }
void ThePlayerData::iSupport_HomeDefense(int32_t value) { WriteStock("SkillDefense", value); }

int32_t ThePlayerData::GetCurrentSupportValue(TheEnumManager::SUPPORT support) const {
    switch (support) {
        case TheEnumManager::SUPPORT::level_up: return iSupport_LevelUp();
        case TheEnumManager::SUPPORT::freeze: return iSupport_Freeze();
        case TheEnumManager::SUPPORT::coinX5: return iSupport_CoinX5();
        case TheEnumManager::SUPPORT::home_defense: return iSupport_HomeDefense();
    }
    return -1;
}
