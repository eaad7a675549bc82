/*
 * Stateless balance arithmetic for tower prices, damage, enemy health and victory rewards.
 * PowerToDamage builds the power list that the price functions later index by level, taking its
 * reload and range factors from ReloadSeconds and RangeUnits. Price lookups past the first entry
 * go through PowerAt, so a missing entry yields a price of 0. ContainSoldier and VictoryGem draw
 * from engine::Random, so repeated calls can differ; the rest depend on their arguments alone.
 */
#include "game/foundation/Formulas.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

using TheEnumManager::DIFFICUFT;
using TheEnumManager::LEVEL;
using TheEnumManager::MAP;
using TheEnumManager::RANGE;
using TheEnumManager::RELOAD;

namespace Formulas {
namespace {

// Content guarantees 7 entries; a cast-out-of-range level must still not read past the list.
bool PowerAt(const std::vector<int32_t>& power, int32_t index, int32_t& out) {
    // On failure out is left unwritten, so callers must test the result before using it.
    if (index < 0 || static_cast<size_t>(index) >= power.size()) return false;
    out = power[static_cast<size_t>(index)];
    return true;
}

} // namespace

float ReloadSeconds(RELOAD reload) {
    switch (reload) {
    case RELOAD::super_fast:
        return 0.25f;
    case RELOAD::very_fast:
        return 0.5f;
    case RELOAD::fast:
        return 0.7f;
    case RELOAD::medium:
        return 1.0f;
    case RELOAD::slow:
        return 2.0f;
    case RELOAD::very_slow:
        return 3.0f;
    }
    return 1.0f;
}

float RangeUnits(RANGE range) {
    switch (range) {
    case RANGE::wide:
        return 3.5f;
    case RANGE::medium:
        return 2.2f;
    case RANGE::small:
        return 1.5f;
    }
    return 1.0f;
}

int32_t BuildPrice(const std::vector<int32_t>& power, int32_t unit) { return power.empty() ? 0 : power[0] * unit; }

int32_t SellPrice(const std::vector<int32_t>& power, LEVEL level, int32_t unit) {
    int32_t p = 0;
    if (!PowerAt(power, static_cast<int32_t>(level), p)) return 0;
    // The refund is half of the level's full value, rounded down: power 5 at unit 5 gives 25, then
    // 12.
    return static_cast<int32_t>(static_cast<float>(unit * p) * 0.5f);
}

int32_t UpgradePrice(const std::vector<int32_t>& power, LEVEL level, int32_t unit) {
    if (level == LEVEL::level_7) return 0;
    int32_t here = 0, next = 0;
    int32_t i = static_cast<int32_t>(level);
    if (!PowerAt(power, i, here) || !PowerAt(power, i + 1, next)) return 0;
    // Only the power gained is charged, at one and a half times the unit: 20 to 24 at unit 10
    // costs 60.
    return static_cast<int32_t>(static_cast<float>(unit * (next - here)) * 1.5f);
}

void PowerToDamage(int32_t basePower, int32_t bienThienSpeed, RELOAD reload, RANGE range, std::vector<int32_t>& power,
                   std::vector<int32_t>& damage) {
    power.clear();
    damage.clear();
    const float seconds = ReloadSeconds(reload);
    const float radius = RangeUnits(range);
    for (int32_t i = 0; i < 7; ++i) {
        // Truncation turns the curve into whole steps 0, 1, 3, 6, 10, 15, 21, so base 20 with
        // speed 4 gives powers 20, 24, 32, 44, 60, 80, 104.
        const auto steps = static_cast<int32_t>(std::pow(static_cast<float>(i), 1.7f));
        const int32_t p = basePower + bienThienSpeed * steps;
        power.push_back(p);
        // Slower reloads raise damage per shot and wider ranges lower it; power 20 with both at
        // medium gives 20 / 2.2, stored as 9.
        damage.push_back(static_cast<int32_t>(seconds * static_cast<float>(p) / radius));
    }
}

int32_t EnemyHp(int32_t baseHp, DIFFICUFT difficulty, MAP map, int32_t wave) {
    float f = 0.f;
    switch (difficulty) {
    case DIFFICUFT::Easy:
        f = 0.01f;
        break;
    case DIFFICUFT::Normal:
        f = 0.02f;
        break;
    case DIFFICUFT::Hard:
        f = 0.05f;
        break;
    }
    int32_t bonus = 0;
    switch (map) {
    case MAP::map1:
        bonus = 0;
        break;
    case MAP::map2:
        bonus = 10;
        break;
    case MAP::map3:
        bonus = 10;
        break;
    case MAP::map4:
        bonus = 15;
        break;
    }
    const auto x = static_cast<float>(wave);
    // Cubic growth: Hard at wave 10 adds 50, while Easy adds nothing until wave 5 because smaller
    // results truncate to 0.
    const auto growth = static_cast<int32_t>(((f * x) * x) * x);
    return bonus + growth + baseHp;
}

bool ContainSoldier(int32_t soldierToBring) { return soldierToBring != 0 && engine::Random::Range(0, 100) < 40; }

int32_t CoinToGem(int32_t coin, int32_t unitGemToCoin) {
    if (unitGemToCoin == 0) return 1;
    return std::max(1, coin / unitGemToCoin);
}

int32_t VictoryStar(int32_t currentHeart, int32_t originalHeart) {
    const auto orig = static_cast<float>(originalHeart);
    // Both thresholds truncate and compare strictly: of 20 hearts, 5 or fewer earn one star, 6 to
    // 17 two, and 18 or more three.
    if (static_cast<int32_t>(orig * 0.3f) > currentHeart) return 1;
    if (static_cast<int32_t>(orig * 0.85f) < currentHeart) return 3;
    return 2;
}

int32_t VictoryGem(int32_t star, DIFFICUFT difficulty) {
    int32_t base = 0;
    switch (difficulty) {
    case DIFFICUFT::Easy:
        base = engine::Random::Range(10, 15);
        break;
    case DIFFICUFT::Normal:
        base = engine::Random::Range(15, 20);
        break;
    case DIFFICUFT::Hard:
        base = engine::Random::Range(20, 25);
        break;
    }
    // The star multiplier applies after the draw and truncates, so a base of 17 with three stars
    // pays 25.
    switch (star) {
    case 1:
        return base;
    case 2:
        return static_cast<int32_t>(static_cast<float>(base) * 1.2f);
    case 3:
        return static_cast<int32_t>(static_cast<float>(base) * 1.5f);
    default:
        return 0;
    }
}

} // namespace Formulas
