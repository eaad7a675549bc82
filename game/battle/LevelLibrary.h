// Level templates by resource path ("Data/Levels/World_1/Level_1"): each file is read and
// checked once, then spawned as often as the battle is entered.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "game/battle/LevelDefinition.h"

namespace engine {
class GameObject;
class Template;
} // namespace engine

class LevelLibrary {
public:
    // Builds the level object tree of a definition under `root` (the scenes provide it).
    using Builder = std::function<void(engine::GameObject& root, const LevelDefinition& def)>;

    // Sets the game's content folder (ContentFolder) and forgets the definitions read so far.
    static void SetContentDir(std::filesystem::path dir);
    static const std::filesystem::path& ContentDir();
    static void SetBuilder(Builder builder);

    // The level's definition; throws LevelError when the file is missing or breaks a rule.
    static const LevelDefinition& Definition(const std::string& resourcePath);
    // Reads and checks the file of every level of `worlds` worlds of `levelsPerWorld` levels, so
    // bad content stops the game at its start rather than in a battle. Throws LevelError naming
    // the first bad file.
    static void DefineAll(int32_t worlds, int32_t levelsPerWorld);
    // The level's template, or null after logging the fault.
    static const engine::Template* Load(const std::string& resourcePath);
    static void Clear();
};
