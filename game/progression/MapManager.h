// The progression model: every world with the stars and difficulty of the last victory on each
// of its levels, loaded from the star files, and the rules that say what is open.
#pragma once

#include <cstdint>
#include <vector>

#include "game/foundation/MapData.h"
#include "game/foundation/TheEnumManager.h"

class MapManager {
public:
    class InfoLevel {
    public:
        TheEnumManager::DIFFICUFT eDifficuft = TheEnumManager::DIFFICUFT::Easy;
        TheEnumManager::MAP eMap = TheEnumManager::MAP::map1;
        int32_t iLevel = 0; // zero-based position in its world
        int32_t iStar = 0;  // 0 when never won, else 1 to 3

        // Open in debug mode, as the first level, once won, or as the next level.
        bool isUnlocked() const;
        // Not won yet, and either the first level or the one after a won level.
        bool isNextLevel() const;
    };

    class Map {
    public:
        MapData DATA;
        std::vector<InfoLevel> LIST_LEVEL;

        // Null for a negative position or one past the last level.
        InfoLevel* GetLevel(int32_t level);
        const InfoLevel* GetLevel(int32_t level) const;
        int32_t iTotalStar() const;
        int32_t iTotalLevel() const;
        // The last level has stars, whatever the others hold.
        bool IsComplepted() const;
        // Open in debug mode, as the first world, or once the previous world is completed.
        bool IsUnlocked() const;
    };

    std::vector<MapData> LIST_MAP_CONFIG; // one per world, in world order
    std::vector<Map> LIST_MAP;            // empty until Init

    // Appends one world per configuration, read from its star file; runs once per start.
    void Init();
    Map* GetMap(TheEnumManager::MAP map);
    const MapData* GetMapData(TheEnumManager::MAP map) const;
    // Writes the current world's star file (nothing in debug mode); `map` names it in the log.
    // False when nothing was written: always in debug mode, else with the reason logged.
    bool Save(TheEnumManager::MAP map);
};
