// The arithmetic of the configuration records, with every input passed explicitly so that tests
// and tools call it without a data root. The record methods (DefenderData::iBuildPrice, ...) call
// these with the values of FoundationContext.
//
// Every step is single precision and every float-to-int step truncates toward zero, as the
// balance was authored that way; do not "improve" the order of operations.
#pragma once

#include <cstdint>
#include <vector>

#include "game/foundation/TheEnumManager.h"

namespace Formulas {

// Seconds between shots of a reload class; 1 for a value outside the enumeration.
float ReloadSeconds(TheEnumManager::RELOAD reload);
// Radius in world units of a range class; 1 for a value outside the enumeration.
float RangeUnits(TheEnumManager::RANGE range);

// Coins to build: POWER[0] x unit. 0 when POWER is empty.
int32_t BuildPrice(const std::vector<int32_t>& power, int32_t unit);
// Coins refunded when selling at `level`. 0 for a level without a POWER entry.
int32_t SellPrice(const std::vector<int32_t>& power, TheEnumManager::LEVEL level, int32_t unit);
// Coins from `level` to the next; 0 at level_7 whatever POWER holds.
int32_t UpgradePrice(const std::vector<int32_t>& power, TheEnumManager::LEVEL level, int32_t unit);

// The authoring curve: fills both lists with 7 entries each (replacing what they held).
void PowerToDamage(int32_t basePower, int32_t bienThienSpeed, TheEnumManager::RELOAD reload,
                   TheEnumManager::RANGE range, std::vector<int32_t>& power, std::vector<int32_t>& damage);

// Hit points of an enemy entering the field during `wave`.
int32_t EnemyHp(int32_t baseHp, TheEnumManager::DIFFICUFT difficulty, TheEnumManager::MAP map, int32_t wave);

// A fresh 40 % decision for a carrier; no draw for a type that carries nobody.
bool ContainSoldier(int32_t soldierToBring);

// Gems replacing `coin` coins; never below 1 (also for a unit of 0, which content must not hold).
int32_t CoinToGem(int32_t coin, int32_t unitGemToCoin);

// Stars (1 to 3) for a victory with `currentHeart` of `originalHeart` hearts left.
int32_t VictoryStar(int32_t currentHeart, int32_t originalHeart);

// Gems for a victory; draws one number for each of the three difficulties, even for a star
// count that earns nothing.
int32_t VictoryGem(int32_t star, TheEnumManager::DIFFICUFT difficulty);

} // namespace Formulas
