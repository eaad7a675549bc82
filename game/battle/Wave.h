// One wave of a level: a set of spawn groups that start together.
#pragma once

#include <cstdint>
#include <vector>

#include "game/battle/UnitWave.h"
#include "game/foundation/TheEnumManager.h"

class isRoad;

class Wave {
public:
    Wave() = default;
    Wave(int32_t index, int32_t totalRoadSameTime) : iIndex(index), iTotalRoadSameTime(totalRoadSameTime) {}

    int32_t iIndex = 0; // from 1
    int32_t iTotalRoadSameTime = 0;
    std::vector<isRoad*> LIST_ROAD_IS_USED; // ground roads already given to a group
    std::vector<UnitWave> LIST_UNIT_WAVE;

    // Composes the wave from the running level's enemy types and roads: at most one aircraft
    // group, ground groups on distinct roads as far as five draws allow.
    void Init();
    // Starts every group's spawning run, in order.
    void Load();
    // True when every group has finished a run (also for a wave without groups).
    bool isCompleted() const;
    bool CheckWaveContains(TheEnumManager::KIND_OF_ENEMY kind) const;

private:
    TheEnumManager::ENEMY_ID DrawEnemyType() const;
    isRoad* ChooseRoad(const UnitWave& group);
};
