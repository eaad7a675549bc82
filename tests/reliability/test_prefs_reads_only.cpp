// `bulwark prefs` on data folders in every state: it prints what it can read, fails when it
// cannot read, and leaves every byte of the folder as it found it (no folder, store, lock file
// or copy made, nothing moved, no log replayed).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <memory>

#include "game/scenes/GameBoot.h"
#include "support/Files.h"
#include "engine/KeyValueStore.h"
#include "engine/TempDir.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadText;
using test_support::WriteText;
// A status of -1 stands for a run that did not end by a normal exit, so it matches neither the 0
// nor the 1 that the tests expect.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs the binary through the shell and waits for it to end, so its files are complete when they
// are read back. The shell splits the command on blanks, so neither the arguments nor `scratch`
// may hold a path with spaces. `out` and `err` are overwritten by the next run in the same scratch
// folder.
Outcome Bulwark(const std::string& args, const fs::path& scratch) {
    const fs::path out = scratch / "out", err = scratch / "err";
    const std::string cmd = std::string(BULWARK_BINARY) + " " + args + " >" + out.string() + " 2>" + err.string();
    Outcome r;
    const int st = std::system(cmd.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
}

// Every entry under `folder` with its kind and bytes (a link by its target).
std::map<std::string, std::string> Listing(const fs::path& folder) {
    std::map<std::string, std::string> all;
    std::error_code ec;
    // The link itself is looked at, not its target, so a dangling link still counts as present. A
    // missing folder gives an empty map instead of an error.
    if (!fs::exists(fs::symlink_status(folder, ec))) return all;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) {
        const std::string name = fs::relative(e.path(), folder).string();
        // Links must be tested first: is_directory() follows them, and ReadText would record the
        // bytes of the target, hiding a link that was swapped for a copy of its file.
        if (e.is_symlink())
            all[name] = "link " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            all[name] = "folder";
        else
            all[name] = ReadText(e.path());
    }
    return all;
}

// The members are public because the `make` functions of FolderState work on the fixture from
// outside. `data` is not created here: a test starts with no data folder at all.
class PrefsTest : public ::testing::Test {
public:
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-prefs-test");
        dir = temp->path();
        data = dir / "data";
    }
    void TearDown() override { temp.reset(); }
    fs::path Store() const { return GameStoreFile(data); }
    // A folder played once: the first-run defaults are stored.
    void Played() { ASSERT_EQ(Bulwark("--headless --seconds 1 --data-dir " + data.string(), dir).status, 0); }
    // The scratch folder is `dir`, the parent of `data`, so the captured output lands beside the
    // folder under test and not in it.
    Outcome Prefs() { return Bulwark("prefs --data-dir " + data.string(), dir); }

    std::unique_ptr<engine::TempDir> temp;
    fs::path dir, data;
};

// One row of the table below: `make` builds the state in an absent `data` folder, then prefs runs
// once and is held to the other fields.
struct FolderState {
    const char* what;
    std::function<void(PrefsTest&)> make;
    int status;
    std::vector<std::string> out; // lines that must be printed
    std::string err;              // text the errors must hold; empty: no errors
};

TEST_F(PrefsTest, ReadingAFolderInAnyStatePrintsWhatItCanAndChangesNothing) {
    const std::vector<FolderState> states = {
        {"no folder", [](PrefsTest&) {}, 1, {}, "bulwark: no store at "},
        {"a folder without a store", [](PrefsTest& t) { fs::create_directories(t.data); }, 1, {}, "no store at"},
        {"a played folder", [](PrefsTest& t) { t.Played(); }, 0, {"FirstTime 1", "GemUser 180", "SkillA 2"}, ""},
        {"not a store",
         [](PrefsTest& t) {
             // 600 bytes are more than the 100-byte header of an SQLite file, so it is the content
             // that is wrong here, not the length.
             fs::create_directories(t.data);
             WriteText(t.Store(), std::string(600, 'x'));
         },
         1,
         {},
         "is damaged"},
        {"one byte",
         [](PrefsTest& t) {
             fs::create_directories(t.data);
             // "S" is also how a real SQLite file begins, so this is a store cut short rather than
             // foreign content.
             WriteText(t.Store(), "S");
         },
         1,
         {},
         "holds only 1 byte"},
        {"a row that cannot be read",
         [](PrefsTest& t) {
             t.Played();
             sqlite3* db = nullptr;
             // An ASSERT in this function leaves just the function, not the test, so the checks
             // after `make` still run on a half-made state.
             ASSERT_EQ(sqlite3_open(t.Store().c_str(), &db), SQLITE_OK);
             // The row claims an int but holds text. The other keys must still be printed, while
             // the status turns to 1: one bad row neither hides the rest nor passes unnoticed.
             sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES ('GemUser', 'int', 'lots', NULL)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         },
         1,
         {"FirstTime 1", "SkillA 2"},
         "key \"GemUser\" holds a value that cannot be read"},
        {"a link to a store outside",
         [](PrefsTest& t) {
             t.Played();
             // The store stays whole and readable under its new name, so the refusal can come from
             // the link alone. Its new place is still under `dir`, where the listing would show a
             // change to it.
             fs::rename(t.Store(), t.dir / "outside.sqlite");
             fs::create_symlink(t.dir / "outside.sqlite", t.Store());
         },
         1,
         {},
         "is a symbolic link, not followed"},
        {"a header byte that forbids writing",
         [](PrefsTest& t) {
             t.Played();
             std::string bytes = ReadText(t.Store());
             // Byte 18 of an SQLite header is the write version of the file format. SQLite opens a
             // file with a value above 2 for reading only, which must be enough for prefs.
             bytes[18] = 3;
             WriteText(t.Store(), bytes);
         },
         0,
         {"GemUser 180"},
         ""},
    };
    for (const FolderState& s : states) {
        SCOPED_TRACE(s.what);
        std::error_code ec;
        // The states share one temporary folder, so what the last one left must go first. The
        // outside store needs its own removal because it lies beside `data`. With an error code, a
        // missing path does not throw.
        fs::remove_all(data, ec);
        fs::remove(dir / "outside.sqlite", ec);
        s.make(*this);
        // Taken after `make` and over the whole of `dir`, so that a data folder created by prefs,
        // or a copy put beside it, shows up as well.
        const auto before = Listing(dir);
        const Outcome r = Prefs();
        EXPECT_EQ(r.status, s.status) << r.err;
        // The newline is part of the search, so "GemUser 180" is not found in "GemUser 1800".
        for (const std::string& line : s.out)
            EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line << " in\n" << r.out;
        if (s.err.empty())
            EXPECT_EQ(r.err, "");
        else
            EXPECT_NE(r.err.find(s.err), std::string::npos) << r.err;
        auto after = Listing(dir);
        // The two capture files are dropped from both listings: this run rewrote them, and
        // `before` may hold those of an earlier run.
        after.erase("out");
        after.erase("err");
        auto expected = before;
        expected.erase("out");
        expected.erase("err");
        EXPECT_TRUE(after == expected) << "the folder changed";
    }
}

// A game killed between saves leaves its last saves in the store's log: they are read, and
// the log is left for the next game to fold in.
TEST_F(PrefsTest, AStoreLeftByAKilledGameIsReadWithItsLogAndLeftAsItIs) {
    const std::string cmd = std::string(BULWARK_BINARY) + " --headless --data-dir " + data.string();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        // With `exec` the shell is replaced by the game, so `pid` is the game itself and the
        // SIGKILL below reaches it rather than a shell that would leave it running.
        execl("/bin/sh", "sh", "-c", ("exec " + cmd + " >/dev/null").c_str(), static_cast<char*>(nullptr));
        // Reached if execl fails. _exit ends the child at once, without running the test program's
        // exit handlers a second time.
        _exit(127);
    }
    const fs::path log = Store().string() + "-wal";
    // Polls for at most about 10 seconds (1000 times 10 ms). exists() has to come before
    // file_size(), which throws when the log is missing.
    for (int i = 0; i < 1000 && !(fs::exists(log) && fs::file_size(log) > 0 && fs::exists(data / "UserData_4.xml"));
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // past the first-run saves
    // SIGKILL cannot be caught, so the game gets no chance to close its store and fold the log in.
    kill(pid, SIGKILL);
    // Once the child is reaped it can write nothing more, and its locks are gone, so the listing
    // is stable and prefs is not refused.
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(fs::exists(log));
    const auto before = Listing(data);
    const Outcome r = Prefs();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("GemUser 180\n"), std::string::npos) << r.out;
    EXPECT_TRUE(Listing(data) == before) << "the folder changed";
    std::error_code ec;
    fs::remove(engine::KeyValueStore::JournalOf(Store()), ec); // the killed game's
}

// Readers share the folder with each other, never with a game.
TEST_F(PrefsTest, AReaderRunsBesideAReaderButNotBesideAGameNorAGameBesideIt) {
    Played();
    // The game played above has to have left the lock file, since this open does not create it. A
    // flock lock lasts while a descriptor of the same opening exists; O_CLOEXEC keeps the programs
    // started below from holding one.
    const int fd = open((data / "bulwark.lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(Prefs().status, 0);
    const Outcome game = Bulwark("--headless --seconds 1 --data-dir " + data.string(), dir);
    EXPECT_EQ(game.status, kExitDataFolderInUse) << game.err;
    // Turns the shared lock of the same descriptor into an exclusive one, which works because the
    // earlier runs have ended. The test now holds the folder the way a game does.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const Outcome reader = Prefs();
    EXPECT_EQ(reader.status, kExitDataFolderInUse);
    EXPECT_EQ(reader.err, "bulwark: the data folder " + data.string() + " is in use by another bulwark process\n");
    // Closing the descriptor gives up the lock, so the same command must work again.
    close(fd);
    EXPECT_EQ(Prefs().status, 0);
}

} // namespace
