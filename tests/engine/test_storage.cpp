/*
 * Exercises the engine's persistence: a key-value store kept in an SQLite file, text files under a
 * data root, and XML documents saved to and loaded from that root. The store is one shared
 * instance, and the data root and log are process-wide too, so the Storage fixture points them at
 * a temporary folder and puts them back. Changes stay in the store's memory until Save hands them
 * over for writing. ReadRaw then looks at the file through its own SQLite connection, waiting for
 * the writer first. Failure cases are judged by return values, log lines and what is left in the
 * folder.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <chrono>

#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "engine/Xml.h"

namespace fs = std::filesystem;
using engine::DataFolder;
using engine::KeyValueStore;
using engine::Log;
using engine::XmlDocument;
using engine::XmlNode;

namespace {

// A fresh data folder per test; the store goes back to memory afterwards.
class Storage : public ::testing::Test {
protected:
    // The old root is read before SetRoot replaces it, because TearDown has to hand it back.
    // Clearing the log here lets a test search it for its own messages without finding those of an
    // earlier test.
    void SetUp() override {
        dir_.emplace("bulwark-storage");
        root_ = dir_->path();
        previousRoot_ = DataFolder::Root();
        DataFolder::SetRoot(root_);
        Log::SetEcho(false);
        Log::Clear();
    }
    // The store is closed before the folder goes, since its database file may lie inside it. Close
    // also drops unsaved changes, so the next test starts with an empty memory store.
    void TearDown() override {
        KeyValueStore::Instance().Close();
        DataFolder::SetRoot(previousRoot_);
        Log::SetEcho(true);
        dir_.reset();
    }

    // Sorted because directory_iterator gives entries in no fixed order, and the tests compare the
    // result with an exact list.
    std::vector<std::string> FolderListing(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Optional so that the folder can be made in SetUp and removed by reset() in TearDown, rather
    // than living as long as the fixture object.
    std::optional<engine::TempDir> dir_;
    fs::path root_, previousRoot_;
};

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// can be read as soon as this returns. Existing content is replaced.
void WriteBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What another process would find in the file, read without the store (once the store's
// writer has caught up).
std::map<std::string, std::string> ReadRaw(const fs::path& file) {
    // Checks here are EXPECT and not ASSERT, because ASSERT returns without a value and so cannot
    // be used in a function that returns a map.
    EXPECT_TRUE(engine::KeyValueStore::Instance().WaitUntilWritten());
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // A row holds its value in one of two columns. coalesce takes int_value unless it is NULL,
    // then text_value, so an integer 180 comes back as "int:180" and the text off as "string:off".
    EXPECT_EQ(
        sqlite3_prepare_v2(db, "SELECT key, type, coalesce(int_value, text_value) FROM prefs", -1, &stmt, nullptr),
        SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))); };
        rows[text(0)] = text(1) + ":" + text(2);
    }
    // The statement must go first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// The quote in this key would end a string literal if the key were pasted into an SQL statement.
// StoreSurvivesRestart expects it to come back as an ordinary key with the rest of the table
// intact.
const std::string kSqlKey = "x'); DROP TABLE prefs; --";

TEST_F(Storage, StoreReadsAndWritesBothKindsInMemory) {
    KeyValueStore& store = KeyValueStore::Instance();
    // The instance is shared by the tests in this process, so this holds only while earlier tests
    // leave it closed.
    ASSERT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("GemUser"), 0);
    EXPECT_EQ(store.GetString("Music"), "");
    EXPECT_EQ(store.GetInt("GemUser", 7), 7);
    EXPECT_FALSE(store.HasKey("GemUser"));

    // The two ends of the 32-bit range, to show that no value is reserved to mean "not set".
    store.SetInt("GemUser", INT32_MIN);
    store.SetInt("SkillA", INT32_MAX);
    store.SetString("Music", "off");
    EXPECT_EQ(store.GetInt("GemUser"), INT32_MIN);
    EXPECT_EQ(store.GetInt("SkillA"), INT32_MAX);
    EXPECT_EQ(store.GetString("Music"), "off");

    // The two kinds never read as each other; a set replaces the kind.
    EXPECT_EQ(store.GetString("GemUser", "none"), "none");
    EXPECT_EQ(store.GetInt("Music", -1), -1);
    store.SetString("SkillA", "12");
    EXPECT_EQ(store.GetInt("SkillA", -1), -1);
    EXPECT_EQ(store.GetString("SkillA"), "12");

    // After a delete the key reads like one that was never set: HasKey is false and the caller's
    // default is returned.
    store.DeleteKey("Music");
    EXPECT_FALSE(store.HasKey("Music"));
    EXPECT_EQ(store.GetString("Music", "d"), "d");
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(store.Save()); // nothing to write in memory, and no failure
}

TEST_F(Storage, StoreSurvivesRestart) {
    // Neither "deeper" nor "folder" exists yet, so Open has to create the parent folders as well
    // as the file.
    const fs::path file = root_ / "deeper" / "folder" / "prefs.db";
    KeyValueStore& store = KeyValueStore::Instance();
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(fs::exists(file));
    store.SetInt("year", 2024);
    store.SetInt("GemUser", INT32_MIN);
    store.SetString("like", "done");
    // The length is given because the text has a nul inside: a plain literal would stop at 16
    // characters, while the whole text is 24. Both the quote and what follows the nul must survive
    // the file.
    store.SetString(kSqlKey, std::string("quote ' and nul \0 inside", 24));
    store.SetString("empty", "");
    ASSERT_TRUE(store.Save());
    store.Close();
    EXPECT_EQ(store.GetInt("year"), 0); // closed: back to an empty memory store

    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("year"), 2024);
    EXPECT_EQ(store.GetInt("GemUser"), INT32_MIN);
    EXPECT_EQ(store.GetString("like"), "done");
    EXPECT_EQ(store.GetString(kSqlKey), std::string("quote ' and nul \0 inside", 24));
    // An empty string is a stored value, not a missing key. Its kind is kept too, so GetInt on it
    // falls back to the default 5.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetInt("empty", 5), 5);

    using Entry = std::pair<std::string, std::string>;
    // Entries come back sorted by key in byte order, upper case before lower case: "GemUser",
    // "empty", "like", the key starting with x, "year". Integers are listed as decimal text.
    auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0], Entry("GemUser", "-2147483648"));
    EXPECT_EQ(entries[1], Entry("empty", ""));
    EXPECT_EQ(entries[2], Entry("like", "done"));
    EXPECT_EQ(entries[3].first, kSqlKey);
    EXPECT_EQ(entries[4], Entry("year", "2024"));
}

TEST_F(Storage, OnlySavedChangesReachTheFile) {
    const fs::path file = root_ / "prefs.db";
    KeyValueStore& store = KeyValueStore::Instance();
    ASSERT_TRUE(store.Open(file));
    store.SetInt("GemUser", 180);
    store.SetString("Sound", "off");
    ASSERT_TRUE(store.Save());

    // One overwrite, one delete and one new key, none of them saved. The file must still show 180
    // and off, with no "day".
    store.SetInt("GemUser", 5);
    store.DeleteKey("Sound");
    store.SetInt("day", 3);
    EXPECT_TRUE(store.HasUnsavedChanges());
    using Rows = std::map<std::string, std::string>;
    EXPECT_EQ(ReadRaw(file), (Rows{{"GemUser", "int:180"}, {"Sound", "string:off"}}));

    store.Close(); // drops the unsaved changes
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("GemUser"), 180);
    EXPECT_EQ(store.GetString("Sound"), "off");
    EXPECT_FALSE(store.HasKey("day"));

    store.DeleteKey("Sound");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadRaw(file), (Rows{{"GemUser", "int:180"}}));

    // A delete-all is written together with what was set after it.
    store.DeleteAll();
    store.SetInt("FirstTime", 1);
    // Neither half of the pending change may show yet: the old row is still there and "FirstTime"
    // is not.
    EXPECT_EQ(ReadRaw(file), (Rows{{"GemUser", "int:180"}}));
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
    EXPECT_EQ(ReadRaw(file), (Rows{{"FirstTime", "int:1"}}));
}

// Saves only append to the store's log; the helper thread folds the log into the database
// once it grows, so a long session keeps it to a few megabytes and loses nothing.
TEST_F(Storage, ALongSessionOfSavesKeepsTheLogSmallAndEverySaveInTheFile) {
    const fs::path file = root_ / "prefs.db";
    KeyValueStore& store = KeyValueStore::Instance();
    ASSERT_TRUE(store.Open(file));
    // A value this long makes the log grow quickly, while only 50 note keys are reused, so the
    // live data stays near 150 KB. A log that is never folded therefore stands out clearly.
    const std::string big(3000, 'g'); // each save writes a few pages
    constexpr int kSaves = 3000;
    for (int i = 0; i < kSaves; ++i) {
        store.SetString("note" + std::to_string(i % 50), big + std::to_string(i));
        store.SetInt("GemUser", i);
        ASSERT_TRUE(store.Save());
        // One commit each, as a game's saves come: the writer would write a burst in one.
        ASSERT_TRUE(store.WaitUntilWritten());
        // After every 300 saves, ten times in the run, the loop rests so that the helper thread
        // gets a chance to fold the log while no save is coming in.
        if (i % 300 == 299) std::this_thread::sleep_for(std::chrono::milliseconds(80)); // a quiet spell
    }
    ASSERT_TRUE(store.WaitUntilWritten());
    // Unfolded, the log would hold every page of every save (about 95 MB); folded, about 1000
    // pages plus what came in while a fold ran.
    EXPECT_LT(fs::file_size(file.string() + "-wal"), uintmax_t{40} << 20) << "the log was never folded";
    // The database file alone, without its log, holds the folded saves.
    const fs::path alone = root_ / "alone.db";
    // The copy has no "-wal" file beside it under its new name, so SQLite sees only what was
    // already folded into the database.
    fs::copy_file(file, alone);
    // substr(4) drops the "int:" prefix. The folded value may lag behind the last save, so the
    // test asks only that it be past 1500 of the 3000.
    EXPECT_GT(std::stoi(ReadRaw(alone)["GemUser"].substr(4)), kSaves / 2);
    EXPECT_EQ(ReadRaw(file)["GemUser"], "int:" + std::to_string(kSaves - 1)); // read by another connection
    store.Close();
    // Closing folds the remaining log and removes it, so the database file is complete by itself
    // before it is opened again.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("GemUser"), kSaves - 1);
    // The last save, i = 2999, wrote "note49" because 2999 % 50 is 49.
    EXPECT_EQ(store.GetString("note49"), big + std::to_string(kSaves - 1));
}

// Without a folder for the journal (none set, or one that does not exist, as on a machine
// without /dev/shm) a save is written on the calling thread: in the file once it returns.
TEST_F(Storage, WithoutAJournalASaveIsInTheFileOnceItReturns) {
    const fs::path file = root_ / "prefs.db";
    KeyValueStore& store = KeyValueStore::Instance();
    // The second round opens the file the first one left at 8, so reading 7 there proves that the
    // new save reached it.
    for (const fs::path& folder : {fs::path(), root_ / "no-such-folder"}) {
        SCOPED_TRACE(folder.string());
        KeyValueStore::SetJournalFolder(folder);
        ASSERT_TRUE(store.Open(file));
        store.SetInt("GemUser", 7);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadRaw(file)["GemUser"], "int:7");
        store.SetInt("GemUser", 8);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadRaw(file)["GemUser"], "int:8");
        store.Close();
        // The missing folder must stay missing: the store works without it rather than creating
        // it.
        EXPECT_FALSE(fs::exists(folder));
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("GemUser"), 8);
        store.Close();
    }
    // The journal folder is a static setting that closing the store does not undo, so it is set
    // again for the tests that follow.
    KeyValueStore::SetJournalFolder("/dev/shm");
}

// A valid store file cut in half, as a crash of the file system might leave it.
std::string TruncatedDatabase(const fs::path& scratch) {
    // This borrows the shared store, so the caller must not have it open for something else. It is
    // closed again before the file is read, which brings the saved data into the main file.
    KeyValueStore& store = KeyValueStore::Instance();
    EXPECT_TRUE(store.Open(scratch));
    for (int i = 0; i < 400; ++i) store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    EXPECT_TRUE(store.Save());
    store.Close();
    std::string bytes = ReadBytes(scratch);
    // 400 values of 100 bytes give at least 40,000 bytes of data. With the file above 8192 bytes,
    // the half that is kept is over 4096, so the 100-byte SQLite header and some content survive
    // the cut.
    EXPECT_GT(bytes.size(), 8192u);
    return bytes.substr(0, bytes.size() / 2);
}

// Two kinds of damage: a file that was never a database, and one that begins as a valid database
// but ends too early. Each must be kept aside under a new name while an empty or partly recovered
// store takes its place.
TEST_F(Storage, DamagedStoreIsMovedAsideAndReplaced) {
    const fs::path file = root_ / "prefs.db";
    const std::string cases[] = {
        "this is not a database, just some text that is long enough to hold a header",
        TruncatedDatabase(root_ / "scratch.db"),
    };
    KeyValueStore& store = KeyValueStore::Instance();
    int n = 0;
    for (const std::string& damaged : cases) {
        SCOPED_TRACE(++n);
        Log::Clear();
        WriteBytes(file, damaged);
        // SQLite looks for a rollback journal by this name. One left from the damaged file must
        // not end up beside its replacement.
        WriteBytes(file.string() + "-journal", "stale journal");
        ASSERT_TRUE(store.Open(file));
        // What could be read before the cut is carried over, and nothing else.
        for (const auto& [key, value] : store.Entries()) EXPECT_EQ(value, std::string(100, 'v')) << key;
        // Only the text file has nothing to recover. For the cut database the number of recovered
        // entries is left open, and only their values are checked.
        if (n == 1) {
            EXPECT_TRUE(store.Entries().empty());
        }

        // Earlier copies are kept; each damage takes the next number.
        const fs::path aside = file.string() + ".damaged-" + std::to_string(n);
        // Round 1 expects "prefs.db.damaged-1" and round 2 "prefs.db.damaged-2", each byte for
        // byte what was written above.
        EXPECT_EQ(ReadBytes(aside), damaged);
        EXPECT_FALSE(fs::exists(file.string() + "-journal"));
        int damageLines = 0;
        // Each line containing the word adds 1, so the damage must be reported exactly once, not
        // once per failed step.
        for (const std::string& line : Log::Lines()) damageLines += line.find("damaged") != std::string::npos;
        EXPECT_EQ(damageLines, 1);

        // The replacement has to be a working store: a value saved to it must survive a close and
        // a second open.
        store.SetInt("GemUser", 42);
        ASSERT_TRUE(store.Save());
        store.Close();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("GemUser"), 42);
        store.Close();
    }
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
}

TEST_F(Storage, UnopenableStoreFallsBackToMemory) {
    // A plain file takes the name of the parent folder, so neither that folder nor the database in
    // it can be made.
    WriteBytes(root_ / "folder", "a file where the store's folder should be");
    KeyValueStore& store = KeyValueStore::Instance();
    EXPECT_FALSE(store.Open(root_ / "folder" / "prefs.db"));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(Log::Contains("cannot open key-value store"));
    EXPECT_EQ(FolderListing(root_), std::vector<std::string>{"folder"}); // nothing made or moved
    store.SetInt("GemUser", 3);
    // After the failed Open the store behaves as a memory store, where Save succeeds with nothing
    // to write and values can still be read.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("GemUser"), 3);
}

TEST_F(Storage, AtomicWriteReplacesContentAndLeavesNoTemporaryFile) {
    ASSERT_FALSE(DataFolder::ReadAllText("sub/star.xml"));
    ASSERT_TRUE(DataFolder::WriteAllText("sub/star.xml", "first"));
    // The absolute path names the same file as the relative ones around it. Going from 100,000
    // bytes down to 6 would expose a tail of old content if the file were overwritten in place
    // without being cut.
    ASSERT_TRUE(DataFolder::WriteAllText(root_ / "sub" / "star.xml", std::string(100000, 'x')));
    ASSERT_TRUE(DataFolder::WriteAllText("sub/star.xml", "second"));
    EXPECT_EQ(DataFolder::ReadAllText("sub/star.xml"), "second");
    EXPECT_EQ(ReadBytes(root_ / "sub" / "star.xml"), "second");
    EXPECT_EQ(FolderListing(root_ / "sub"), std::vector<std::string>{"star.xml"});

    // A folder in the way: the write fails cleanly.
    fs::create_directories(root_ / "sub" / "blocked");
    EXPECT_FALSE(DataFolder::WriteAllText("sub/blocked", "text"));
    EXPECT_TRUE(Log::Contains("cannot write"));
    // The listing shows that the failed write left no temporary file behind and did not touch the
    // folder in its way.
    EXPECT_EQ(FolderListing(root_ / "sub"), (std::vector<std::string>{"blocked", "star.xml"}));

    EXPECT_TRUE(DataFolder::Exists("sub/star.xml"));
    EXPECT_TRUE(DataFolder::Delete("sub/star.xml"));
    EXPECT_FALSE(DataFolder::Exists("sub/star.xml"));
    // Delete reports whether there was something to remove, so the second call returns false.
    EXPECT_FALSE(DataFolder::Delete("sub/star.xml"));
}

TEST_F(Storage, MoveAsideTakesTheFirstFreeName) {
    EXPECT_FALSE(DataFolder::MoveAside("missing.xml", "old"));
    std::vector<fs::path> moved;
    // The file has to be written again in each round, since MoveAside takes it away. The first
    // copy gets the bare suffix and later ones count from 2.
    for (const char* text : {"one", "two", "three"}) {
        ASSERT_TRUE(DataFolder::WriteAllText("a.xml", text));
        std::optional<fs::path> to = DataFolder::MoveAside("a.xml", "old");
        ASSERT_TRUE(to);
        moved.push_back(*to);
    }
    EXPECT_EQ(moved, (std::vector<fs::path>{root_ / "a.xml.old", root_ / "a.xml.old-2", root_ / "a.xml.old-3"}));
    EXPECT_EQ(ReadBytes(root_ / "a.xml.old"), "one");
    EXPECT_EQ(ReadBytes(root_ / "a.xml.old-3"), "three");
    EXPECT_FALSE(DataFolder::Exists("a.xml"));

    ASSERT_TRUE(DataFolder::WriteAllText("b", "b"));
    EXPECT_FALSE(DataFolder::MoveNoReplace("b", "a.xml.old")); // never overwrites
    EXPECT_EQ(ReadBytes(root_ / "a.xml.old"), "one");
}

// Remembers an environment variable and restores it when the scope ends. An optional keeps "not
// set" apart from "set to an empty string", in what is saved and in what Set accepts. The name is
// held as a pointer, so it must outlive the object; the tests pass literals.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name_(name) {
        // The value is copied, because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~ScopedEnv() { Set(saved_); }
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DataFolderRoot, DefaultRootFollowsXdgDataHome) {
    // Both variables decide the result, so both are held and put back when the test ends, even
    // after a failed check.
    ScopedEnv xdg("XDG_DATA_HOME"), home("HOME");
    home.Set("/home/player");
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/bulwark"},
        {std::nullopt, "/home/player/.local/share/bulwark"},
        {"", "/home/player/.local/share/bulwark"},
        {"relative/data", "/home/player/.local/share/bulwark"},
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values fall back to
    // .local/share under HOME.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        xdg.Set(c.xdg);
        EXPECT_EQ(DataFolder::DefaultRoot(), c.expected);
    }
}

TEST(DataFolderRoot, PersistentDataPathHasNoTrailingSeparator) {
    const fs::path previous = DataFolder::Root();
    DataFolder::SetRoot("/tmp/bulwark-data/");
    EXPECT_EQ(DataFolder::PersistentDataPath(), "/tmp/bulwark-data");
    EXPECT_EQ(DataFolder::Resolve("UserData_1.xml"), fs::path("/tmp/bulwark-data/UserData_1.xml"));
    // Callers append "/" and a file name to this path, so a separator kept at its end would give a
    // double slash.
    DataFolder::SetRoot("/tmp/bulwark-data");
    EXPECT_EQ(DataFolder::PersistentDataPath() + "/UserData_1.xml", "/tmp/bulwark-data/UserData_1.xml");
    DataFolder::SetRoot(previous);
}

TEST_F(Storage, XmlRoundTripThroughTextAndFile) {
    XmlDocument doc;
    XmlNode root = doc.CreateRoot("Stars");
    for (int i = 0; i < 3; ++i) {
        XmlNode level = root.AppendChild("Level");
        // The ids run 1, 2, 3 while the texts run 3, 2, 1, so mixing up attribute and text or the
        // order of children would show: Child(2) has id 3 and text 1.
        level.SetAttribute("id", std::to_string(i + 1));
        level.SetInnerText(std::to_string(3 - i));
    }
    root.AppendChild("Note").SetInnerText("a < b & \"c\"");
    ASSERT_TRUE(doc.SaveFile("UserData_1.xml"));
    EXPECT_EQ(FolderListing(root_), std::vector<std::string>{"UserData_1.xml"});

    // Both ways back must give the same tree. The file was saved by relative name and is loaded by
    // absolute path, so the two must resolve to one place.
    for (bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "text");
        XmlDocument back;
        std::string error;
        ASSERT_TRUE(fromFile ? back.LoadFile(root_ / "UserData_1.xml", &error)
                             : back.LoadFromString(doc.ToString(), &error))
            << error;
        XmlNode r = back.Root();
        ASSERT_TRUE(r.valid());
        EXPECT_EQ(r.Name(), "Stars");
        ASSERT_EQ(r.ChildCount(), 4u);
        EXPECT_EQ(r.Child(0).Name(), "Level");
        EXPECT_EQ(r.Child(0).Attribute("id"), "1");
        EXPECT_EQ(r.Child(2).InnerText(), "1");
        EXPECT_EQ(r.Child(3).InnerText(), "a < b & \"c\"");
        // The root has four children, 0 to 3, so index 4 gives an invalid node instead of failing.
        EXPECT_FALSE(r.Child(4).valid());
    }
}

TEST(Xml, TextChildrenAndInvalidNodes) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<a>\n  <b>one<c>two</c></b>\n  <!-- note -->\n  <d/>\n</a>", nullptr));
    XmlNode a = doc.Root();
    EXPECT_EQ(a.ChildCount(), 2u); // elements only: no text, no comment
    XmlNode b = a.Child(0);
    // InnerText joins the text of the node and its descendants in document order. Setting it
    // replaces all of that content, so the c element is gone afterwards.
    EXPECT_EQ(b.InnerText(), "onetwo");
    b.SetInnerText("three");
    EXPECT_EQ(b.ChildCount(), 0u);
    EXPECT_EQ(b.InnerText(), "three");

    // An index out of range gives a node that can still be used: reads return empty values, and
    // writes do nothing and leave the document as it was.
    XmlNode none = a.Child(7);
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(none.Name(), "");
    EXPECT_EQ(none.ChildCount(), 0u);
    EXPECT_EQ(none.InnerText(), "");
    EXPECT_FALSE(none.AppendChild("x").valid());
    none.SetInnerText("ignored");
    EXPECT_EQ(doc.Root().Child(1).Name(), "d");
}

TEST_F(Storage, MalformedXmlIsRefusedWithAPlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    const Case cases[] = {
        {"", "line 1"},
        {"just text", "line 1"},
        {"<a>", "line 1"},
        {"<a>\n<b>\n</a>", "line 3"},
        {"<a></a>\n<b/>", "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDocument doc;
        std::string error;
        EXPECT_FALSE(doc.LoadFromString(c.text, &error));
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
        // A refused document leaves no root, so a caller cannot go on with half a tree.
        EXPECT_FALSE(doc.Root().valid());
    }
    ASSERT_TRUE(DataFolder::WriteAllText("bad.xml", "<Stars><Level>"));
    XmlDocument doc;
    std::string error;
    EXPECT_FALSE(doc.LoadFile("bad.xml", &error));
    // rfind with position 0 matches only at the start, so the message must open with the full
    // path, though the file was given by relative name.
    EXPECT_EQ(error.rfind((root_ / "bad.xml").string() + ": line 1", 0), 0u) << error;
    EXPECT_FALSE(doc.LoadFile("missing.xml", &error));
    // The string still held the message about bad.xml, so finding the new name shows that the
    // failed load replaced it.
    EXPECT_NE(error.find("missing.xml"), std::string::npos);
}

} // namespace
