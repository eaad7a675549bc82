// The bulwark command line: one parser for every command. Values are typed and checked against
// their ranges while parsing, so a command starts only with arguments it can use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/BalanceCommand.h"
#include "tools/Monkey.h"
#include "tools/Simulator.h"

struct ShotArgs {
    std::string scene;
    std::vector<std::string> place; // "world=2", "level=7", "difficulty=hard"
    std::optional<std::string> popup;
    std::string out; // empty: SCENE.png
    int32_t width = 1280, height = 720;
};

struct CommandLine {
    std::string command;              // "" (the game), "prefs", "sim", "script", "shot", ...
    std::filesystem::path dataDir;    // empty: the default data folder
    std::filesystem::path contentDir; // empty: found beside the build or the install
    bool headless = false;
    std::optional<double> seconds; // of game time, headless

    SimOptions sim;
    bool json = false;
    bool simBatch = false; // sim: the battles named on standard input
    std::string scriptFile;
    std::string replayFile;
    uint32_t seed = 1;                              // of the script
    bool window = false;                            // script, replay
    int32_t scriptWidth = 1280, scriptHeight = 720; // of the script's window
    ShotArgs shot;
    BalanceOptions balance;
    MonkeyOptions monkey;
    std::filesystem::path out; // gen-levels, balance, icon
    int32_t iconSize = 256;
};

// Parses argv into `cl`. Returns -1 when the command should run; otherwise the exit status to
// end with, after printing: 0 for --help and --version, 2 for a usage error, whose one line
// names the flag or argument and what it needs.
int ParseCommandLine(int argc, char** argv, CommandLine& cl);
