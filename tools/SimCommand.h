#pragma once

#include "game/scenes/GameBoot.h"
#include "tools/Simulator.h"

// `bulwark sim ...`: plays the level and prints the outcome (one JSON line with `json`).
// Returns the exit status: 0, or 128 + the signal when SIGINT or SIGTERM stopped the battle
// (nothing is printed then: a stopped battle has no outcome).
int RunSimCommand(SimOptions opts, bool json, const BootOptions& boot);
