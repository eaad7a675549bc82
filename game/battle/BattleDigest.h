// How a battle stands, read the same way by the simulator, the replay player and the recorder
// that writes a replay's expected end.
#pragma once

#include <cstdint>
#include <string>

struct BattleOutcome {
    bool finished = false; // won or lost
    bool win = false;
    int32_t stars = 0;
    int32_t hearts = 0;
    int32_t killed = 0;
    int32_t missed = 0;
    int32_t waves = 0;
    int32_t coins = 0;
    uint64_t hash = 0; // FinalStateHash
};

// The battle of the running scene now. Without a battle everything reads 0.
BattleOutcome ReadBattleOutcome();
// Whether the battle of the running scene is won or lost: what ReadBattleOutcome says of it,
// without the digest's walk over the whole scene (a frame's worth of work of its own).
bool BattleFinished();

// A digest of the battle's state: the status, hearts, coins, kills, misses and wave, then every
// living enemy (kind, hit points, position to a hundredth of a unit) and every defender (kind,
// level, position), in scene order. Two runs that ended alike have the same digest; one enemy a
// step further along its road gives another.
uint64_t FinalStateHash();
// 16 lower-case hex digits.
std::string HashText(uint64_t hash);
