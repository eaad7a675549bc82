// A data root over a fresh temporary data folder, with the game's four worlds and its initial
// star files; helpers to write, read and load the star files.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>

#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TempDir.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/battle/LevelLibrary.h"
#include "game/progression/TheDataManager.h"
#include "game/foundation/TheEventManager.h"
#include "game/progression/InitDataToSDAndroid.h"
#include "game/progression/ThePathDataManager.h"
#include "support/Files.h"
#include "game/scenes/GameBoot.h"

namespace progression_test {

using TheEnumManager::MAP;
namespace fs = std::filesystem;

using test_support::ReadText;
// A star document of `levels` levels, the first `stars.size()` of them with those stars.
inline std::string StarDocument(const std::vector<int>& stars, int levels = 30, int difficulty = 1) {
    std::string xml = "<?xml version=\"1.0\"?>\n<World>\n";
    for (int i = 0; i < levels; ++i) {
        const int s = i < static_cast<int>(stars.size()) ? stars[static_cast<size_t>(i)] : 0;
        xml += "  <Level>\n    <Difficulty>" + std::to_string(difficulty) + "</Difficulty>\n    <Star>" +
               std::to_string(s) + "</Star>\n  </Level>\n";
    }
    return xml + "</World>\n";
}

class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        engine::KeyValueStore::Instance().Close(); // an empty in-memory store
        engine::Log::Clear();
        temp = std::make_unique<engine::TempDir>("bulwark-stars");
        dir = temp->path();
        engine::DataFolder::SetRoot(dir);
        LevelLibrary::SetContentDir(BULWARK_CONTENT_DIR);
        engine::BuildScope scope;
        dm = engine::CreateObject("TheDataManager")->AddComponent<TheDataManager>();
        const char* names[] = {"Green Valley", "Dry Canyon", "Frozen Pass", "Iron Coast"};
        for (int i = 0; i < 4; ++i) dm->LIST_MAP_DATA.push_back({static_cast<MAP>(i), names[i]});
    }
    void TearDown() override {
        ResetGlobals();
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        temp.reset();
    }

    static fs::path StarFile(MAP map) { return ThePathDataManager::GetPath_UserData(map); }
    static std::string Initial(MAP map) { return ReadText(ThePathDataManager::GetPath_InitialUserData(map)); }
    static void Write(MAP map, const std::string& text) { std::ofstream(StarFile(map), std::ios::binary) << text; }
    void CopyInitialFiles() {
        InitDataToSDAndroid::CopyMissingFiles(InitDataToSDAndroid::LoadInitialStarFiles(BULWARK_CONTENT_DIR));
    }
    MapManager& Model() { return dm->MAP_MANAGER; }
    MapManager::Map& World(MAP map) {
        MapManager::Map* w = Model().GetMap(map);
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Initial files everywhere except where a test wrote its own, then the model.
    void Load() {
        CopyInitialFiles();
        Model().Init();
    }

    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
    TheDataManager* dm = nullptr;
};

} // namespace progression_test
