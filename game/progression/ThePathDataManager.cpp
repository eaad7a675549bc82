/*
 * Builds the names and locations of each world's data; the enum value and the index count from 0
 * and the names from 1, so index 0 gives "World_1".
 */
#include "game/progression/ThePathDataManager.h"

#include "engine/DataFolder.h"
#include "game/foundation/ContentFolder.h"

std::string ThePathDataManager::UserDataName(TheEnumManager::MAP map) {
    return "UserData_" + std::to_string(static_cast<int32_t>(map) + 1);
}

std::string ThePathDataManager::GetPath_UserData(TheEnumManager::MAP map) {
    return engine::DataFolder::PersistentDataPath() + "/" + UserDataName(map) + ".xml";
}

std::string ThePathDataManager::GetPathWorld(int32_t indexOfWorld) {
    return "Data/GameData/World_" + std::to_string(indexOfWorld + 1);
}

// Shares UserDataName with GetPath_UserData, so a world's writable file and its initial copy have
// the same file name.
std::filesystem::path ThePathDataManager::GetPath_InitialUserData(TheEnumManager::MAP map) {
    return ContentFolder::Root() / "Data" / "InitialStars" / (UserDataName(map) + ".xml");
}
