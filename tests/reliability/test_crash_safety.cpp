// A forked child keeps earning: each round pays gems, adds a level-up support and stores a
// victory through the game's own save paths. The parent kills it with SIGKILL at random moments
// and checks that what is on disk is always one of the states the child passed through.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <memory>

#include "engine/DataFolder.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TempDir.h"
#include "engine/World.h"
#include "engine/Xml.h"
#include "game/battle/LevelLibrary.h"
#include "game/progression/TheDataManager.h"
#include "game/progression/InitDataToSDAndroid.h"
#include "game/progression/TheLoadXmlManager.h"
#include "game/progression/ThePathDataManager.h"
#include "game/progression/VictoryJournal.h"
#include "game/scenes/GameBoot.h"

namespace {

namespace fs = std::filesystem;
using TheEnumManager::MAP;

constexpr int kLevels = 30;

// Round n stores n in the stars of world 1, two bits a level, and in gems and the stock.
void EncodeStars(MapManager::Map& world, int64_t n) {
    for (int k = 0; k < kLevels && k < world.iTotalLevel(); ++k) {
        MapManager::InfoLevel* level = world.GetLevel(k);
        level->iStar = static_cast<int32_t>((n >> (2 * k)) & 3);
        level->eDifficuft = static_cast<TheEnumManager::DIFFICUFT>(n % 3);
    }
}

int64_t DecodeStars(const std::vector<MapManager::InfoLevel>& levels) {
    int64_t n = 0;
    for (size_t k = 0; k < levels.size() && k < static_cast<size_t>(kLevels); ++k)
        n |= static_cast<int64_t>(levels[k].iStar & 3) << (2 * k);
    return n;
}

// The child: never returns. Writes one byte to `ready` once the game's data is loaded, and one
// after each round.
[[noreturn]] void EarnForever(const fs::path& dir, int ready) {
    engine::Log::SetEcho(false);
    engine::Runtime::Reset();
    engine::DataFolder::SetRoot(dir);
    LevelLibrary::SetContentDir(BULWARK_CONTENT_DIR);
    engine::KeyValueStore::Instance().Open(GameStoreFile(dir));
    InitDataToSDAndroid::CopyMissingFiles(InitDataToSDAndroid::LoadInitialStarFiles(BULWARK_CONTENT_DIR));
    TheDataManager* dm = nullptr;
    {
        engine::BuildScope scope;
        dm = engine::CreateObject("TheDataManager")->AddComponent<TheDataManager>();
        const char* names[] = {"Green Valley", "Dry Canyon", "Frozen Pass", "Iron Coast"};
        for (int i = 0; i < 4; ++i) dm->LIST_MAP_DATA.push_back({static_cast<MAP>(i), names[i]});
    }
    engine::Runtime::Current().Step(1.f / 60.f); // the first-run defaults
    dm->MAP_MANAGER.Init();
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    MapManager::Map* world = dm->MAP_MANAGER.GetMap(MAP::map1);
    if (!world || world->iTotalLevel() != kLevels) _exit(3);
    auto round = [&](int64_t n) {
        dm->THE_PLAYER.iGem(static_cast<int32_t>(n));
        dm->THE_PLAYER.iSupport_LevelUp(static_cast<int32_t>(n));
        EncodeStars(*world, n);
        if (!dm->MAP_MANAGER.Save(MAP::map1)) _exit(5);
    };
    // The stars were the last write of the last whole round.
    int64_t n = DecodeStars(world->LIST_LEVEL) + 1;
    // The first-run defaults do not follow the rounds' pattern; kills start after one round.
    if (n == 1) round(n++);
    const char byte = 1;
    if (write(ready, &byte, 1) != 1) _exit(4);
    for (;; ++n) {
        round(n);
        if (write(ready, &byte, 1) != 1) _exit(4);
    }
}

struct OnDisk {
    int64_t gems = -1, stock = -1, stars = -1;
};

class CrashSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-crash");
        dir = temp->path();
        engine::DataFolder::SetRoot(dir);
        LevelLibrary::SetContentDir(BULWARK_CONTENT_DIR);
    }
    void TearDown() override {
        engine::KeyValueStore::Instance().Close();
        std::error_code ec;
        fs::remove(engine::KeyValueStore::JournalOf(GameStoreFile(dir)), ec); // a child's that exited
        temp.reset();
    }

    // Starts a child, waits until it earns (and, with `afterARound`, until it stored one more
    // round, so that a slow disk still sees rounds stored), lets it run `micros`, then kills it.
    void RunAndKill(int micros, bool afterARound) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            EarnForever(dir, fds[1]);
        }
        close(fds[1]);
        char byte = 0;
        ssize_t got = read(fds[0], &byte, 1);
        if (got == 1 && afterARound) got = read(fds[0], &byte, 1);
        if (got == 1) usleep(static_cast<useconds_t>(micros));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(fds[0]); // only now: a child writing to a closed pipe would die of SIGPIPE
        ASSERT_EQ(got, 1) << "the child stopped before earning, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, status " << status;
    }

    // What the files hold now; fails the test when a file is unreadable or damaged.
    OnDisk Inspect() {
        OnDisk d;
        const fs::path starFile = dir / "UserData_1.xml";
        engine::XmlDocument doc;
        std::string error;
        EXPECT_TRUE(doc.LoadFile(starFile, &error)) << error;
        const auto levels = TheLoadXmlManager::ParseStarDocument(doc, MAP::map1, &error);
        EXPECT_TRUE(levels.has_value()) << error;
        if (!levels) return d;
        EXPECT_EQ(levels->size(), static_cast<size_t>(kLevels));
        d.stars = DecodeStars(*levels);

        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        EXPECT_TRUE(store.Open(GameStoreFile(dir)));
        EXPECT_FALSE(fs::exists(GameStoreFile(dir).string() + ".damaged-1"));
        EXPECT_EQ(store.GetInt("FirstTime"), 1);
        d.gems = store.GetInt("GemUser");
        d.stock = store.GetInt("SkillA");
        store.Close();
        return d;
    }

    std::unique_ptr<engine::TempDir> temp;
    fs::path dir;
};

TEST_F(CrashSafetyTest, KillsAtRandomMomentsLoseNothingAndNeverTearAFile) {
    std::mt19937 rng(20240510);
    std::uniform_int_distribution<int> pause(0, 15000);
    OnDisk last;
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        RunAndKill(pause(rng), kill % 8 == 0);
        if (HasFatalFailure()) return;
        const OnDisk now = Inspect();
        // A round writes gems, then the stock, then the stars, so the stars lag at most one round.
        ASSERT_LE(now.stars, now.stock);
        ASSERT_LE(now.stock, now.gems);
        ASSERT_LE(now.gems, now.stars + 1);
        if (kill > 0) {
            ASSERT_GE(now.gems, last.gems);
            ASSERT_GE(now.stars, last.stars);
        }
        last = now;
    }
    EXPECT_GT(last.stars, 20); // the children did earn
    std::printf("after 200 kills: %lld gems, %lld stock, stars of round %lld\n", static_cast<long long>(last.gems),
                static_cast<long long>(last.stock), static_cast<long long>(last.stars));
}

// A victory saved by a traced child that is killed at its k-th step that changes a file: the
// entry or the exit of an open for writing, a write, an fsync, a truncation, a rename or an
// unlink. k runs from 1 until the child finishes without being killed.
struct TracedVictory {
    bool untraceable = false; // this system lets no process trace its child
    bool finished = false;    // the child ran through: k was past its last step
    int steps = 0;            // steps seen after the victory began
};

constexpr int kCannotTrace = 77;

bool ChangesAFile(const __ptrace_syscall_info& info) {
    switch (info.entry.nr) {
    case SYS_openat:
        return (info.entry.args[2] & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
#ifdef SYS_open
    case SYS_open:
        return (info.entry.args[1] & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
#endif
#ifdef SYS_rename
    case SYS_rename:
    case SYS_unlink:
    case SYS_link:
#endif
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_ftruncate:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_unlinkat:
    case SYS_linkat:
        return true;
    default:
        return false;
    }
}

// A data folder played before: 180 gems and the initial star files.
void MakePlayedFolder(const fs::path& dir) {
    fs::create_directories(dir);
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    ASSERT_TRUE(store.Open(GameStoreFile(dir)));
    store.SetInt("FirstTime", 1);
    store.SetInt("GemUser", 180);
    ASSERT_TRUE(store.Save());
    store.Close();
    InitDataToSDAndroid::CopyMissingFiles(InitDataToSDAndroid::LoadInitialStarFiles(BULWARK_CONTENT_DIR));
}

// The child: loads the played game, then (after a marking getppid) wins level 5 of world 1
// with three stars and 25 gems through the victory's own save.
[[noreturn]] void WinOnce(const fs::path& dir) {
    engine::Log::SetEcho(false);
    engine::Runtime::Reset();
    engine::DataFolder::SetRoot(dir);
    LevelLibrary::SetContentDir(BULWARK_CONTENT_DIR);
    engine::KeyValueStore::Instance().Open(GameStoreFile(dir));
    TheDataManager* dm = nullptr;
    {
        engine::BuildScope scope;
        dm = engine::CreateObject("TheDataManager")->AddComponent<TheDataManager>();
        for (int i = 0; i < 4; ++i) dm->LIST_MAP_DATA.push_back({static_cast<MAP>(i), "World"});
    }
    engine::Runtime::Current().Step(1.f / 60.f);
    dm->MAP_MANAGER.Init();
    dm->THE_PLAYER.eCurrentMap = MAP::map1;
    dm->THE_PLAYER.iCurrentLevel = 4;
    dm->THE_PLAYER.eDifficuft = TheEnumManager::DIFFICUFT::Hard;
    syscall(SYS_getppid); // the mark: counting starts here
    const bool saved = VictoryJournal::Record(*dm, 3, 25);
    _exit(saved ? 0 : 6);
}

// Runs `child` traced and kills it at its k-th step that changes a file after its mark.
TracedVictory KillAtStep(const fs::path& dir, int k, void (*child)(const fs::path&)) {
    TracedVictory r;
    const pid_t pid = fork();
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kCannotTrace);
        raise(SIGSTOP);
        child(dir);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        r.untraceable = WEXITSTATUS(status) == kCannotTrace;
        return r;
    }
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool counting = false;
    bool lastEntryCounts = false;
    int signal = 0;
    for (;;) {
        ptrace(PTRACE_SYSCALL, pid, nullptr, signal);
        signal = 0;
        if (waitpid(pid, &status, 0) != pid) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            return r;
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status); // hand on whatever the child was sent
            continue;
        }
        __ptrace_syscall_info info{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) continue;
        bool step = false;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
            if (info.entry.nr == SYS_getppid) counting = true;
            lastEntryCounts = counting && ChangesAFile(info);
            step = lastEntryCounts;
        } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
            step = lastEntryCounts;
            lastEntryCounts = false;
        }
        if (step && ++r.steps == k) break;
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return r;
}

TEST_F(CrashSafetyTest, AVictoryKilledAtAnyStepOfItsSaveKeepsStarsAndGemsTogether) {
    const fs::path played = dir.string() + "-played";
    MakePlayedFolder(played);
    if (HasFatalFailure()) return;
    int kills = 0, both = 0, neither = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::copy(played, dir, fs::copy_options::recursive);
        const TracedVictory run = KillAtStep(dir, k, WinOnce);
        const char* skip = run.untraceable ? "this system does not let a test trace its child (ptrace refused)"
                           // Kernels before 5.3 do not tell a tracer which system call stopped the child.
                           : k == 1 && run.finished && run.steps == 0 ? "the kernel gives no system-call information"
                                                                      : nullptr;
        if (skip) {
            fs::remove_all(played, ec);
            GTEST_SKIP() << skip;
        }
        if (run.finished) {
            EXPECT_EQ(run.steps, k - 1);
            break;
        }
        ASSERT_LT(k, 400) << "the save never ends";
        ++kills;
        // The next start: leftovers go, a victory cut short is finished, then what is on disk.
        engine::Log::SetEcho(false);
        ASSERT_TRUE(engine::KeyValueStore::Instance().Open(GameStoreFile(dir)));
        InitDataToSDAndroid::CopyMissingFiles(InitDataToSDAndroid::LoadInitialStarFiles(BULWARK_CONTENT_DIR));
        VictoryJournal::FinishCutShort();
        engine::Log::SetEcho(true);
        const int32_t gems = engine::KeyValueStore::Instance().GetInt("GemUser");
        engine::KeyValueStore::Instance().Close();
        engine::XmlDocument doc;
        std::string error;
        ASSERT_TRUE(doc.LoadFile(dir / "UserData_1.xml", &error)) << error;
        const auto levels = TheLoadXmlManager::ParseStarDocument(doc, MAP::map1, &error);
        ASSERT_TRUE(levels && levels->size() == static_cast<size_t>(kLevels)) << error;
        const MapManager::InfoLevel& level = (*levels)[4];
        if (level.iStar == 3) {
            ++both;
            EXPECT_EQ(level.eDifficuft, TheEnumManager::DIFFICUFT::Hard);
            EXPECT_EQ(gems, 205);
        } else {
            ++neither;
            EXPECT_EQ(level.iStar, 0);
            EXPECT_EQ(gems, 180);
        }
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
            EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
            EXPECT_NE(name, VictoryJournal::File().filename().string());
        }
        if (HasFailure()) break;
    }
    std::error_code ec;
    fs::remove_all(played, ec);
    if (HasFailure()) return;
    // Kills before the note leave neither; every later one is finished at the next start.
    EXPECT_GT(neither, 0);
    EXPECT_GT(both, neither);
    std::printf("a victory killed at each of its %d steps: %d saved whole, %d not at all\n", kills, both, neither);
}

// The child: opens a damaged store, which it repairs (the mark comes first).
void OpenDamagedStore(const fs::path& dir) {
    engine::Log::SetEcho(false);
    syscall(SYS_getppid);
    _exit(engine::KeyValueStore::Instance().Open(GameStoreFile(dir)) ? 0 : 6);
}

// A store that can no longer be written, whose last saves are still in its log (its game was
// killed), repaired by a child killed at each step: every later start finds all of it.
TEST_F(CrashSafetyTest, ARepairKilledAtAnyStepLosesNoKeyOfTheDamagedStore) {
    const fs::path damaged = dir.string() + "-damaged";
    fs::create_directories(damaged);
    {
        // Saves reach the log only; a copy of the folder taken while open is a killed game's.
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open(GameStoreFile(dir)));
        store.SetInt("FirstTime", 1);
        store.SetInt("GemUser", 42);
        ASSERT_TRUE(store.Save());
        store.SetInt("GemUser", 77);
        store.SetInt("SkillA", 5);
        ASSERT_TRUE(store.Save());
        ASSERT_TRUE(store.WaitUntilWritten());
        for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"}) fs::copy_file(dir / name, damaged / name);
        store.Close();
        std::fstream db(damaged / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
        db.seekp(18);
        db.put(3); // this file can no longer be written
    }
    int kills = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("killed at step " + std::to_string(k));
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::copy(damaged, dir, fs::copy_options::recursive);
        const TracedVictory run = KillAtStep(dir, k, OpenDamagedStore);
        if (run.untraceable || (k == 1 && run.finished && run.steps == 0)) {
            fs::remove_all(damaged, ec);
            GTEST_SKIP() << "this system lets no test trace its child's system calls";
        }
        if (run.finished) break;
        ASSERT_LT(k, 400) << "the repair never ends";
        ++kills;
        engine::Log::SetEcho(false);
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open(GameStoreFile(dir)));
        engine::Log::SetEcho(true);
        EXPECT_EQ(store.GetInt("GemUser"), 77);
        EXPECT_EQ(store.GetInt("SkillA"), 5);
        store.SetInt("GemUser", 78);
        EXPECT_TRUE(store.Save());
        store.Close();
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.find(".new-") == std::string::npos && name.find(".ready") == std::string::npos) << name;
        }
        if (HasFailure()) break;
    }
    std::error_code ec;
    fs::remove_all(damaged, ec);
    EXPECT_GT(kills, 5);
    std::printf("a repair killed at each of its %d steps: every key kept\n", kills);
}

// ---- the journal of saves: a kill at each step between a save and the store ----------------

// The child: opens the store of `dir`, then (after the mark) saves twice, writing a byte to
// `told` once each save returned, and waits until both are in the store.
[[noreturn]] void SaveTwice(const fs::path& dir, int told) {
    engine::Log::SetEcho(false);
    engine::DataFolder::SetRoot(dir);
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    if (!store.Open(GameStoreFile(dir))) _exit(6);
    syscall(SYS_getppid); // the mark
    const char byte = 1;
    store.SetInt("GemUser", 181);
    store.SetInt("SkillA", 1);
    if (!store.Save() || write(told, &byte, 1) != 1) _exit(7);
    store.SetInt("GemUser", 182);
    if (!store.Save() || write(told, &byte, 1) != 1) _exit(7);
    _exit(store.WaitUntilWritten() ? 0 : 8);
}

enum class Thread { Game, Writer };
enum class Call { None, JournalWrite, StoreWrite, JournalClear };

struct KillPoint {
    const char* name;
    Thread thread;
    Call call;
    bool atExit;     // at the end of the call, else as it starts
    int nth;         // the call's count after the mark
    bool holdWriter; // the writer is kept from writing the store
    int tear;        // bytes cut off the journal's end, as a kill in the middle of its write leaves
    int first, last; // the saves the next start may find (0: neither)
    int replayed;    // how many of them it writes from the journal
};

// The saves that had returned when the child was killed, read from its pipe.
int Told(int fd) {
    fcntl(fd, F_SETFL, O_NONBLOCK);
    int told = 0;
    char byte = 0;
    while (read(fd, &byte, 1) == 1) ++told;
    return told;
}

// Runs SaveTwice traced, every thread, and kills it at `point`; false when it never got there.
bool KillAtPoint(const fs::path& dir, const KillPoint& point, int told, bool& untraceable) {
    const std::string journal = engine::KeyValueStore::JournalOf(GameStoreFile(dir)).string();
    const pid_t pid = fork();
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kCannotTrace);
        raise(SIGSTOP);
        SaveTwice(dir, told);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        untraceable = WEXITSTATUS(status) == kCannotTrace;
        return false;
    }
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE);
    ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    auto callOn = [&](const __ptrace_syscall_info& info) {
        const auto nr = info.entry.nr;
        if (nr != SYS_pwrite64 && nr != SYS_write && nr != SYS_ftruncate) return Call::None;
        char target[4096] = {};
        const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(info.entry.args[0]);
        if (readlink(link.c_str(), target, sizeof target - 1) <= 0) return Call::None;
        const std::string file = target;
        if (file == journal) return nr == SYS_ftruncate ? Call::JournalClear : Call::JournalWrite;
        return nr != SYS_ftruncate && file == GameStoreFile(dir).string() + "-wal" ? Call::StoreWrite : Call::None;
    };
    std::map<pid_t, Call> entered;
    bool counting = false, reached = false;
    int seen = 0;
    for (;;) {
        const pid_t tid = waitpid(-1, &status, __WALL);
        if (tid < 0) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            if (tid == pid) return false;
            continue;
        }
        int signal = WSTOPSIG(status);
        if (status >> 16 != 0 || signal == SIGSTOP) signal = 0; // a new thread, or its first stop
        if (signal == (SIGTRAP | 0x80)) {
            signal = 0;
            __ptrace_syscall_info info{};
            Call call = Call::None;
            bool atExit = false;
            if (ptrace(PTRACE_GET_SYSCALL_INFO, tid, sizeof info, &info) > 0) {
                if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                    if (info.entry.nr == SYS_getppid && tid == pid) counting = true;
                    call = entered[tid] = counting ? callOn(info) : Call::None;
                } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
                    call = entered[tid];
                    entered[tid] = Call::None;
                    atExit = true;
                }
            }
            const Thread thread = tid == pid ? Thread::Game : Thread::Writer;
            if (call == point.call && thread == point.thread && atExit == point.atExit && ++seen == point.nth) {
                reached = true;
                break;
            }
            // A held writer stays stopped as it starts its first write into the store.
            if (point.holdWriter && thread == Thread::Writer && call == Call::StoreWrite && !atExit) continue;
        }
        ptrace(PTRACE_SYSCALL, tid, nullptr, signal);
    }
    kill(pid, SIGKILL);
    // Its threads report their ends first; the child is gone with the last report.
    for (pid_t tid; (tid = waitpid(-1, &status, __WALL)) > 0;)
        if (tid == pid && (WIFEXITED(status) || WIFSIGNALED(status))) break;
    return reached;
}

TEST_F(CrashSafetyTest, AKillAtEachStepBetweenASaveAndTheStoreLosesNothingSaved) {
    // Gems and stock of each state the child passes through: before, after one save, after two.
    constexpr int kGems[] = {180, 181, 182}, kStock[] = {0, 1, 1};
    const KillPoint points[] = {
        {"before the first record", Thread::Game, Call::JournalWrite, false, 1, false, 0, 0, 0, 0},
        {"in the middle of the second record", Thread::Game, Call::JournalWrite, true, 2, true, 10, 1, 1, 1},
        {"after both records, before the store", Thread::Game, Call::JournalWrite, true, 2, true, 0, 2, 2, 2},
        {"in the middle of writing the store", Thread::Writer, Call::StoreWrite, false, 1, false, 0, 0, 2, -1},
        {"after the store, before the journal is cleared", Thread::Writer, Call::JournalClear, false, 1, false, 0, 1, 2,
         0},
        {"after the journal is cleared", Thread::Writer, Call::JournalClear, true, 1, false, 0, 1, 2, 0},
    };
    const fs::path played = dir.string() + "-played";
    {
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        ASSERT_TRUE(store.Open(GameStoreFile(played)));
        store.SetInt("GemUser", kGems[0]);
        store.SetInt("SkillA", kStock[0]);
        ASSERT_TRUE(store.Save());
        store.Close();
    }
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::copy(played, dir, fs::copy_options::recursive);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        bool untraceable = false;
        const bool reached = KillAtPoint(dir, point, fds[1], untraceable);
        close(fds[1]);
        const int told = Told(fds[0]);
        close(fds[0]);
        if (untraceable) {
            fs::remove_all(played, ec);
            GTEST_SKIP() << "this system does not let a test trace its child (ptrace refused)";
        }
        ASSERT_TRUE(reached) << "the child never got there";
        const fs::path journal = engine::KeyValueStore::JournalOf(GameStoreFile(dir));
        if (point.tear > 0) fs::resize_file(journal, fs::file_size(journal) - static_cast<uintmax_t>(point.tear));

        // The next start, twice: the second finds everything written and nothing to write.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE("start " + std::to_string(start + 1));
            engine::Log::Clear();
            engine::Log::SetEcho(false);
            engine::KeyValueStore& store = engine::KeyValueStore::Instance();
            ASSERT_TRUE(store.Open(GameStoreFile(dir)));
            engine::Log::SetEcho(true);
            const int32_t gems = store.GetInt("GemUser");
            const int state = gems - kGems[0];
            ASSERT_TRUE(state >= 0 && state <= 2) << gems;
            EXPECT_EQ(store.GetInt("SkillA"), kStock[state]);
            EXPECT_GE(state, told) << "a save that had returned was lost";
            EXPECT_GE(state, point.first);
            EXPECT_LE(state, point.last);
            const int replayed = start == 0 ? point.replayed : 0;
            if (replayed > 0) {
                EXPECT_TRUE(engine::Log::Contains(std::to_string(replayed) + (replayed == 1 ? " save " : " saves ")));
            } else if (replayed == 0) {
                EXPECT_FALSE(engine::Log::Contains("of a game stopped")) << "written twice";
            }
            store.Close();
            EXPECT_FALSE(fs::exists(journal));
            for (const auto& entry : fs::directory_iterator(dir))
                EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
        }
        if (HasFailure()) break;
    }
    std::error_code ec;
    fs::remove_all(played, ec);
}

} // namespace
