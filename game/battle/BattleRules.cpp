/*
 * Functions without state, whose results depend on their arguments alone. TotalRoadSameTime splits
 * a wave into groups, and its result is the input GroupSize expects. For defenders, CanKill
 * filters what ChooseTarget may pick by distance, while BetterTarget compares two enemies under a
 * chosen mode.
 */
#include "game/battle/BattleRules.h"

#include <algorithm>

namespace BattleRules {

using TheEnumManager::DEFENDER_CAN_KILL;
using TheEnumManager::GROUP_ENEMY;
using TheEnumManager::KIND_OF_ENEMY;

int32_t StartingCoins(int32_t maxWave, int32_t coinPerWave) {
    return std::max(kMinStartingCoins, maxWave * coinPerWave);
}

// With 3 roads and 10 waves the factor is 3 / 8 = 0.375: wave 7 gives 2.625, so 2 groups, and wave
// 0 gives 0, raised to 1.
int32_t TotalRoadSameTime(int32_t roadCount, int32_t maxWave, int32_t wave) {
    if (maxWave <= 0) return 1;
    // Left to right in single precision, as the balance tables were made.
    float groups = static_cast<float>(roadCount) / (static_cast<float>(maxWave) * 0.8f);
    groups = groups * static_cast<float>(wave);
    int32_t count = static_cast<int32_t>(groups);
    return count < 1 ? 1 : count;
}

// One group gives 25, capped to 10; three give 8.33, cut to 8. From 26 groups on the result is 0.
int32_t GroupSize(int32_t totalRoadSameTime) {
    if (totalRoadSameTime <= 0) return kGroupStartSize;
    int32_t size = static_cast<int32_t>(25.0f / static_cast<float>(totalRoadSameTime));
    return std::min(kGroupStartSize, size);
}

float SpawnPause(GROUP_ENEMY group) {
    switch (group) {
    case GROUP_ENEMY::Soldier:
        return 1.f;
    case GROUP_ENEMY::Car:
        return 4.f;
    case GROUP_ENEMY::Tank:
        return 4.f;
    case GROUP_ENEMY::Airplane:
        return 6.f;
    }
    return 0.f;
}

bool IsAirforce(TheEnumManager::ENEMY_ID id) { return TheEnumManager::IsAirforceId(id); }

// On 5 points, 7 becomes 4 and -2 becomes 0. The road needs at least one point: with none the
// result is -1.
int32_t ClampRoadIndex(int32_t index, int32_t totalPoint) {
    if (index < 0) index = 0;
    if (index >= totalPoint) index = totalPoint - 1;
    return index;
}

// Each restricted defender rules out one kind instead of naming the one it accepts.
bool CanKill(DEFENDER_CAN_KILL canKill, KIND_OF_ENEMY kind) {
    if (canKill == DEFENDER_CAN_KILL::infantry_only) return kind != KIND_OF_ENEMY::airforce;
    if (canKill == DEFENDER_CAN_KILL::airforce_only) return kind != KIND_OF_ENEMY::infantry;
    return true;
}

int32_t ChooseTarget(std::span<const TargetCandidate> candidates, DEFENDER_CAN_KILL canKill, engine::Vector2 from,
                     float range) {
    int32_t best = -1;
    float bestDistance = kTargetDistanceCap;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const TargetCandidate& c = candidates[i];
        if (!c.moving || !CanKill(canKill, c.kind)) continue;
        float d = engine::Vector2::Distance(c.pos, from);
        // The range itself still counts, the cap does not: at range 3 an enemy exactly 3 away
        // qualifies, but at range 12 one exactly 10 away is never chosen. The strict comparison
        // below also keeps the earlier of two equal distances.
        if (d > range) continue;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// A mode decides only when its own value differs; otherwise it breaks out to distance, then order.
// Under `strongest`, 40 against 40 hit points at distances 1.5 and 2 picks the one at 1.5.
// Comparing a score with itself gives false, as a sort requires.
bool BetterTarget(TARGETING mode, const TargetScore& a, const TargetScore& b) {
    switch (mode) {
    case TARGETING::first:
        if (a.toHome != b.toHome) return a.toHome < b.toHome;
        break;
    case TARGETING::strongest:
        if (a.hp != b.hp) return a.hp > b.hp;
        break;
    case TARGETING::airforce_first:
        if (a.air != b.air) return a.air;
        break;
    case TARGETING::nearest:
        break;
    }
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.order < b.order;
}

float HomeBlastScale(GROUP_ENEMY group) {
    switch (group) {
    case GROUP_ENEMY::Soldier:
        return 0.2f;
    case GROUP_ENEMY::Car:
    case GROUP_ENEMY::Tank:
        return 0.5f;
    case GROUP_ENEMY::Airplane:
        return 1.f;
    }
    // Reached only by a value outside the listed groups.
    return 1.f;
}

float DeathEffectScale(GROUP_ENEMY group) { return group == GROUP_ENEMY::Soldier ? 0.5f : 1.f; }

int32_t KillReward(int32_t coin, bool coinX5Active) { return coinX5Active ? coin * 5 : coin; }

std::string FirstWaveText(int32_t maxWave) { return "1 / " + std::to_string(maxWave); }

std::string WaveText(int32_t wave, int32_t maxWave) { return std::to_string(wave) + "/" + std::to_string(maxWave); }

} // namespace BattleRules
