/*
 * Answers price, damage, reload and range questions about one defender, mostly by passing its
 * stored fields to Formulas. Prices also need the coin unit, which Unit reads from the current
 * FoundationContext on each call and does not keep.
 */
#include "game/foundation/DefenderData.h"

#include "engine/World.h"

#include "game/foundation/Formulas.h"
#include "game/foundation/FoundationContext.h"
#include "game/foundation/GameConfgData.h"

namespace {
int32_t Unit() { return FoundationContext::Current().Config().UNIT_COIN_PER_DEFENDER_POWER; }
} // namespace

int32_t DefenderData::iBuildPrice() const { return Formulas::BuildPrice(POWER, Unit()); }

int32_t DefenderData::GetSellPrice(TheEnumManager::LEVEL _currentlevel) const {
    return Formulas::SellPrice(POWER, _currentlevel, Unit());
}

int32_t DefenderData::GetPriceUpgrade(TheEnumManager::LEVEL _currentLevel) const {
    return Formulas::UpgradePrice(POWER, _currentLevel, Unit());
}

int32_t DefenderData::GetDamage(TheEnumManager::LEVEL _level) const {
    auto i = static_cast<int32_t>(_level);
    // Tested against the list's real size, so a record whose LIST_DAMAGE is still empty gives 0
    // for every level.
    if (i < 0 || static_cast<size_t>(i) >= LIST_DAMAGE.size()) return 0;
    return LIST_DAMAGE[static_cast<size_t>(i)];
}

float DefenderData::fReload() const { return Formulas::ReloadSeconds(eReload); }

float DefenderData::fRange() const { return Formulas::RangeUnits(eRange); }

void DefenderData::Calculator_PowerToDamage() {
    Formulas::PowerToDamage(BASE_POWER, iBienThienSpeed, eReload, eRange, POWER, LIST_DAMAGE);
}

engine::GameObject* DefenderData::Build(engine::Vector3 _pos) const {
    // objPrefab stays null until ResolvePrefabs has run, and nothing is spawned before that.
    if (!objPrefab) return nullptr;
    return engine::Instantiate(*objPrefab, _pos, engine::Quaternion::identity());
}
