// Start-up of the game process: data folder and store, content, scenes and templates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

struct BootOptions {
    std::filesystem::path dataDir = {};
    std::filesystem::path contentDir = {};
    // Nothing of the run is kept: the store is not opened (it lives in memory) and files written
    // into the data folder are not brought to the disk. For runs whose data folder is thrown
    // away after them (the simulator's), where making the store's file and syncing the writes
    // took longer than much of the battle.
    bool scratch = false;
    // Every level file is read and checked at start, so a broken one is reported before a
    // player reaches it. A run that plays one level it names (the simulator's) checks that one
    // itself and leaves the others unread.
    bool checkAllLevels = true;
};

// The exit status of a process refused because another one owns its data folder (the
// "temporary failure" of sysexits: the player may try again once the other one ends).
constexpr int kExitDataFolderInUse = 75;

struct DataFolderInUse : std::runtime_error {
    explicit DataFolderInUse(const std::filesystem::path& dataDir);
};

// Takes the data folder for this process (creating it), so that two games never save over
// each other. Throws DataFolderInUse when another process holds it, std::runtime_error when
// the lock file is not a plain file; a read-only folder is logged and played on (nothing can
// be saved there). Already holding it is a no-op.
void LockDataFolder(const std::filesystem::path& dataDir);

// The store's file inside a data folder.
std::filesystem::path GameStoreFile(const std::filesystem::path& dataDir);
// Locks the data folder first (see LockDataFolder). Throws std::exception with a message
// naming the file and field when content is bad.
void BootGame(const BootOptions& opts);
// Destroys every object, closes the store and lets go of the data folder.
void ShutdownGame();
// Puts every process-wide system back as a fresh start has it, so that a run (a test, a monkey
// run) sees nothing an earlier one left: the objects, scenes, templates and engine systems, the
// event buses, the formulas' context, the time scale, the date override, the link opener, a
// pending quit, the start-up advert's once-a-run mark and the next video gift. The generator is
// seeded only when a seed is given, so a test can still see it unseeded. The store and the data
// folder are ShutdownGame's.
void ResetGlobals(std::optional<uint32_t> seed = std::nullopt);
