// Start-up of the game process: data folder and store, content, scenes and templates.
#pragma once

#include <filesystem>

struct BootOptions {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
};

// The store's file inside a data folder.
std::filesystem::path GameStoreFile(const std::filesystem::path& dataDir);
// Throws std::exception with a message naming the file and field when content is bad.
void BootGame(const BootOptions& opts);
// Destroys every object and closes the store.
void ShutdownGame();
