// One world.
#pragma once

#include <string>

#include "game/foundation/TheEnumManager.h"

class MapData {
public:
    // A record that was never filled reads as map1, not as unset.
    TheEnumManager::MAP eMap = TheEnumManager::MAP::map1;
    std::string strName;
};
