// SIGINT and SIGTERM stop the long commands at the end of a frame: exit 130 or 143, no outcome
// printed, no report or half-done save left behind, no child left running.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class StopSignalTest : public ::testing::Test {
protected:
    // Starts the executable with its output in files. With `blocked`, the child starts with
    // SIGINT and SIGTERM blocked, so a signal sent at once waits until the game takes it.
    pid_t Start(const std::vector<std::string>& args, bool blocked) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t mask;
        sigemptyset(&mask);
        if (blocked) {
            sigaddset(&mask, SIGINT);
            sigaddset(&mask, SIGTERM);
        }
        posix_spawnattr_setsigmask(&attr, &mask);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
        std::vector<std::string> all{BULWARK_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int err = posix_spawn(&pid, BULWARK_BINARY, &fa, &attr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        posix_spawnattr_destroy(&attr);
        return err == 0 ? pid : -1;
    }

    // The exit status, or -signal when the child died of one; -999 when it did not end in time.
    static int Wait(pid_t pid, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                return -999;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    std::string Read(const char* name) const {
        std::ifstream in(dir / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    // Waits until the child's stdout or stderr has text: it is past its start.
    bool WaitForOutput(double seconds) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            std::error_code ec;
            if (fs::file_size(dir / "err", ec) > 0 || fs::file_size(dir / "out", ec) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    engine::TempDir temp{"bulwark-stop"};
    const fs::path& dir = temp.path();
};

struct Stop {
    int signal;
    int status;
};
const Stop kStops[] = {{SIGINT, 130}, {SIGTERM, 143}};

// A signal that arrives while the simulator starts stops it at its first frame: no outcome.
TEST_F(StopSignalTest, TheSimulatorStopsWithoutAnOutcome) {
    for (const Stop& s : kStops) {
        SCOPED_TRACE(s.signal);
        const std::string data = (dir / ("data" + std::to_string(s.signal))).string();
        const pid_t pid =
            Start({"sim", "--world", "4", "--level", "30", "--bot", "strong", "--json", "--data-dir", data}, true);
        ASSERT_GT(pid, 0);
        kill(pid, s.signal);
        EXPECT_EQ(Wait(pid, 60), s.status);
        EXPECT_EQ(Read("out"), "");
        EXPECT_NE(Read("err").find("bulwark: sim stopped by signal " + std::to_string(s.signal)), std::string::npos)
            << Read("err");
    }
}

// The monkey stops mid-run, long before its minutes are up.
TEST_F(StopSignalTest, TheMonkeyStopsAtTheNextFrame) {
    for (const Stop& s : kStops) {
        SCOPED_TRACE(s.signal);
        const pid_t pid = Start({"monkey", "--minutes", "10", "--seed", "5"}, false);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        kill(pid, s.signal);
        EXPECT_EQ(Wait(pid, 30), s.status);
        EXPECT_NE(Read("err").find("bulwark: monkey stopped by signal " + std::to_string(s.signal) + " after "),
                  std::string::npos)
            << Read("err");
    }
}

bool AnyProcessMentions(const std::string& text) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (cmdline.find(text) != std::string::npos) return true;
    }
    return false;
}

// A stopped balance run takes its simulations with it and writes no report of part of them.
TEST_F(StopSignalTest, ABalanceRunStopsItsChildrenAndWritesNoReport) {
    fs::copy(BULWARK_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    for (const Stop& s : kStops) {
        SCOPED_TRACE(s.signal);
        const fs::path report = dir / ("report" + std::to_string(s.signal));
        const pid_t pid = Start({"balance", "--seeds", "50", "--jobs", "2", "--bot", "strong", "--content-dir",
                                 (dir / "content").string(), "--out", report.string()},
                                false);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForOutput(30)); // the progress line: children are running
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, s.signal);
        EXPECT_EQ(Wait(pid, 30), s.status);
        EXPECT_FALSE(fs::exists(report));
        EXPECT_NE(
            Read("err").find("bulwark: balance stopped by signal " + std::to_string(s.signal) + "; no report written"),
            std::string::npos)
            << Read("err");
        EXPECT_FALSE(AnyProcessMentions((dir / "content").string()));
    }
}

} // namespace
