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
#include <memory>

#include "engine/AppServices.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "support/Files.h"

namespace {

namespace fs = std::filesystem;
using TheEnumManager::MAP;

using test_support::ReadText;
using test_support::WriteText;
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

void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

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
        temp.reset();
    }
    // A fresh data folder and log, for the next case of a table.
    void Restart() {
        if (booted) ShutdownGame();
        booted = false;
        temp.reset();
        MakeFolder();
    }
    void MakeFolder() {
        engine::Log::Clear();
        temp = std::make_unique<engine::TempDir>("bulwark-damaged");
        dir = temp->path();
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

    std::unique_ptr<engine::TempDir> temp;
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

// A store damaged one way. `outside` is a path beyond the data folder that links point at.
struct StoreDamage {
    const char* what;
    bool carried; // the keys of the previous run can still be read and are kept
    void (*make)(const fs::path& store, const fs::path& outside);
};

void SetByte(const fs::path& f, size_t at, char value) {
    std::string bytes = ReadText(f);
    bytes[at] = value;
    WriteText(f, bytes);
}

// Each is moved aside or copied beside as <store>.damaged-1, said so in one line, and replaced
// by a sound store with what could be read; the first-run defaults fill a store from which
// nothing could be read. Nothing outside the data folder is read, made or changed.
TEST_F(DamagedDataTest, ADamagedStoreIsKeptBesideAndReplacedByOneWithEveryReadableKey) {
    const std::vector<StoreDamage> cases = {
        {"empty", false, [](const fs::path& f, const fs::path&) { WriteText(f, ""); }},
        {"one byte", false, [](const fs::path& f, const fs::path&) { WriteText(f, "S"); }},
        {"not SQLite", false,
         [](const fs::path& f, const fs::path&) { WriteText(f, std::string(600, 'x') + "not a database"); }},
        {"a damaged header", false,
         [](const fs::path& f, const fs::path&) {
             std::string bytes = ReadText(f);
             for (size_t i = 16; i < 100 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xff);
             WriteText(f, bytes);
         }},
        {"a header byte that forbids writing", true, [](const fs::path& f, const fs::path&) { SetByte(f, 18, 3); }},
        {"a header byte that forbids reading", false, [](const fs::path& f, const fs::path&) { SetByte(f, 19, 3); }},
        {"truncated", false,
         [](const fs::path& f, const fs::path&) {
             const std::string bytes = ReadText(f);
             WriteText(f, bytes.substr(0, bytes.size() / 2));
         }},
        {"another program's table", false,
         [](const fs::path& f, const fs::path&) {
             fs::remove(f);
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
             Exec(db, "CREATE TABLE prefs (name TEXT, blob BLOB); INSERT INTO prefs VALUES ('GemUser', x'00');");
             sqlite3_close(db);
         }},
        {"a folder in its place", false,
         [](const fs::path& f, const fs::path&) {
             fs::remove(f);
             fs::create_directory(f);
         }},
        {"a link to a store outside", false,
         [](const fs::path& f, const fs::path& outside) {
             fs::rename(f, outside);
             fs::create_symlink(outside, f);
         }},
        {"a dangling link", false,
         [](const fs::path& f, const fs::path& outside) {
             fs::remove(f);
             fs::create_symlink(outside, f);
         }},
    };
    for (const StoreDamage& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        const fs::path outside = dir.string() + "-outside.sqlite";
        fs::remove(outside);
        PlayedBefore(42);
        c.make(Store(), outside);
        const bool plain = fs::is_regular_file(fs::symlink_status(Store()));
        const std::string damaged = plain ? ReadText(Store()) : "";
        const std::string outsideBefore = fs::exists(outside) ? ReadText(outside) : "";
        BootToWorldSelection();

        const engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        const ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(player.iGem(), c.carried ? 42 : 180);
        EXPECT_EQ(player.iSupport_LevelUp(), c.carried ? 5 : 2);
        EXPECT_EQ(store.GetInt("FirstTime"), 1);
        const fs::path aside = Store().string() + ".damaged-1";
        if (plain)
            EXPECT_TRUE(ReadText(aside) == damaged);
        else
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(aside)));
        EXPECT_FALSE(fs::exists(Store().string() + ".damaged-2"));
        EXPECT_EQ(LinesContaining("key-value store " + Store().string() + " is damaged"), 1);
        EXPECT_EQ(LinesContaining("save failed"), 0);
        EXPECT_EQ(fs::exists(outside) ? ReadText(outside) : "", outsideBefore);
        EXPECT_FALSE(fs::exists(outside.string() + "-wal") || fs::exists(outside.string() + "-journal"));

        // The new store takes saves, and they are there at the next start, with no more damage.
        TheDataManager::Instance->THE_PLAYER.AddGems(7);
        ShutdownGame();
        booted = false;
        engine::Log::Clear();
        ASSERT_TRUE(engine::KeyValueStore::Instance().Open(Store()));
        EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("GemUser"), (c.carried ? 42 : 180) + 7);
        EXPECT_EQ(LinesContaining("damaged"), 0);
        engine::KeyValueStore::Instance().Close();
    }
}

// A link in place of one of the store's log files would send the game's writes outside the
// data folder: it is removed, the store keeps every key, and nothing appears outside.
TEST_F(DamagedDataTest, ALinkInPlaceOfALogOfTheStoreIsRemovedAndNothingIsWrittenOutside) {
    for (const char* ending : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(ending);
        Restart();
        PlayedBefore(42);
        const fs::path outside = dir.string() + "-outside" + ending;
        fs::remove(outside);
        const fs::path link = Store().string() + ending;
        fs::create_symlink(outside, link);
        BootToWorldSelection();
        TheDataManager::Instance->THE_PLAYER.AddGems(1);
        EXPECT_EQ(TheDataManager::Instance->THE_PLAYER.iGem(), 43);
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_EQ(LinesContaining(link.string() + " was a symbolic link; removed it"), 1);
        EXPECT_EQ(LinesContaining("save failed"), 0);
        EXPECT_FALSE(fs::exists(Store().string() + ".damaged-1"));
    }
}

// A first start stopped before it stored its defaults leaves a sound store holding only the
// sound setting; the next start is still a first run and pays the first-run gems and stocks.
TEST_F(DamagedDataTest, AFirstStartCutShortBeforeItsDefaultsStillGetsThemNextTime) {
    {
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open(Store()));
        store.SetString("Sound", "on");
        ASSERT_TRUE(store.Save());
        store.Close();
    }
    BootToWorldSelection();
    const ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    EXPECT_EQ(player.iGem(), 180);
    EXPECT_EQ(player.iSupport_Freeze(), 2);
    EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("FirstTime"), 1);
    EXPECT_EQ(LinesContaining("damaged"), 0);
}

// A row that cannot be read (a malformed "FirstTime" among them) costs only itself: every
// readable key is kept, the first-run defaults stay away, and the store is kept beside first.
TEST_F(DamagedDataTest, StoreRowsThatCannotBeReadCostOnlyThemselvesAndTheStoreIsKeptBesideFirst) {
    PlayedBefore(234);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        Exec(db, "INSERT OR REPLACE INTO prefs VALUES ('FirstTime', 'int', 'yes', NULL);"
                 "INSERT OR REPLACE INTO prefs VALUES ('SkillFreeze', 'int', 'many', NULL);"
                 "INSERT OR REPLACE INTO prefs VALUES ('SkillDefense', 'int', 99999999999, NULL);"
                 "INSERT OR REPLACE INTO prefs VALUES ('Music', 'colour', NULL, 'off');");
        sqlite3_close(db);
    }
    const std::string before = ReadText(Store());
    BootToWorldSelection();
    const ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    EXPECT_EQ(player.iGem(), 234);
    EXPECT_EQ(player.iSupport_LevelUp(), 5);
    EXPECT_EQ(player.iSupport_Freeze(), 0);
    EXPECT_EQ(player.iSupport_HomeDefense(), 0);
    EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("FirstTime"), 1);
    EXPECT_NE(engine::KeyValueStore::Instance().GetString("Music"), "off");
    EXPECT_TRUE(ReadText(Store().string() + ".damaged-1") == before);
    ASSERT_EQ(LinesContaining("key-value store " + Store().string() + " is damaged"), 1);
    for (const char* key : {"FirstTime", "SkillFreeze", "SkillDefense", "Music"})
        EXPECT_EQ(LinesContaining(std::string("\"") + key + "\""), 1) << key;

    ShutdownGame();
    booted = false;
    engine::Log::Clear();
    BootToWorldSelection();
    EXPECT_EQ(TheDataManager::Instance->THE_PLAYER.iGem(), 234);
    EXPECT_EQ(LinesContaining("damaged"), 0);
    EXPECT_FALSE(fs::exists(Store().string() + ".damaged-2"));
}

TEST_F(DamagedDataTest, AStartFinishesAVictoryCutShortAndNeverPaysItTwice) {
    const struct {
        const char* what;
        int gemsOnDisk;
        std::string note;
        int stars, gems;
    } cases[] = {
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

} // namespace
