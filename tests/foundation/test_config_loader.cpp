/*
 * Tests the configuration loader against the shipped content and against damaged copies of it. The
 * shipped files are loaded and compared with their raw JSON, with recomputed values and with a few
 * balance bounds. For the damaged cases, a fresh temporary copy is spoiled in one way, and
 * LoadConfig must throw a ConfigError whose text starts with the file, the field and the rule. The
 * last test fills a GameContent by hand and checks that ResolvePrefabs turns template names into
 * pointers. Expected messages quote array positions in the shipped files, so reordering records
 * there means changing the cases here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/Template.h"
#include "game/foundation/CharacterLists.h"
#include "game/foundation/ConfigLoader.h"
#include "game/foundation/Formulas.h"

namespace {

namespace fs = std::filesystem;
using namespace TheEnumManager;
using nlohmann::json;

// This is the content root, not the configuration folder: LoadConfig takes the directory above
// Data/Config. The tests only read from it, and edits go to a ScratchContent copy.
const fs::path kContent = BULWARK_CONTENT_DIR;

TEST(ShippedConfig, LoadsEveryRecord) {
    const GameContent c = LoadConfig(kContent);
    EXPECT_EQ(c.LIST_DEFENDER.size(), 6u);
    EXPECT_EQ(c.LIST_ENEMY.size(), 14u);
    EXPECT_EQ(c.LIST_ITEM_CONFIG.size(), 4u);
    // ASSERT rather than EXPECT, because the next line indexes element 0 and must not run on an
    // empty list.
    ASSERT_EQ(c.LIST_MAP_CONFIG.size(), 4u);
    EXPECT_EQ(c.LIST_MAP_CONFIG[0].strName, "Green Valley");

    // The game configuration is tuned content: the record holds exactly what the file says.
    const GameConfgData& g = c.GAME_CONFIG;
    // The file is parsed a second time without the loader, so retuning a value needs no change
    // here. A key absent from the file makes at() throw, which fails the test.
    std::ifstream in(kContent / "Data/Config/GameConfig.json");
    const nlohmann::json raw = nlohmann::json::parse(in);
    EXPECT_EQ(g.COIN_PER_WAVE, raw.at("COIN_PER_WAVE").get<int32_t>());
    EXPECT_EQ(g.ORIGINAL_HEART, raw.at("ORIGINAL_HEART").get<int32_t>());
    EXPECT_EQ(g.UNIT_GEM_TO_COIN, raw.at("UNIT_GEM_TO_COIN").get<int32_t>());
    EXPECT_EQ(g.UNIT_COIN_PER_DEFENDER_POWER, raw.at("UNIT_COIN_PER_DEFENDER_POWER").get<int32_t>());
    EXPECT_EQ(g.PRICE_GEM_TO_SPIN_THE_WHEEL, raw.at("PRICE_GEM_TO_SPIN_THE_WHEEL").get<int32_t>());
    EXPECT_EQ(g.FREE_COIN_WHEN_COMPLETE_VIDEO_ADS, raw.at("FREE_COIN_WHEN_COMPLETE_VIDEO_ADS").get<int32_t>());

    ASSERT_FALSE(c.LIST_INFO_GAME.empty());
    EXPECT_EQ(c.LIST_INFO_GAME[0].ePlatform, PLATFORM::android);

    CharacterLists lists{c.LIST_DEFENDER, c.LIST_ENEMY};
    // Lookup is by identifier and can yield null, so each pointer is asserted before it is
    // dereferenced.
    const EnemyConfigData* tank = lists.GetEnemyData(ENEMY_ID::Tank_2);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->eEnemyGroup, GROUP_ENEMY::Tank);
    EXPECT_EQ(tank->strPrefab, "Enemy_Tank_2");
    const DefenderData* flak = lists.GetDefenderData(DEFENDER::cannon_airplane);
    ASSERT_NE(flak, nullptr);
    EXPECT_EQ(flak->eDefenderCanKill, DEFENDER_CAN_KILL::airforce_only);
    EXPECT_EQ(flak->strPrefab, "Defender_cannon_airplane");
}

// The stored lists are what the authoring command produces from BASE_POWER and iBienThienSpeed.
TEST(ShippedConfig, StoredPowerAndDamageEqualTheAuthoringCalculation) {
    // The range is a member of the temporary GameContent, which keeps the whole temporary alive
    // until the loop ends. Going through a function that returns a reference instead would not
    // extend it under the rules before C++23.
    for (const DefenderData& d : LoadConfig(kContent).LIST_DEFENDER) {
        // The calculation overwrites its own record, so it runs on a copy and the stored lists
        // stay available for comparison.
        DefenderData recomputed = d;
        recomputed.Calculator_PowerToDamage();
        EXPECT_EQ(d.POWER, recomputed.POWER) << Name(d.eDefender);
        EXPECT_EQ(d.LIST_DAMAGE, recomputed.LIST_DAMAGE) << Name(d.eDefender);
    }
}

// Balance the later Parts rely on: a level's starting coins (at least 110) buy a first defender,
// aircraft can be shot at, and some ground type carries soldiers.
TEST(ShippedConfig, FirstValuesFitTheBattle) {
    const GameContent c = LoadConfig(kContent);
    // 1 << 30 is 1073741824, which still fits in int32_t and lies far above the bound of 110, so
    // an empty defender list fails the check below instead of passing it.
    int32_t cheapest = 1 << 30;
    bool antiAir = false;
    for (const DefenderData& d : c.LIST_DEFENDER) {
        cheapest = std::min(cheapest, Formulas::BuildPrice(d.POWER, c.GAME_CONFIG.UNIT_COIN_PER_DEFENDER_POWER));
        // Both airforce_only and all can hit aircraft, so a defender counts unless it is
        // infantry_only.
        antiAir = antiAir || d.eDefenderCanKill != DEFENDER_CAN_KILL::infantry_only;
    }
    EXPECT_LE(cheapest, 110);
    EXPECT_TRUE(antiAir);
    int carriers = 0;
    for (const EnemyConfigData& e : c.LIST_ENEMY) {
        carriers += e.iSoldierToBring > 0 ? 1 : 0;
        EXPECT_TRUE(e.iSoldierToBring == 0 || e.eKindOfEnemy == KIND_OF_ENEMY::infantry) << Name(e.eEnemy);
    }
    // Without this check, a list in which no enemy carries soldiers would pass the loop above
    // without testing the ground-only rule.
    EXPECT_GT(carriers, 0);
}

// A copy of the shipped configuration in a temporary folder, removed again on scope exit.
class ScratchContent {
public:
    // temp_ is initialised before this body runs, so Dir() is already usable. The folders must
    // exist first because copy_file does not create parent directories, and it throws on a
    // subdirectory, so Data/Config has to hold plain files only.
    ScratchContent() {
        fs::create_directories(Dir());
        for (const auto& entry : fs::directory_iterator(kContent / "Data" / "Config"))
            fs::copy_file(entry.path(), Dir() / entry.path().filename());
    }

    const fs::path& Root() const { return temp_.path(); }
    fs::path Dir() const { return Root() / "Data" / "Config"; }

private:
    engine::TempDir temp_{"bulwark-config"};
};

using Spoil = std::function<void(const fs::path& dir)>;

// Returns a step that parses one file, lets change alter the JSON and writes it back. The closure
// keeps only the file pointer, so pass a string literal or something else that outlives the case
// table.
Spoil Edit(const char* file, std::function<void(json&)> change) {
    return [=](const fs::path& dir) {
        json j;
        // The reader is a temporary and closes at the end of this statement, before the same path
        // is opened for writing. The writer below likewise flushes and closes before LoadConfig
        // runs.
        std::ifstream(dir / file) >> j;
        change(j);
        std::ofstream(dir / file) << j.dump(2);
    };
}

// Replaces the whole file, which also allows text that does not parse as JSON and so could not
// come from Edit.
Spoil Write(const char* file, const char* text) {
    return [=](const fs::path& dir) { std::ofstream(dir / file) << text; };
}

TEST(BrokenConfig, EachFaultNamesFileFieldAndRule) {
    struct Case {
        Spoil spoil;
        std::string message;
    };
    // Each message is a prefix made of file, field path and rule, with (file) or (root) where no
    // single field is at fault. Positions count from 0: erasing fSpeedMove from j[3] must report
    // [3].fSpeedMove. Some edits break two rules and so fix which is reported: copying the
    // identifier of [4] into [5] also leaves the old identifier of [5] without a record, yet the
    // duplicate is expected.
    const std::vector<Case> cases = {
        {[](const fs::path& d) { fs::remove(d / "Supports.json"); }, "Supports.json: (file): cannot be opened at "},
        {Write("Worlds.json", "[{\"eMap\": \"map1\",]"), "Worlds.json: (file): malformed JSON: "},
        {Write("GameConfig.json", "[]"), "GameConfig.json: (root): expected an object"},
        {Write("Enemies.json", "{}"), "Enemies.json: (root): expected an array"},
        {Edit("Enemies.json", [](json& j) { j[3].erase("fSpeedMove"); }),
         "Enemies.json: [3].fSpeedMove: missing field"},
        {Edit("Enemies.json", [](json& j) { j[3]["fSpeedMove"] = "fast"; }),
         "Enemies.json: [3].fSpeedMove: expected a number"},
        {Edit("Enemies.json", [](json& j) { j[2]["eEnemy"] = "Tank_9"; }),
         "Enemies.json: [2].eEnemy: unknown ENEMY_ID name \"Tank_9\""},
        {Edit("Enemies.json", [](json& j) { j[5]["eEnemy"] = j[4]["eEnemy"]; }),
         "Enemies.json: [5].eEnemy: duplicate record for \"Car_1\" (first at [4])"},
        {Edit("Enemies.json", [](json& j) { j[9]["fSpeedMove"] = 0; }),
         "Enemies.json: [9].fSpeedMove: must be above 0"},
        {Edit("Enemies.json", [](json& j) { j[8]["iCoin"] = -1; }), "Enemies.json: [8].iCoin: must be at least 0"},
        {Edit("Enemies.json", [](json& j) { j[0]["eKindOfEnemy"] = "infantry"; }),
         "Enemies.json: [0].eKindOfEnemy: must be airforce for an AirPlane identifier"},
        {Edit("Enemies.json", [](json& j) { j.erase(8); }), "Enemies.json: eEnemy: no record for \"Soldier\""},
        {Edit("Defenders.json", [](json& j) { j[1]["BASE_POWER"] = 20.5; }),
         "Defenders.json: [1].BASE_POWER: expected an integer"},
        {Edit("Defenders.json", [](json& j) { j[0]["POWER"].erase(6); }),
         "Defenders.json: [0].POWER: expected 7 entries, found 6"},
        {Edit("Defenders.json", [](json& j) { j[2]["LIST_DAMAGE"].push_back(5); }),
         "Defenders.json: [2].LIST_DAMAGE: expected 7 entries, found 8"},
        {Edit("Defenders.json", [](json& j) { j[0]["POWER"][3] = "38"; }),
         "Defenders.json: [0].POWER[3]: expected an integer"},
        {Edit("Defenders.json", [](json& j) { j[0]["POWER"][3] = 1; }),
         "Defenders.json: [0].POWER[3]: must not be below the previous level"},
        {Edit("Defenders.json", [](json& j) { j.erase(3); }), "Defenders.json: eDefender: no record for \"cannon\""},
        {Edit("Supports.json", [](json& j) { j[0]["iPrice"] = 3; }), "Supports.json: [0].iPrice: unknown field"},
        {Edit("Supports.json", [](json& j) { j.erase(3); }), "Supports.json: eSupport: no record for \"home_defense\""},
        {Edit("Worlds.json", [](json& j) { std::swap(j[0], j[1]); }),
         "Worlds.json: [0].eMap: expected \"map1\" (worlds are listed in world order)"},
        {Edit("GameConfig.json", [](json& j) { j["UNIT_GEM_TO_COIN"] = 0; }),
         "GameConfig.json: UNIT_GEM_TO_COIN: must be at least 1"},
        {Edit("GameConfig.json", [](json& j) { j["ORIGINAL_HEART"] = 5000000000LL; }),
         "GameConfig.json: ORIGINAL_HEART: integer out of the 32-bit range"},
        {Edit("Platforms.json", [](json& j) { j[0]["strLinkLike"] = "ftp://example.org"; }),
         "Platforms.json: [0].strLinkLike: expected an http or https link"},
        {Edit("Platforms.json", [](json& j) { j[0]["strAdmob_Id_Banner"] = ""; }),
         "Platforms.json: [0].strAdmob_Id_Banner: must not be empty"},
        {Edit("Platforms.json",
              [](json& j) {
                  // Setting both records makes the clash independent of what record 1 holds. It
                  // also leaves no android record, but the duplicate must be reported first.
                  j[0]["ePlatform"] = "facebook";
                  j[1]["ePlatform"] = "facebook";
              }),
         "Platforms.json: [1].ePlatform: duplicate record for \"facebook\" (first at [0])"},
        {Edit("Platforms.json", [](json& j) { j[0]["ePlatform"] = "facebook"; }),
         "Platforms.json: ePlatform: no record for \"android\""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        // A new copy for each case keeps one fault from leaking into the next.
        ScratchContent scratch;
        cases[i].spoil(scratch.Dir());
        try {
            LoadConfig(scratch.Root());
            // Reached only when LoadConfig returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "loaded despite the fault";
        } catch (const ConfigError& e) {
            // Only the start is compared, since some messages go on with a path or with parser
            // detail.
            EXPECT_THAT(e.what(), ::testing::StartsWith(cases[i].message));
        }
    }
}

TEST(ResolvePrefabs, SetsTemplatesByNameAndNamesAMissingOne) {
    const engine::Template* defender = engine::Templates::Register("FoundationTest_Defender", {});
    const engine::Template* enemy = engine::Templates::Register("FoundationTest_Enemy", {});
    GameContent c;
    c.LIST_DEFENDER.resize(1);
    c.LIST_DEFENDER[0].strPrefab = "FoundationTest_Defender";
    // Two enemies share one name, and the second is the one checked, so resolving just the first
    // record would not pass.
    c.LIST_ENEMY.resize(2);
    c.LIST_ENEMY[0].strPrefab = "FoundationTest_Enemy";
    c.LIST_ENEMY[1].strPrefab = "FoundationTest_Enemy";
    ResolvePrefabs(c);
    EXPECT_EQ(c.LIST_DEFENDER[0].objPrefab, defender);
    EXPECT_EQ(c.LIST_ENEMY[1].objPrefab, enemy);

    // Only record 1 is spoiled, so the error has to carry its index and the enemy file's name
    // although the records before it still resolve.
    c.LIST_ENEMY[1].strPrefab = "FoundationTest_Unregistered";
    try {
        ResolvePrefabs(c);
        ADD_FAILURE() << "resolved an unknown template";
    } catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "Enemies.json: [1].strPrefab: no template named \"FoundationTest_Unregistered\"");
    }
}

} // namespace
