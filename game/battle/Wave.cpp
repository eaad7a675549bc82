/*
 * Composes a wave's groups at random and starts them together. Init adds the groups one at a time,
 * and each draw of type and road depends on the groups already stored. DrawEnemyType and
 * ChooseRoad use the running level untested, relying on the checks Init makes first.
 */
#include "game/battle/Wave.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/battle/BattleRules.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/battle/isRoad.h"
#include "game/foundation/Require.h"

namespace {

bool HasGroundType(const std::vector<TheEnumManager::ENEMY_ID>& types) {
    return std::any_of(types.begin(), types.end(), [](auto id) { return !BattleRules::IsAirforce(id); });
}

} // namespace

void Wave::Init() {
    ThePrefabLevel* level = Require(ThePrefabLevel::Instance, "ThePrefabLevel");
    if (!level || level->LIST_ENEMY_CONFIG.empty()) return;
    // The clamp matters because a negative count cast to size_t would become a huge reservation.
    LIST_UNIT_WAVE.reserve(static_cast<size_t>(std::max(iTotalRoadSameTime, 0)));
    for (int32_t g = 0; g < iTotalRoadSameTime; ++g) {
        // An aircraft-only level cannot fill a second group; the level loader rejects such
        // content, and stopping here keeps a bad file from hanging the battle.
        if (CheckWaveContains(TheEnumManager::KIND_OF_ENEMY::airforce) && !HasGroundType(level->LIST_ENEMY_CONFIG)) {
            engine::Log::Error("wave " + std::to_string(iIndex) + ": no ground enemy type for another group");
            return;
        }
        UnitWave group(iTotalRoadSameTime, DrawEnemyType());
        engine::Log::Info(std::string("_enemy ") + TheEnumManager::Name(group._eEnemyId));
        group._iNumber = BattleRules::kGroupStartSize;
        group.Init();
        // Must follow group.Init, which sets the kind that decides between air and ground roads.
        group._road = ChooseRoad(group);
        LIST_UNIT_WAVE.push_back(group);
    }
}

TheEnumManager::ENEMY_ID Wave::DrawEnemyType() const {
    const auto& types = ThePrefabLevel::Instance->LIST_ENEMY_CONFIG;
    const bool hasAirGroup = CheckWaveContains(TheEnumManager::KIND_OF_ENEMY::airforce);
    // Redraws until the type is allowed. This ends only if the list holds a ground type once an
    // aircraft group exists, which Init checks before each call.
    for (;;) {
        auto id = types[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(types.size())))];
        if (!hasAirGroup || !BattleRules::IsAirforce(id)) return id;
    }
}

isRoad* Wave::ChooseRoad(const UnitWave& group) {
    ThePrefabLevel* level = ThePrefabLevel::Instance;
    if (group.eKindOfEnemy == TheEnumManager::KIND_OF_ENEMY::airforce) return level->GetRoadOf_Airforce();
    auto used = [this](isRoad* r) {
        return std::find(LIST_ROAD_IS_USED.begin(), LIST_ROAD_IS_USED.end(), r) != LIST_ROAD_IS_USED.end();
    };
    isRoad* road = nullptr;
    // Stops at the first unused road. With a single ground road, a second group draws it five
    // times and then shares it, and the road is not listed twice.
    for (int32_t draw = 0; draw < 5; ++draw) {
        road = level->GetRoadFor_Infantry();
        if (!road || !used(road)) break;
    }
    if (road && !used(road)) LIST_ROAD_IS_USED.push_back(road);
    return road;
}

void Wave::Load() {
    // The runs point into LIST_UNIT_WAVE, so the vector must not grow or be rebuilt while they are
    // active.
    for (UnitWave& group : LIST_UNIT_WAVE) group.Load();
}

bool Wave::isCompleted() const {
    return std::all_of(LIST_UNIT_WAVE.begin(), LIST_UNIT_WAVE.end(), [](const UnitWave& g) { return g.isCompleted; });
}

bool Wave::CheckWaveContains(TheEnumManager::KIND_OF_ENEMY kind) const {
    return std::any_of(LIST_UNIT_WAVE.begin(), LIST_UNIT_WAVE.end(),
                       [kind](const UnitWave& g) { return g.eKindOfEnemy == kind; });
}
