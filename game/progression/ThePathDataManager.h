// Where the star files live: one per world in the writable data folder, and the initial copy
// of each among the game's content.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/foundation/TheEnumManager.h"

class ThePathDataManager {
public:
    // Data folder + "/UserData_" + world counted from 1 + ".xml".
    static std::string GetPath_UserData(TheEnumManager::MAP map);
    // "Data/GameData/World_" + (indexOfWorld + 1).
    static std::string GetPathWorld(int32_t indexOfWorld);
    // "UserData_" + world counted from 1: the name of the file without folder or extension.
    static std::string UserDataName(TheEnumManager::MAP map);
    // The initial star file of a world under the content root (ContentFolder::Root()).
    static std::filesystem::path GetPath_InitialUserData(TheEnumManager::MAP map);
};
