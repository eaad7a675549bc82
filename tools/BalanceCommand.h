// `bulwark balance`: plays every level with several seeds and one or more bots in worker
// processes of the same executable (`sim --batch`, one per job, each playing battle after
// battle), then writes a Markdown report, a PNG chart of the outcome per level and difficulty
// and an SVG chart of the difficulty curve.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/scenes/GameBoot.h"

struct BalanceOptions {
    std::filesystem::path exe = "/proc/self/exe"; // a bulwark executable that has `sim`
    std::filesystem::path contentDir;
    std::vector<std::string> bots{"strong"};
    int32_t seeds = 3;
    std::vector<std::string> difficulties{"easy", "normal", "hard"};
    std::vector<int32_t> worlds{1, 2, 3, 4};
    std::vector<int32_t> levels;        // empty: all 30
    int32_t jobs = 0;                   // worker processes; 0: one per core
    double childTimeoutSeconds = 300.0; // per battle
    bool progress = true;               // a progress bar on stderr
};

struct BalanceRun {
    std::string bot;
    int32_t world = 0, level = 0, seed = 0;
    std::string difficulty;
    bool finished = false; // the child printed a result
    bool win = false;
    int32_t hearts = 0;
    std::map<std::string, int32_t> defenders; // by kind, when the field held the most
    std::string error;                        // why a run has no result
};

struct BalanceCell {
    int32_t runs = 0, wins = 0, hearts = 0;
    double WinRate() const { return runs ? static_cast<double>(wins) / runs : 0.0; }
    double MeanHearts() const { return runs ? static_cast<double>(hearts) / runs : 0.0; }
};

// Every run, in the order of the options (bot, difficulty, world, level, seed). Returns early,
// with the children stopped, when SIGINT or SIGTERM arrives.
std::vector<BalanceRun> RunBalance(const BalanceOptions& opts);

// The Markdown report of a set of runs.
std::string BalanceMarkdown(const std::vector<BalanceRun>& runs, const BalanceOptions& opts);
// The chart: per bot, win rate and mean hearts left per level, one colour per difficulty.
std::vector<uint8_t> BalanceChartPng(const std::vector<BalanceRun>& runs, const BalanceOptions& opts);
// The curve: win rate per third of each world, one line per bot and difficulty.
std::string BalanceCurveSvg(const std::vector<BalanceRun>& runs, const BalanceOptions& opts);

// One balance goal and where the runs leave it. Goals whose bot or difficulty was not played
// are left out.
struct BalanceTarget {
    std::string goal, now;
    bool met = false;
};
std::vector<BalanceTarget> BalanceTargets(const std::vector<BalanceRun>& runs, const BalanceOptions& opts);

// An RGB image as a PNG file (stored deflate blocks: no compression library needed).
std::vector<uint8_t> EncodePng(int32_t width, int32_t height, const std::vector<uint8_t>& rgb);

// Writes README.md and balance.png into `out`. SIGINT or SIGTERM stops the children and writes
// nothing; the exit status is then 128 + the signal.
int RunBalanceCommand(BalanceOptions opts, const std::filesystem::path& out, const BootOptions& boot);
