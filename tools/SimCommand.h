#pragma once

#include "game/scenes/GameBoot.h"
#include "tools/Simulator.h"

// `bulwark sim ...`: plays the level and prints the outcome (one JSON line with `json`).
// Returns the exit status: 0, or 128 + the signal when SIGINT or SIGTERM stopped the battle
// (nothing is printed then: a stopped battle has no outcome).
int RunSimCommand(SimOptions opts, bool json, const BootOptions& boot);

// `bulwark sim --batch`: the worker of `balance`, which pays the process start once for many
// battles. Reads "WORLD LEVEL DIFFICULTY SEED [BOT]" lines from standard input and answers each with
// one JSON line on standard output ({"error": "..."} for a battle that cannot be played), as
// separate `sim --json` runs would; the other options (bot, folders) hold for every battle.
int RunSimBatchCommand(SimOptions opts, const BootOptions& boot);
