// The folder the game's read-only content is read from (Data/Config, Data/Levels,
// Data/InitialStars), set once at boot. Empty until then: paths are relative to the working
// folder.
#pragma once

#include <filesystem>

class ContentFolder {
public:
    static void SetRoot(std::filesystem::path dir);
    static const std::filesystem::path& Root();
};
