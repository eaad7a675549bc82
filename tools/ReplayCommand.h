// `bulwark replay FILE [--window] [--json]`: plays a recorded battle again and prints its end
// as `bulwark sim` does, checking it against the end the file recorded.
#pragma once

#include <functional>
#include <string>

#include "game/battle/ReplayFile.h"
#include "game/scenes/GameBoot.h"
#include "tools/Simulator.h"

struct ReplayRun {
    SimResult result;
    int32_t framesPlayed = 0;
    int32_t missedClicks = 0; // clicks that found no button where the recording had one
};

// Plays `replay` in a fresh temporary data folder (the player's own is never touched), headless
// unless the caller draws: `afterStep` runs after every step. Throws std::exception for content
// that cannot be played (a level the game does not have).
ReplayRun PlayReplay(const Replay& replay, const std::filesystem::path& contentDir,
                     const std::function<void()>& afterStep = {});

// Empty when the run ended as the recording did (or the recording has no end to compare);
// otherwise how they differ.
std::string CompareReplay(const Replay& replay, const ReplayRun& run);

// Reads and checks the file: 0 with `out` filled, or 1 after printing one line naming the file
// and its fault.
int LoadReplayFile(const std::string& file, Replay& out);

// The whole command, headless; `window` (when given) opens a window and returns the function to
// call after each step, or an empty one when it could not open (it then printed why).
int RunReplayCommand(const std::string& file, bool json, const BootOptions& boot,
                     const std::function<std::function<void()>(const Replay&)>& window = {});
