// The game started headless on a data folder whose star files or store were damaged: it must
// reach the world selection, restore what it can, keep the damaged copy and say so once.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AppServices.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "game/foundation/TheDataManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"

namespace {

namespace fs = std::filesystem;
using TheEnumManager::MAP;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Initial(int world) {
    return ReadText(fs::path(BULWARK_CONTENT_DIR) / "Data/InitialStars" /
                    ("UserData_" + std::to_string(world) + ".xml"));
}

// The initial file of world 1 with three stars on its first level.
std::string WonFirstLevel() {
    std::string xml = Initial(1);
    const std::string from = "<Star>0</Star>";
    xml.replace(xml.find(from), from.size(), "<Star>3</Star>");
    return xml;
}

int LinesContaining(const std::string& needle) {
    int n = 0;
    for (const std::string& line : engine::Log::Lines()) n += line.find(needle) != std::string::npos;
    return n;
}

void Exec(sqlite3* db, const char* sql) { ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }

class DamagedDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFolder();
        headless::Install();
        engine::AppServices::SetDateOverride(engine::AppServices::Date{2024, 5, 10});
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        if (booted) ShutdownGame();
        booted = false;
        engine::AppServices::SetDateOverride(std::nullopt);
        engine::Log::SetEcho(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A fresh data folder and log, for the next case of a table.
    void Restart() {
        if (booted) ShutdownGame();
        booted = false;
        std::error_code ec;
        fs::remove_all(dir, ec);
        MakeFolder();
    }
    void MakeFolder() {
        engine::Log::Clear();
        std::string tmpl = (fs::temp_directory_path() / "bulwark-damaged-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }

    fs::path StarFile(int world) const { return dir / ("UserData_" + std::to_string(world) + ".xml"); }
    fs::path Store() const { return GameStoreFile(dir); }

    // A previous run: the store has been through its first-run defaults and holds `gems`.
    void PlayedBefore(int gems) {
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open(Store()));
        store.SetInt("FirstTime", 1);
        store.SetInt("GemUser", gems);
        store.SetInt("SkillA", 5);
        ASSERT_TRUE(store.Save());
        store.Close();
    }

    // Boots and plays from the splash until the world selection opens.
    void BootToWorldSelection() {
        BootGame({dir, BULWARK_CONTENT_DIR});
        booted = true;
        engine::SceneManager::LoadSceneNow("Slash");
        for (int frame = 0; frame < 60 * 12 && engine::SceneManager::ActiveSceneName() != "WorldSelection"; ++frame)
            engine::Runtime::Current().Step(1.f / 60.f);
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "WorldSelection");
        ASSERT_NE(TheDataManager::Instance, nullptr);
        ASSERT_EQ(TheDataManager::Instance->MAP_MANAGER.LIST_MAP.size(), 4u);
    }

    static int Stars(MAP map) { return TheDataManager::Instance->MAP_MANAGER.GetMap(map)->iTotalStar(); }
    static int Levels(MAP map) { return TheDataManager::Instance->MAP_MANAGER.GetMap(map)->iTotalLevel(); }

    fs::path dir;
    bool booted = false;
};

struct StarDamage {
    const char* what;
    std::string text;
};

TEST_F(DamagedDataTest, EachDamagedStarFileIsRestoredAndKeptBesideWhileTheOtherWorldsKeepTheirStars) {
    const std::string initial = Initial(2);
    const std::vector<StarDamage> cases = {
        {"empty", ""},
        {"truncated", initial.substr(0, initial.size() / 2)},
        {"not XML", std::string("\x89PNG\r\n\x1a\n\0\0binary", 16)},
        {"no level", "<?xml version=\"1.0\"?>\n<World/>\n"},
        {"a word for stars", "<World><Level><Difficulty>1</Difficulty><Star>three</Star></Level></World>"},
        {"a fraction for difficulty", "<World><Level><Difficulty>1.5</Difficulty><Star>0</Star></Level></World>"},
        {"a level without fields", "<World><Level/></World>"},
    };
    for (const StarDamage& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlayedBefore(42);
        WriteText(StarFile(1), WonFirstLevel());
        WriteText(StarFile(2), c.text);
        BootToWorldSelection();

        EXPECT_EQ(ReadText(StarFile(2)), initial);
        EXPECT_TRUE(ReadText(StarFile(2).string() + ".damaged") == c.text);
        EXPECT_EQ(LinesContaining(StarFile(2).string() + " "), 1);
        EXPECT_EQ(LinesContaining("damaged file kept as " + StarFile(2).string() + ".damaged"), 1);
        EXPECT_EQ(Stars(MAP::map2), 0);
        EXPECT_EQ(Levels(MAP::map2), 30);
        // Nothing else the player had is touched.
        EXPECT_EQ(ReadText(StarFile(1)), WonFirstLevel());
        EXPECT_EQ(Stars(MAP::map1), 3);
        EXPECT_EQ(TheDataManager::Instance->THE_PLAYER.iGem(), 42);
        EXPECT_FALSE(fs::exists(StarFile(1).string() + ".damaged"));
    }
}

TEST_F(DamagedDataTest, MissingStarFilesOfAPlayedGameAreCopiedAgainAndASecondDamageKeepsTheFirstCopy) {
    PlayedBefore(42);
    WriteText(StarFile(1), WonFirstLevel());
    WriteText(StarFile(3), "first damage");
    WriteText(StarFile(3).string() + ".damaged", "older damage");
    BootToWorldSelection();
    EXPECT_EQ(ReadText(StarFile(2)), Initial(2));
    EXPECT_EQ(ReadText(StarFile(4)), Initial(4));
    EXPECT_EQ(ReadText(StarFile(3)), Initial(3));
    EXPECT_EQ(ReadText(StarFile(3).string() + ".damaged"), "older damage");
    EXPECT_EQ(ReadText(StarFile(3).string() + ".damaged-2"), "first damage");
    EXPECT_EQ(Stars(MAP::map1), 3);
}

struct StoreDamage {
    const char* what;
    bool movedAside;  // false: the file is usable as it stands
    void (*make)(const fs::path& store);
};

TEST_F(DamagedDataTest, ADamagedStoreIsMovedAsideAndTheGameStartsWithTheFirstRunDefaults) {
    const std::vector<StoreDamage> cases = {
        {"empty", false, [](const fs::path& f) { WriteText(f, ""); }},
        {"not SQLite", true, [](const fs::path& f) { WriteText(f, std::string(600, 'x') + "not a database"); }},
        {"a damaged header", true,
         [](const fs::path& f) {
             std::string bytes = ReadText(f);
             for (size_t i = 16; i < 100 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xff);
             WriteText(f, bytes);
         }},
        {"truncated", true,
         [](const fs::path& f) {
             const std::string bytes = ReadText(f);
             WriteText(f, bytes.substr(0, bytes.size() / 2));
         }},
        {"another program's table", true,
         [](const fs::path& f) {
             fs::remove(f);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             Exec(db, "CREATE TABLE prefs (name TEXT, blob BLOB); INSERT INTO prefs VALUES ('GemUser', x'00');");
             sqlite3_close(db);
         }},
    };
    for (const StoreDamage& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlayedBefore(42);
        const std::string before = ReadText(Store());
        c.make(Store());
        const std::string damaged = ReadText(Store());
        ASSERT_FALSE(damaged == before);
        BootToWorldSelection();

        const engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(TheDataManager::Instance->THE_PLAYER.iGem(), 180);
        EXPECT_EQ(TheDataManager::Instance->THE_PLAYER.iSupport_LevelUp(), 2);
        EXPECT_EQ(store.GetInt("FirstTime"), 1);
        EXPECT_EQ(fs::exists(Store().string() + ".damaged-1"), c.movedAside);
        if (c.movedAside) {
            EXPECT_TRUE(ReadText(Store().string() + ".damaged-1") == damaged);
            EXPECT_EQ(LinesContaining("key-value store " + Store().string() + " is damaged"), 1);
        }
        // The fresh store is saved to disk: the defaults survive the next start.
        ShutdownGame();
        booted = false;
        ASSERT_TRUE(engine::KeyValueStore::Instance().Open(Store()));
        EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("GemUser"), 180);
        engine::KeyValueStore::Instance().Close();
    }
}

TEST_F(DamagedDataTest, StoreRowsOfTheWrongTypeReadAsMissingAndTheRestIsKept) {
    PlayedBefore(42);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        Exec(db, "INSERT OR REPLACE INTO prefs VALUES ('SkillFreeze', 'int', 'many', NULL);"
                 "INSERT OR REPLACE INTO prefs VALUES ('SkillDefense', 'int', 99999999999, NULL);"
                 "INSERT OR REPLACE INTO prefs VALUES ('Music', 'colour', NULL, 'off');");
        sqlite3_close(db);
    }
    BootToWorldSelection();
    const ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    EXPECT_EQ(player.iGem(), 42);
    EXPECT_EQ(player.iSupport_LevelUp(), 5);
    EXPECT_EQ(player.iSupport_Freeze(), 0);
    EXPECT_EQ(player.iSupport_HomeDefense(), 0);
    EXPECT_NE(engine::KeyValueStore::Instance().GetString("Music"), "off");
    for (const char* key : {"SkillFreeze", "SkillDefense", "Music"})
        EXPECT_EQ(LinesContaining(std::string("ignoring key \"") + key + "\""), 1) << key;
}

TEST_F(DamagedDataTest, AStartFinishesAVictoryCutShortAndNeverPaysItTwice) {
    const struct { const char* what; int gemsOnDisk; std::string note; int stars, gems; } cases[] = {
        {"killed before the gems", 42, "victory 1 1 3 2 42 67\n", 6, 67},
        {"killed after the gems", 67, "victory 1 1 3 2 42 67\n", 6, 67},
        {"the balance moved on", 50, "victory 1 1 3 2 42 67\n", 6, 50},
        {"not a note", 42, "victory 1 1 9 2 42 67\n", 3, 42},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        PlayedBefore(c.gemsOnDisk);
        WriteText(StarFile(1), WonFirstLevel());
        WriteText(dir / "victory.journal", c.note);
        BootToWorldSelection();
        EXPECT_EQ(Stars(MAP::map1), c.stars);
        EXPECT_EQ(TheDataManager::Instance->MAP_MANAGER.GetMap(MAP::map1)->GetLevel(1)->eDifficuft,
                  c.stars == 6 ? TheEnumManager::DIFFICUFT::Hard : TheEnumManager::DIFFICUFT::Easy);
        EXPECT_EQ(TheDataManager::Instance->THE_PLAYER.iGem(), c.gems);
        EXPECT_FALSE(fs::exists(dir / "victory.journal"));
        EXPECT_EQ(LinesContaining("victory.journal"), c.stars == 6 ? 0 : 1);
    }
    // A reset forgets a victory that was never finished.
    WriteText(dir / "victory.journal", "victory 1 1 3 2 42 67\n");
    TheDataManager::Instance->ResetMyGame();
    EXPECT_FALSE(fs::exists(dir / "victory.journal"));
}

}  // namespace
