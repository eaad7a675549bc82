// A monkey that plays the game headless with random legal inputs (taps on the field, clicks on
// every button on screen, so supports, speed, pause, popups and scene changes too) and checks
// the game's invariants after every frame. Its inputs come from its own generator and the game's
// randomness from engine::Random seeded with the same seed, so a seed replays the same run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "game/scenes/GameBoot.h"

struct MonkeyOptions {
    uint32_t seed = 1;
    int64_t frames = 0;            // stop after this many frames; 0: no limit
    double wallSeconds = 0.0;      // stop after this much real time; 0: no limit
    std::filesystem::path dataDir; // empty: a fresh temporary folder, removed afterwards
    std::filesystem::path contentDir;
};

struct MonkeyReport {
    int64_t frames = 0;
    int64_t clicks = 0;
    int64_t taps = 0;
    int64_t battles = 0; // times the battle scene was entered
    int64_t sceneChanges = 0;
    uint64_t digest = 0;      // of the scenes, coins, hearts and gems seen, frame by frame
    std::string failure;      // the first broken invariant, empty when none
    bool interrupted = false; // SIGINT or SIGTERM ended the run early
};

// Throws std::exception for bad content, like the game.
MonkeyReport RunMonkey(const MonkeyOptions& opts);

// `bulwark monkey [--minutes M] [--frames N] [--seed S]`: returns the process exit status,
// 1 when an invariant broke, 128 + the signal when SIGINT or SIGTERM stopped it.
int RunMonkeyCommand(MonkeyOptions opts, const BootOptions& boot);
