// Real bulwark processes started at once on one data folder: one of them owns it, every other
// one is refused in one line with its own exit status, and no win of a process that ran is
// lost. Before the folder was locked, two winning scripts lost a gem reward nearly every time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <memory>

#include "engine/KeyValueStore.h"
#include "engine/TempDir.h"
#include "game/scenes/GameBoot.h"
#include "support/Files.h"
#include "support/Child.h"

namespace {

namespace fs = std::filesystem;

using test_support::ReadText;
fs::path VictoryScript() { return fs::path(BULWARK_CONTENT_DIR).parent_path() / "tests/scripts/victory.bwk"; }

struct Child {
    pid_t pid = -1;
    fs::path err;
};

// Starts bulwark with `args`; its output is dropped, its errors go to `err`.
Child Start(const std::vector<std::string>& args, const fs::path& err) {
    return {test_support::StartBulwark(args, err), err};
}

int Wait(const Child& c) { return test_support::WaitExit(c.pid); }

class OneGamePerFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp = std::make_unique<engine::TempDir>("bulwark-folder");
        dir = temp->path();
        data = dir / "data";
    }
    void TearDown() override {
        engine::KeyValueStore::Instance().Close();
        temp.reset();
    }

    int32_t StoredGems(const fs::path& folder) {
        engine::KeyValueStore& store = engine::KeyValueStore::Instance();
        EXPECT_TRUE(store.Open(GameStoreFile(folder)));
        const int32_t gems = store.GetInt("GemUser");
        store.Close();
        return gems;
    }

    // True once some process holds the folder's lock exclusively.
    bool Locked() const {
        const int fd = open((data / "bulwark.lock").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
        close(fd);
        return held;
    }

    std::string InUseLine() const {
        return "bulwark: the data folder " + data.string() + " is in use by another bulwark process\n";
    }

    std::unique_ptr<engine::TempDir> temp;
    fs::path dir, data;
};

TEST_F(OneGamePerFolderTest, ScriptsWinningAtOnceOnOneFolderEachCountOrAreRefused) {
    // The script checks the exact outcome of its default seed.
    const std::vector<std::string> win = {"script", VictoryScript().string()};
    // One win alone: the first-run gems plus this seed's reward.
    std::vector<std::string> alone = win;
    alone.insert(alone.end(), {"--data-dir", (dir / "alone").string()});
    ASSERT_EQ(Wait(Start(alone, dir / "alone.err")), 0) << ReadText(dir / "alone.err");
    const int32_t reward = StoredGems(dir / "alone") - 180;
    ASSERT_GT(reward, 0);

    constexpr int kRounds = 6, kAtOnce = 6;
    std::vector<std::string> shared = win;
    shared.insert(shared.end(), {"--data-dir", data.string()});
    int wins = 0, refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Child> children;
        for (int k = 0; k < kAtOnce; ++k)
            children.push_back(Start(shared, dir / ("child" + std::to_string(k) + ".err")));
        for (const Child& c : children) {
            const int status = Wait(c);
            const std::string err = ReadText(c.err);
            if (status == 0) {
                ++wins;
            } else {
                ++refused;
                EXPECT_EQ(status, kExitDataFolderInUse) << err;
                EXPECT_EQ(err, InUseLine());
            }
        }
        ASSERT_FALSE(HasFailure()) << "round " << round;
        // Every script that ran won once, and each of those wins is in the store.
        EXPECT_EQ(StoredGems(data), 180 + wins * reward) << "round " << round << ": " << wins << " wins";
    }
    EXPECT_GT(refused, 0) << "the processes never overlapped";
    std::printf("%d processes, %d at once: %d won, %d refused, nothing lost\n", kRounds * kAtOnce, kAtOnce, wins,
                refused);
}

TEST_F(OneGamePerFolderTest, WhileAGameRunsEveryCommandOnItsFolderIsRefusedAndRunsOnceItEnds) {
    Child game = Start({"--headless", "--data-dir", data.string()}, dir / "game.err");
    for (int i = 0; i < 1000 && !Locked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Locked()) << ReadText(dir / "game.err");

    const std::string d = data.string();
    const std::vector<std::vector<std::string>> commands = {
        {"--headless", "--seconds", "1", "--data-dir", d},
        {"script", VictoryScript().string(), "--data-dir", d},
        {"sim", "--world", "1", "--level", "1", "--bot", "basic", "--seed", "1", "--data-dir", d},
        {"monkey", "--frames", "60", "--data-dir", d},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args.front());
        const Child c = Start(args, dir / "other.err");
        EXPECT_EQ(Wait(c), kExitDataFolderInUse);
        EXPECT_EQ(ReadText(c.err), InUseLine());
    }

    kill(game.pid, SIGTERM);
    EXPECT_EQ(Wait(game), 0) << ReadText(dir / "game.err");
    EXPECT_FALSE(Locked());
    const Child after = Start({"script", VictoryScript().string(), "--data-dir", d}, dir / "after.err");
    EXPECT_EQ(Wait(after), 0) << ReadText(dir / "after.err");
    EXPECT_GT(StoredGems(data), 180);
}

TEST_F(OneGamePerFolderTest, ALinkInPlaceOfTheLockFileStopsTheGameWithoutTouchingItsTarget) {
    fs::create_directories(data);
    const fs::path target = dir / "elsewhere";
    fs::create_symlink(target, data / "bulwark.lock");
    const Child c = Start({"--headless", "--seconds", "1", "--data-dir", data.string()}, dir / "link.err");
    EXPECT_EQ(Wait(c), 1);
    EXPECT_EQ(ReadText(c.err), "bulwark: cannot lock the data folder " + data.string() + ": " +
                                   (data / "bulwark.lock").string() + ": is a symbolic link\n");
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(GameStoreFile(data)));
}

} // namespace
