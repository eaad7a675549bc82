/*
 * Unlocking is worked out on demand from the stars and is not stored anywhere. Init builds the
 * worlds from the configuration and their star files, and the level and world rules then find
 * their neighbours through the data root's MapManager. A changed iStar therefore opens the next
 * level or world at once in memory, while Save is needed to carry it to disk. Debug mode opens
 * everything and writes nothing.
 */
#include "game/progression/MapManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "game/progression/TheDataManager.h"
#include "game/progression/TheLoadXmlManager.h"

namespace {

bool DebugMode() {
    const TheDataManager* data = DataRoot();
    return data && data->eMode == TheDataManager::MODE::debug;
}

MapManager* Progression() {
    TheDataManager* data = DataRoot();
    return data ? &data->MAP_MANAGER : nullptr;
}

} // namespace

bool MapManager::InfoLevel::isUnlocked() const { return DebugMode() || iLevel == 0 || iStar > 0 || isNextLevel(); }

// With stars 3, 2, 0, 0 the level at position 2 is next, and position 3 is not because its
// predecessor has none. An unloaded world gives false.
bool MapManager::InfoLevel::isNextLevel() const {
    if (iStar != 0) return false;
    if (iLevel == 0) return true;
    MapManager* progression = Progression();
    Map* world = progression ? progression->GetMap(eMap) : nullptr;
    const InfoLevel* previous = world ? world->GetLevel(iLevel - 1) : nullptr;
    return previous && previous->iStar > 0;
}

MapManager::InfoLevel* MapManager::Map::GetLevel(int32_t level) {
    if (level < 0 || level >= iTotalLevel()) return nullptr;
    return &LIST_LEVEL[static_cast<size_t>(level)];
}

const MapManager::InfoLevel* MapManager::Map::GetLevel(int32_t level) const {
    // The cast only shares the bounds check; the lookup changes nothing and the result is const
    // again.
    return const_cast<Map*>(this)->GetLevel(level);
}

int32_t MapManager::Map::iTotalStar() const {
    // Each level counts 0 to 3 whatever was set in memory, and the sum cannot wrap.
    int64_t total = 0;
    // Stars of 3, 5 and -1 add up as 3 + 3 + 0 = 6.
    for (const InfoLevel& level : LIST_LEVEL) total += std::clamp(level.iStar, 0, 3);
    return static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

int32_t MapManager::Map::iTotalLevel() const { return static_cast<int32_t>(LIST_LEVEL.size()); }

bool MapManager::Map::IsComplepted() const {
    // A world without levels asks for position -1, gets null and so counts as not completed.
    const InfoLevel* last = GetLevel(iTotalLevel() - 1);
    return last && last->iStar > 0;
}

bool MapManager::Map::IsUnlocked() const {
    if (DebugMode() || DATA.eMap == TheEnumManager::MAP::map1) return true;
    MapManager* progression = Progression();
    // The first world has returned above, so subtracting one cannot go below the first MAP value.
    // A previous world that is not loaded keeps this one closed.
    const Map* previous =
        progression ? progression->GetMap(static_cast<TheEnumManager::MAP>(static_cast<int32_t>(DATA.eMap) - 1))
                    : nullptr;
    return previous && previous->IsComplepted();
}

void MapManager::Init() {
    for (const MapData& data : LIST_MAP_CONFIG) {
        Map world;
        world.DATA = data;
        // The list is empty when neither the star file nor its initial copy can be used; the world
        // is still added, so GetMap finds it.
        world.LIST_LEVEL = TheLoadXmlManager::LoadStarWorldfromXml(data.eMap);
        LIST_MAP.push_back(std::move(world));
    }
    engine::Log::Info("LOAD DONE");
}

MapManager::Map* MapManager::GetMap(TheEnumManager::MAP map) {
    for (Map& world : LIST_MAP)
        if (world.DATA.eMap == map) return &world;
    return nullptr;
}

const MapData* MapManager::GetMapData(TheEnumManager::MAP map) const {
    for (const MapData& data : LIST_MAP_CONFIG)
        if (data.eMap == map) return &data;
    return nullptr;
}

bool MapManager::Save(TheEnumManager::MAP map) {
    if (DebugMode()) return false;
    const TheDataManager* data = DataRoot();
    if (!data) return false;
    const TheEnumManager::MAP current = data->THE_PLAYER.eCurrentMap;
    const Map* world = GetMap(current);
    if (!world) {
        engine::Log::Error(std::string("cannot save stars: ") + TheEnumManager::Name(current) + " is not loaded");
        return false;
    }
    if (!TheLoadXmlManager::SaveStarWorldToXml(*world)) return false;
    engine::Log::Info(std::string("SAVE DONE: ") + TheEnumManager::Name(map));
    return true;
}
