/*
 * Scans the records in order; the result points into LIST_ITEM_CONFIG, so reallocating that vector
 * invalidates it.
 */
#include "game/foundation/ItemSupportManager.h"

const ItemSupportData* ItemSupportManager::GetItemData(TheEnumManager::SUPPORT _support) const {
    for (const ItemSupportData& item : LIST_ITEM_CONFIG)
        if (item.eSupport == _support) return &item;
    return nullptr;
}
