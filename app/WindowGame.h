// The windowed game and the offscreen screenshot command.
#pragma once

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>

#include "CommandLine.h"
#include "game/scenes/GameBoot.h"

// Plays in a window until it closes, the game quits or `interrupted` is set.
int RunWindowedGame(const BootOptions& opts, const volatile std::sig_atomic_t& interrupted);
// `bulwark shot SCENE [--popup SCREEN] [--out FILE.png] [--size WxH]`; without a named data
// folder the shot plays in a scratch one.
int RunShotCommand(const ShotArgs& args, bool namedDataDir, const BootOptions& opts);
// `bulwark script FILE --window [--seed N]`: the script played in a real window, its presses
// sent through SDL's event queue; `shot FILE.png` lines save what the window shows. Exit
// status as for the headless script command.
// The window is `width` x `height` screen points.
int RunWindowScriptCommand(const std::string& file, uint32_t seed, int32_t width, int32_t height,
                           const BootOptions& opts);
// `bulwark replay FILE --window [--json]`: the replay played in a window of the recorded screen's
// size, drawn at 60 frames a second; the player's own pointer and keys do not reach it.
int RunWindowReplayCommand(const std::string& file, bool json, const BootOptions& opts);
// `bulwark icon --out FILE.png [--size N]`: the game's icon, drawn like the rest of its art.
int RunIconCommand(const std::filesystem::path& out, int32_t size);
