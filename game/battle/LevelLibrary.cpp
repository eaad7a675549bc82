/*
 * Keeps level definitions in a map by resource path and turns them into engine templates on
 * demand. Load looks for a registered template first, then goes through Definition, which reads
 * the file on a miss, and registers a function that runs the builder on the result. The builder
 * has to be set before Load can register a new level.
 */
#include "game/battle/LevelLibrary.h"

#include <map>
#include <memory>

#include "engine/Log.h"
#include "engine/Template.h"
#include "game/foundation/ContentFolder.h"

namespace {
LevelLibrary::Builder g_builder;
std::map<std::string, std::shared_ptr<const LevelDefinition>> g_definitions;
} // namespace

void LevelLibrary::SetContentDir(std::filesystem::path dir) {
    ContentFolder::SetRoot(std::move(dir));
    g_definitions.clear();
}

const std::filesystem::path& LevelLibrary::ContentDir() { return ContentFolder::Root(); }

void LevelLibrary::SetBuilder(Builder builder) { g_builder = std::move(builder); }

const LevelDefinition& LevelLibrary::Definition(const std::string& resourcePath) {
    auto it = g_definitions.find(resourcePath);
    if (it != g_definitions.end()) return *it->second;
    // A load that throws leaves the map untouched, so the next call for this path reads the file
    // again.
    auto def = std::make_shared<const LevelDefinition>(LoadLevelDefinition(ContentFolder::Root(), resourcePath));
    return *g_definitions.emplace(resourcePath, std::move(def)).first->second;
}

void LevelLibrary::DefineAll(int32_t worlds, int32_t levelsPerWorld) {
    for (int32_t w = 0; w < worlds; ++w)
        for (int32_t l = 0; l < levelsPerWorld; ++l) Definition(LevelResourcePath(w, l));
}

const engine::Template* LevelLibrary::Load(const std::string& resourcePath) {
    if (const engine::Template* t = engine::Templates::Find(resourcePath)) return t;
    try {
        // Fills the map first; otherwise the lookup below would insert a null pointer for a new
        // path.
        Definition(resourcePath);
        std::shared_ptr<const LevelDefinition> def = g_definitions[resourcePath]; // the template keeps it alive
        if (!g_builder) {
            engine::Log::Error("no level builder registered for " + resourcePath);
            return nullptr;
        }
        // The lambda reads g_builder when it spawns, so a builder set later also serves templates
        // registered earlier.
        return engine::Templates::Register(resourcePath, [def](engine::GameObject& root) { g_builder(root, *def); });
    } catch (const LevelError& e) {
        engine::Log::Error(e.what());
        return nullptr;
    }
}

void LevelLibrary::Clear() { g_definitions.clear(); }
