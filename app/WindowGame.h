// The windowed game and the offscreen screenshot command. They are built into a module of their
// own (bulwark-window.so beside the executable) that the executable loads only when one of them
// runs: the SDL libraries and the seventy libraries they bring would otherwise be loaded by every
// headless run too, and loading them takes a headless process longer than playing a whole
// simulated battle.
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
// `bulwark replay FILE --window [--out FILE.png] [--json]`: the replay played in a window of the
// recorded screen's size, drawn at 60 frames a second; the player's own pointer and keys do not
// reach it. `out` (unless empty) gets the last frame the window shows: the battle's end.
int RunWindowReplayCommand(const std::string& file, bool json, const std::filesystem::path& out,
                           const BootOptions& opts);
// `bulwark icon --out FILE.png [--size N]`: the game's icon, drawn like the rest of its art.
int RunIconCommand(const std::filesystem::path& out, int32_t size);

// The commands above, as the module hands them to the executable.
struct WindowCommands {
    int (*windowedGame)(const BootOptions& opts, const volatile std::sig_atomic_t& interrupted);
    int (*shot)(const ShotArgs& args, bool namedDataDir, const BootOptions& opts);
    int (*windowScript)(const std::string& file, uint32_t seed, int32_t width, int32_t height, const BootOptions& opts);
    int (*icon)(const std::filesystem::path& out, int32_t size);
    int (*windowReplay)(const std::string& file, bool json, const std::filesystem::path& out, const BootOptions& opts);
};
// The module's one entry point, looked up by this name.
extern "C" const WindowCommands* BulwarkWindowCommands();
inline constexpr const char* kWindowModuleEntry = "BulwarkWindowCommands";
inline constexpr const char* kWindowModuleFile = "bulwark-window.so";
