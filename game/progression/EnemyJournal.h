// The enemy kinds the player has met in a battle, for the encyclopedia. Kept in the store under
// "EnemiesMet" as one bit per ENEMY_ID value (bit n: the kind of value n); a missing key reads
// as none met, and a full reset forgets them with every other key.
//
// A battle notes its meetings in memory (Meet allocates and writes nothing, so a battle's frames
// stay free of store writes) and Save writes the new ones, saving the store at once: when the
// battle scene goes, when the window loses focus and when the encyclopedia opens. Met reads the
// store and the meetings not yet written alike.
#pragma once

#include "game/foundation/TheEnumManager.h"

namespace EnemyJournal {

inline constexpr const char* kKey = "EnemiesMet";

bool Met(TheEnumManager::ENEMY_ID id);
void Meet(TheEnumManager::ENEMY_ID id);
// Writes the meetings not yet stored; nothing when there are none.
void Save();

} // namespace EnemyJournal
