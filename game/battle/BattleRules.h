// The arithmetic of the enemy side of a battle, kept apart from the components so that tests,
// the level tools and the balance bot call it directly. Single precision throughout, and every
// float-to-int step truncates toward zero: the wave tables were authored that way.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Math.h"
#include "game/foundation/TheEnumManager.h"

namespace BattleRules {

// Coins never start below this, however short the level.
inline constexpr int32_t kMinStartingCoins = 110;
// Road points from index 2 on are jittered by a random point of this radius.
inline constexpr float kRoadJitter = 0.25f;
// Defenders never pick an enemy this far away or farther, whatever their range.
inline constexpr float kTargetDistanceCap = 10.f;
inline constexpr float kRocketRadius = 0.3f;
inline constexpr float kHomeDefenseRadius = 3.f;
inline constexpr int32_t kHomeDefenseDamage = 100000;
inline constexpr float kFreezeFactor = 0.3f;
// Foot soldiers released by a carrier land this close to it.
inline constexpr float kSoldierDropRadius = 0.4f;
inline constexpr int32_t kGroupStartSize = 10;

// The larger of kMinStartingCoins and maxWave x coinPerWave.
int32_t StartingCoins(int32_t maxWave, int32_t coinPerWave);

// Spawn groups of the wave at zero-based position `wave`, for `roadCount` registered roads
// (air road included): trunc(roads / (maxWave x 0.8) x wave), at least 1.
int32_t TotalRoadSameTime(int32_t roadCount, int32_t maxWave, int32_t wave);

// Enemies per group when a wave has `totalRoadSameTime` groups: min(10, trunc(25 / groups)).
int32_t GroupSize(int32_t totalRoadSameTime);

// Seconds of scaled time a group waits after sending an enemy of `group`.
float SpawnPause(TheEnumManager::GROUP_ENEMY group);

// Aircraft: the identifiers TheEnumManager::IsAirforceId names.
bool IsAirforce(TheEnumManager::ENEMY_ID id);

// The road point index actually used for `index` on a road of `totalPoint` points.
int32_t ClampRoadIndex(int32_t index, int32_t totalPoint);

// What the target choice needs to know of one registered enemy.
struct TargetCandidate {
    engine::Vector2 pos;
    TheEnumManager::KIND_OF_ENEMY kind = TheEnumManager::KIND_OF_ENEMY::infantry;
    bool moving = false; // state `move`; nothing else may be targeted
};

// Whether a defender of `canKill` may shoot an enemy of `kind`.
bool CanKill(TheEnumManager::DEFENDER_CAN_KILL canKill, TheEnumManager::KIND_OF_ENEMY kind);

// Index of the nearest eligible candidate within `range` of `from` (and nearer than
// kTargetDistanceCap), the earliest one on ties; -1 when none qualifies.
int32_t ChooseTarget(std::span<const TargetCandidate> candidates, TheEnumManager::DEFENDER_CAN_KILL canKill,
                     engine::Vector2 from, float range);

// How a defender picks among the enemies it may shoot. `nearest` is the game's own rule and every
// defender's start; the player may choose another per defender on the properties panel.
enum class TARGETING : int32_t { nearest = 0, first = 1, strongest = 2, airforce_first = 3 };
inline constexpr int32_t kTargetingCount = 4;
// Names by value, as the panel's buttons are named ("buTarget_" + name).
inline constexpr std::array<const char*, kTargetingCount> kTargetingNames{"nearest", "first", "strongest",
                                                                          "airforce_first"};

// What a targeting mode weighs of an eligible enemy within range.
struct TargetScore {
    float distance = 0.f; // from the defender
    float toHome = 0.f;   // road length still ahead of it
    int32_t hp = 0;       // hit points left
    bool air = false;
    int32_t order = 0; // place in the order of registration
};

// Whether `a` is the better target for `mode`: first = less road ahead, strongest = more hit
// points, airforce_first = an aircraft over a ground enemy. Every mode then takes the nearer
// and then the one registered first, so two different enemies never tie.
bool BetterTarget(TARGETING mode, const TargetScore& a, const TargetScore& b);

// Uniform scale of the blast over the home when an enemy of `group` reaches it.
float HomeBlastScale(TheEnumManager::GROUP_ENEMY group);
// Uniform scale of the fireball and scorch mark of a killed enemy of `group`.
float DeathEffectScale(TheEnumManager::GROUP_ENEMY group);

// Coins for a kill: five-fold while the coin support runs.
int32_t KillReward(int32_t coin, bool coinX5Active);

// Battle-bar wave texts: "1 / 8" before the first wave, "3/10" once a wave is loaded.
std::string FirstWaveText(int32_t maxWave);
std::string WaveText(int32_t wave, int32_t maxWave);

} // namespace BattleRules
