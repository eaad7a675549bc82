/*
 * Meetings pile up as bits in memory and are merged into one stored integer by Save, so a query
 * has to combine both halves.
 */
#include "game/progression/EnemyJournal.h"

#include <cstdint>

#include "engine/KeyValueStore.h"

namespace EnemyJournal {

namespace {

uint32_t g_unsaved = 0; // met since the last Save

uint32_t Bit(TheEnumManager::ENEMY_ID id) {
    // Value 3 gives 8; a value below 0 or above 30 gives no bit, so Meet changes nothing and Met
    // answers false.
    const auto n = static_cast<int32_t>(id);
    return n >= 0 && n < 31 ? 1u << n : 0u;
}

uint32_t Stored() { return static_cast<uint32_t>(engine::KeyValueStore::Instance().GetInt(kKey)); }

} // namespace

bool Met(TheEnumManager::ENEMY_ID id) { return ((Stored() | g_unsaved) & Bit(id)) != 0; }

void Meet(TheEnumManager::ENEMY_ID id) { g_unsaved |= Bit(id); }

void Save() {
    const uint32_t stored = Stored();
    const uint32_t all = stored | g_unsaved;
    g_unsaved = 0;
    if (all == stored) return;
    auto& store = engine::KeyValueStore::Instance();
    store.SetInt(kKey, static_cast<int32_t>(all));
    store.Save();
}

} // namespace EnemyJournal
