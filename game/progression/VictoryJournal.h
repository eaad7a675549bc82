// A victory's stars and gems reach the disk together. A note of the whole victory is written
// first, then the star file, then the gems, and the note is removed last; a start that finds
// the note (the game was killed in between) finishes what it says. Setting the stars is
// idempotent and the gems are paid only while the balance still reads what it read before the
// victory, so after a kill at any point, and the next start, either both were saved or neither,
// and no victory pays twice.
#pragma once

#include <cstdint>
#include <filesystem>

class TheDataManager;

class VictoryJournal {
public:
    // The note, in the data folder.
    static std::filesystem::path File();
    // Stores `stars` at the chosen difficulty on the player's current level and pays `gems`.
    // False when the stars were not saved (debug mode, a level that is not loaded, a failed
    // write); the gems are paid all the same.
    static bool Record(TheDataManager& data, int32_t stars, int32_t gems);
    // Finishes a victory whose saving was cut short; run at start, with the store open and the
    // star files in place, before the progression loads.
    static void FinishCutShort();
};
