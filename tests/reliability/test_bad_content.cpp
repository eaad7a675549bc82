// The executable on a copy of the content with one file spoiled: it must stop with one line
// naming the file, the place and the rule, and a failing exit status, never crash or play on.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>
#include <memory>

#include "game/foundation/ConfigLoader.h"
#include "support/Display.h"
#include "support/Files.h"
#include "engine/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the built game as a child process on a private copy of the content and compares its exit
// status and error text with what each fault should give. The fixture makes the copy, a test
// spoils a file found through Data, Execute runs the command line that Args builds, and Restore
// puts the sound file back so that one fault cannot hide the next. The window test leaves out Args
// to start the game as a player would. The final test starts no process and hands bad text
// straight to ParseConfigText.
struct Outcome {
    int exitCode = -1; // -1 when killed by a signal
    std::string errors;
};

// A run that hangs is killed and shows as exit 137 rather than stalling the suite.
Outcome Execute(const std::string& args) {
    // The order of the redirections matters: standard error is first joined to the pipe, then
    // standard output alone goes to /dev/null. Swapped, both would be thrown away and errors would
    // stay empty.
    const std::string cmd = "timeout -s KILL 120 " + std::string(BULWARK_BINARY) + " " + args + " 2>&1 >/dev/null";
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    // A failed popen leaves exitCode at -1, which matches neither the 0 nor the 1 that the tests
    // expect.
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.errors.append(buf, n);
    // pclose waits for the child, so the pipe is read to its end first; a child with much to say
    // would otherwise block on a full pipe.
    const int st = pclose(p);
    r.exitCode = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return json::parse(in);
}

using test_support::WriteText;
// Sim plays level 1 of world 1, so it meets faults in that level's file; Headless starts the game
// itself and meets the faults in levels of later worlds. Both read the configuration.
enum class Command { Sim, Headless };

// One fault and the line it must cause. Most cases edit the parsed JSON; text serves for faults
// that a parsed document cannot hold, such as a key given twice or a file cut short.
struct Spoil {
    const char* file; // under Data/
    Command command;
    std::function<void(json&)> edit; // empty: the text below replaces the file
    std::string text;
    std::string message; // the whole line after "bulwark: "
};

// The same level under two names: kLevel is relative to Data/ and goes to Data and Restore,
// kLevelSource is how the error line names it. Configuration files appear in errors by their bare
// name.
const char* kLevel = "Levels/World_1/Level_1.json";
const char* kLevelSource = "Data/Levels/World_1/Level_1.json";

class BadContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-content");
        dir = temp->path();
        // Every test gets its own full copy, so the files in BULWARK_CONTENT_DIR are only read,
        // never changed.
        fs::copy(BULWARK_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    }
    void TearDown() override { temp.reset(); }
    fs::path Data(const std::string& file) const { return dir / "content/Data" / file; }
    // Works when the file was rewritten or is gone. A folder or a link to a device at that place
    // must be removed first, because copy_file refuses a target that exists and is not a regular
    // file.
    void Restore(const std::string& file) const {
        fs::copy_file(fs::path(BULWARK_CONTENT_DIR) / "Data" / file, Data(file), fs::copy_options::overwrite_existing);
    }
    // The data folder lies beside the copied content, so runs within one test share it and
    // separate tests do not.
    std::string Args(Command c) const {
        const std::string common =
            " --content-dir " + (dir / "content").string() + " --data-dir " + (dir / "data").string();
        if (c == Command::Sim) return "sim --world 1 --level 1 --difficulty easy --bot basic --seed 1 --json" + common;
        return "--headless --seconds 2" + common;
    }
    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
};

TEST_F(BadContentTest, ASpoiledFileStopsTheGameWithOneLineNamingFilePlaceAndRule) {
    const std::vector<Spoil> cases = {
        // Level templates, read when the battle is played.
        {kLevel, Command::Sim, [](json& j) { j["MAX_WAVE"] = "8"; }, "",
         std::string(kLevelSource) + ": MAX_WAVE: expected an integer"},
        {kLevel, Command::Sim, [](json& j) { j.erase("home"); }, "",
         std::string(kLevelSource) + ": home: missing field"},
        {kLevel, Command::Sim,
         [](json& j) {
             // Soldier is accepted and the unknown name stands second, so the place reported is
             // the zero-based enemies[1].
             j["enemies"] = {"Soldier", "Dragon"};
         },
         "", std::string(kLevelSource) + ": enemies[1]: unknown enemy type \"Dragon\""},
        {kLevel, Command::Sim,
         [](json& j) {
             // The explicit array calls make a list that holds one point, one short of the two a
             // road needs.
             j["roads"][0]["points"] = json::array({json::array({0.0, 0.0})});
         },
         "", std::string(kLevelSource) + ": roads[0].points: a road needs at least 2 points"},
        {kLevel, Command::Sim, [](json& j) { j["iDEBUG_PLAY_LEVEL"] = 9; }, "",
         std::string(kLevelSource) + ": iDEBUG_PLAY_LEVEL: the debug skip must lie between 0 and the wave count"},
        {kLevel, Command::Sim, [](json& j) { j["enemies"].push_back("AirPlane_1"); }, "",
         std::string(kLevelSource) + ": roads: a level with aircraft needs the road \"Road_Air\""},
        {kLevel, Command::Sim, nullptr, "{\"MAX_WAVE\": 8, \"roads\": [",
         std::string(kLevelSource) + ": file: not valid JSON"},
        {kLevel, Command::Sim,
         [](json& j) {
             // 1e30 is a valid JSON number, so it passes the parser and must be caught by the
             // range rule. Roads may run 2 units past the field: 9.6 + 2 = 11.6 across and 5.4 + 2
             // = 7.4 up and down.
             j["roads"][0]["points"][1] = {1e30, -1e30};
         },
         "",
         std::string(kLevelSource) + ": roads[0].points[1]: a road point must lie within x -11.6 to 11.6, y -7.4 to "
                                     "7.4 (the field and its margin)"},
        {kLevel, Command::Sim, [](json& j) { j["MAX_WAVE"] = 2147483647; }, "",
         std::string(kLevelSource) + ": MAX_WAVE: a level has at most 100 waves"},
        {kLevel, Command::Sim, [](json& j) { j["roads"][0]["points"][2] = j["roads"][0]["points"][1]; }, "",
         std::string(kLevelSource) +
             ": roads[0].points[2]: repeats the point before it: a road segment needs a length"},
        {kLevel, Command::Sim, [](json& j) { j["build_spots"] = json::array(); }, "",
         std::string(kLevelSource) + ": build_spots: a level needs at least one build spot"},
        {kLevel, Command::Sim,
         [](json& j) {
             // Only y is wrong, by 0.1 past the edge at -5.4. This point would be fine on a road,
             // but build spots get no margin.
             j["build_spots"][3] = {0.0, -5.5};
         },
         "", std::string(kLevelSource) + ": build_spots[3]: must lie on the play field, x -9.6 to 9.6, y -5.4 to 5.4"},
        {kLevel, Command::Sim,
         [](json& j) {
             j["home"]["position"] = {12.0, 0.0};
         },
         "", std::string(kLevelSource) + ": home.position: must lie on the play field, x -9.6 to 9.6, y -5.4 to 5.4"},
        {kLevel, Command::Sim,
         [](json& j) {
             j["build_spots"] = json::array();
             // Makes 65 spots from x 0.0 to 6.4, all on the field, so the count, one over the
             // limit of 64, is the only fault.
             for (int i = 0; i < 65; ++i) j["build_spots"].push_back({0.1 * i, 0.0});
         },
         "", std::string(kLevelSource) + ": build_spots: at most 64 build spots allowed"},
        {kLevel, Command::Sim,
         [](json& j) {
             // The home's own fields stay as they were; the extra key alone must be refused rather
             // than ignored.
             j["home"]["triger_size"] = {2.0, 2.0};
         },
         "", std::string(kLevelSource) + ": home.triger_size: unknown field"},
        {kLevel, Command::Sim, nullptr, "{\"MAX_WAVE\": 8, \"MAX_WAVE\": 9}",
         std::string(kLevelSource) + ": MAX_WAVE: key given twice"},
        // Every level is checked when the game starts, not only the one a battle opens.
        {"Levels/World_3/Level_17.json", Command::Headless, [](json& j) { j["build_spots"] = json::array(); }, "",
         "Data/Levels/World_3/Level_17.json: build_spots: a level needs at least one build spot"},
        {"Levels/World_4/Level_30.json", Command::Headless,
         [](json& j) {
             j["roads"][0]["points"][0] = {-1e30, 0.0};
         },
         "",
         "Data/Levels/World_4/Level_30.json: roads[0].points[0]: a road point must lie within x -11.6 to 11.6, y -7.4 "
         "to "
         "7.4 (the field and its margin)"},
        // Configuration, read at every start.
        {"Config/Enemies.json", Command::Headless, [](json& j) { j[0]["iBaseHP"] = "lots"; }, "",
         "Enemies.json: [0].iBaseHP: expected an integer"},
        {"Config/Defenders.json", Command::Headless, [](json& j) { j[2].erase("strName"); }, "",
         "Defenders.json: [2].strName: missing field"},
        {"Config/Enemies.json", Command::Sim, [](json& j) { j[1]["eEnemy"] = "Dragon"; }, "",
         "Enemies.json: [1].eEnemy: unknown ENEMY_ID name \"Dragon\""},
        {"Config/GameConfig.json", Command::Headless, [](json& j) { j["ORIGINAL_HEART"] = 0; }, "",
         "GameConfig.json: ORIGINAL_HEART: must be at least 1"},
        {"Config/Worlds.json", Command::Headless, [](json& j) { std::swap(j[0], j[1]); }, "",
         "Worlds.json: [0].eMap: expected \"map1\" (worlds are listed in world order)"},
        {"Config/GameConfig.json", Command::Headless, [](json& j) { j["COIN_PER_WAVE"] = 2147483647; }, "",
         "GameConfig.json: COIN_PER_WAVE: must be at most 100000"},
        {"Config/Enemies.json", Command::Headless, [](json& j) { j[5]["fSpeedMove"] = 1e30; }, "",
         "Enemies.json: [5].fSpeedMove: must be at most 100"},
        {"Config/Defenders.json", Command::Headless, [](json& j) { j[0]["POWER"][6] = 2147483647; }, "",
         "Defenders.json: [0].POWER[6]: must be at most 10000"},
        {"Config/GameConfig.json", Command::Headless, nullptr, "{\"COIN_PER_WAVE\": 25, \"COIN_PER_WAVE\": 30}",
         "GameConfig.json: COIN_PER_WAVE: key given twice"},
        {"Config/Supports.json", Command::Sim, nullptr,
         "[{\"eSupport\": \"freeze\", \"iValueToAdd\": 1, \"iValueToAdd\": 2}]",
         "Supports.json: [0].iValueToAdd: key given twice"},
    };
    // Expectations rather than assertions are used in the loop, so a failing case still reaches
    // Restore and the remaining cases run on sound content.
    for (const Spoil& c : cases) {
        SCOPED_TRACE(c.message);
        // An empty std::function tests as false, which sends the nullptr cases to the plain text
        // branch.
        if (c.edit) {
            json j = ReadJson(Data(c.file));
            c.edit(j);
            WriteText(Data(c.file), j.dump(2));
        } else {
            WriteText(Data(c.file), c.text);
        }
        const Outcome r = Execute(Args(c.command));
        EXPECT_EQ(r.exitCode, 1);
        // The whole error output is compared, so a second line or a missing line end fails the
        // case as well.
        EXPECT_EQ(r.errors, "bulwark: " + c.message + "\n");
        Restore(c.file);
    }
}

TEST_F(BadContentTest, AMissingFileIsNamedWithItsPlace) {
    fs::remove(Data("Config/Supports.json"));
    Outcome r = Execute(Args(Command::Headless));
    EXPECT_EQ(r.exitCode, 1);
    // rfind with position 0 matches only at the start, making this a prefix test; the rest of the
    // line holds a path that changes with the temporary folder.
    EXPECT_EQ(r.errors.rfind("bulwark: Supports.json: (file): cannot be opened at ", 0), 0u) << r.errors;
    // Supports.json must be back before the level is removed: the simulation reads it too and
    // would stop there instead.
    Restore("Config/Supports.json");

    fs::remove(Data(kLevel));
    r = Execute(Args(Command::Sim));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors.rfind(std::string("bulwark: ") + kLevelSource + ": file: cannot be read from ", 0), 0u)
        << r.errors;
    Restore(kLevel);

    // A folder or an endless file where a content file belongs is named, never read.
    for (const char* file : {"Config/Supports.json", kLevel}) {
        SCOPED_TRACE(file);
        fs::remove(Data(file));
        fs::create_directory(Data(file));
        r = Execute(Args(Command::Sim));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find(": is a folder, not a file"), std::string::npos) << r.errors;
        // Looks for the part after the first slash, Supports.json or World_1/Level_1.json, because
        // the two kinds of file are named with different prefixes.
        EXPECT_NE(r.errors.find(std::string(file).substr(std::string(file).find('/') + 1)), std::string::npos)
            << r.errors;
        fs::remove(Data(file));
        // /dev/zero never ends, so a reader that did not check the file type first would run on
        // until the time limit kills it.
        fs::create_symlink("/dev/zero", Data(file));
        r = Execute(Args(Command::Sim));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.errors.find(": is not a regular file"), std::string::npos) << r.errors;
        // Removes the link itself, not the device it points to.
        fs::remove(Data(file));
        Restore(file);
    }
    // 2 << 20 is 2097152 spaces, twice the limit of 1048576 bytes. Leading blanks are legal JSON,
    // so the size must be what stops it, not the syntax.
    WriteText(Data(kLevel), std::string(2 << 20, ' ') + "{}");
    r = Execute(Args(Command::Headless));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors, std::string("bulwark: ") + kLevelSource + ": file: cannot be read from " +
                            Data(kLevel).string() + ": is larger than 1048576 bytes\n");
    Restore(kLevel);

    // The untouched copy plays: the failures above came from the spoiled files alone.
    EXPECT_EQ(Execute(Args(Command::Sim)).exitCode, 0);
}

TEST_F(BadContentTest, ASpoiledInitialStarFileStopsTheGameBeforeItPlays) {
    const std::string file = "InitialStars/UserData_1.xml";
    const std::string shown = "Data/" + file + ": ";
    // Each text replaces the whole file. Column 8 in the first message lies just past the seven
    // letters of "garbage".
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"garbage", shown + "line 1, column 8: not valid XML (No document element found)"},
        {"<World>\n  <Level><D>1</D>", shown + "line 2, column 17: not valid XML (Start-end tags mismatch)"},
        {"<World/>", shown + "root element: must hold at least one level"},
        {"<World><Level><D>1</D></Level></World>",
         shown + "level 1: must hold two fields, the difficulty and the stars"},
        {"<World><Level><D>1</D><S>0</S></Level><Level><D>4</D><S>0</S></Level></World>",
         shown + "level 2, difficulty: must be a whole number from 1 to 3"},
        {"<World><Level><D>1</D><S>three</S></Level></World>",
         shown + "level 1, stars: must be a whole number from 0 to 3"},
        {"<World><Level><D>1</D><S>0</S></Level></World>",
         shown + "root element: must hold the world's 30 levels, holds 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteText(Data(file), c.text);
        for (Command command : {Command::Headless, Command::Sim}) {
            const Outcome r = Execute(Args(command));
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.errors, "bulwark: " + c.message + "\n");
        }
        // The player's folder must still have no star file: the initial stars are checked before
        // anything is copied from them. All cases share this folder, so a file left by one would
        // also fail those after it.
        EXPECT_FALSE(fs::exists(dir / "data/UserData_1.xml"));
    }
    // Once is enough after the loop, since each case overwrites the file completely.
    Restore(file);
    EXPECT_EQ(Execute(Args(Command::Headless)).exitCode, 0);
}

// The game a player starts, in its window, stops before its first screen on a bad level of a
// later world rather than opening an empty battle when that level is played. Named as a window
// test: the sanitizer run checks those without the leak check (X11 and Mesa leak at exit).
class WindowBadContent : public BadContentTest {};

TEST_F(WindowBadContent, ABadLevelStopsTheGameAtItsStart) {
    SKIP_WITHOUT_DISPLAY();
    // The child inherits this variable, so SDL opens its dummy audio driver and the test needs no
    // sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    json j = ReadJson(Data("Levels/World_2/Level_9.json"));
    j["build_spots"] = json::array();
    WriteText(Data("Levels/World_2/Level_9.json"), j.dump(2));
    // Args is not used because it adds either sim or --headless; with the two folders alone the
    // game opens its window.
    const Outcome r = Execute("--content-dir " + (dir / "content").string() + " --data-dir " + (dir / "data").string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors,
              "bulwark: Data/Levels/World_2/Level_9.json: build_spots: a level needs at least one build spot\n");
}

// Text the JSON reader refuses in other ways than a syntax error is still a named fault.
TEST(BadContentText, NumbersBeyondTheRangeAreRefusedWithTheFileName) {
    const char* files[] = {ConfigFiles::kDefenders, ConfigFiles::kEnemies,    ConfigFiles::kSupports,
                           ConfigFiles::kWorlds,    ConfigFiles::kGameConfig, ConfigFiles::kPlatforms};
    for (const char* file : files) {
        // Both numbers lie beyond the range of a double, about 1.8e308. One text is an array and
        // the other an object, and both must fail in the parser, whichever shape the file should
        // have.
        for (const char* text : {"[1e999]", "{\"COIN_PER_WAVE\": -1e400}"}) {
            GameContent content;
            try {
                ParseConfigText(file, text, content);
                // Reached only when nothing was thrown. An exception of another type passes the
                // handler below and fails the test too.
                ADD_FAILURE() << file << " took " << text;
            } catch (const ConfigError& e) {
                EXPECT_EQ(std::string(e.what()).rfind(std::string(file) + ": (file): malformed JSON: ", 0), 0u)
                    << e.what();
            }
        }
    }
    GameContent content;
    // The text is valid JSON here; the file name, not one of the six above, is what must be
    // refused.
    EXPECT_THROW(ParseConfigText("Levels.json", "[]", content), ConfigError);
}

} // namespace
