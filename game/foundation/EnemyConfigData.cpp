/*
 * Passes an enemy's base values to Formulas; hit points also take the current difficulty and map,
 * so they can differ between calls.
 */
#include "game/foundation/EnemyConfigData.h"

#include "game/foundation/Formulas.h"
#include "game/foundation/FoundationContext.h"

int32_t EnemyConfigData::GetHp(int32_t _wave) const {
    const FoundationContext& context = FoundationContext::Current();
    return Formulas::EnemyHp(iBaseHP, context.Difficulty(), context.CurrentMap(), _wave);
}

bool EnemyConfigData::isContainSoldier() const { return Formulas::ContainSoldier(iSoldierToBring); }
