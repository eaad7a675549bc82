// One support item.
#pragma once

#include <cstdint>

#include "game/foundation/TheEnumManager.h"

class ItemSupportData {
public:
    TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::level_up;
    int32_t iPriceInShop = 0; // gems per purchase
    int32_t iValueToAdd = 0;  // items per purchase
    float fTimeReset = 0.f;   // seconds of cool-down (and of the effect) in the battle
};
