// The support-item records and their lookup; owned by the data root as ITEM_SUPPORT_MANAGER.
#pragma once

#include <vector>

#include "game/foundation/ItemSupportData.h"

class ItemSupportManager {
public:
    std::vector<ItemSupportData> LIST_ITEM_CONFIG;

    // The first record for `_support`, or null.
    const ItemSupportData* GetItemData(TheEnumManager::SUPPORT _support) const;
};
