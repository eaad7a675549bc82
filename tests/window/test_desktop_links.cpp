// Outside links of the windowed game reach the desktop's opener; headless runs only record them.
// A fake xdg-open first on PATH writes down how it was called; the real game runs in a private
// Xvfb and is clicked through xdotool, as a player's mouse would.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "engine/World.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "support/Display.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720; // the windowed game's first size

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a program with its output in `log`; returns its pid (not waited for).
pid_t Spawn(const std::vector<std::string>& args, const fs::path& log) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv;
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Children of `parent` that have ended and were not waited for.
int ZombieChildren(pid_t parent) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process may end between the listing and the read; its stat then fails to read.
        std::string stat;
        try {
            stat = ReadAll(entry.path() / "stat");
        } catch (const std::ios_base::failure&) {
            continue;
        }
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int ppid = 0;
        if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent && state == 'Z')
            ++count;
    }
    return count;
}

class DesktopLinks : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY();
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "window tests skipped: xdotool is not installed";
        fs::create_directories(m_dir / "bin");
        // One line per call: the number of arguments and the first one.
        std::ofstream(m_dir / "bin/xdg-open")
            << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> \"" + (m_dir / "opened.txt").string() + "\"\n";
        fs::permissions(m_dir / "bin/xdg-open", fs::perms::owner_all);
        m_path = getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", ((m_dir / "bin").string() + ":" + m_path).c_str(), 1);
    }
    void TearDown() override {
        if (m_game > 0) {
            kill(m_game, SIGTERM);
            Wait(m_game);
        }
        if (!m_path.empty()) setenv("PATH", m_path.c_str(), 1);
    }

    // The centre of the world selection's social-page button in window points, from the same
    // scene builder the game uses, laid out at the window's size.
    static std::pair<int, int> FacebookButtonCentre() {
        const engine::TempDir temp("bulwark-links-layout");
        const fs::path& data = temp.path();
        headless::Install();
        engine::Screen::SetSize(kWidth, kHeight);
        BootGame({data, BULWARK_CONTENT_DIR});
        engine::SceneManager::LoadSceneNow("Slash");
        engine::Runtime::Current().Step(1.f / 60.f);
        engine::SceneManager::LoadSceneNow("WorldSelection");
        engine::Runtime::Current().Step(1.f / 60.f);
        std::pair<int, int> centre{-1, -1};
        if (engine::GameObject* go = engine::FindObject("buFacebook")) {
            const engine::Rect r = go->GetComponent<engine::Button>()->layoutRect();
            const engine::Vector2 s = engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
            centre = {static_cast<int>(s.x), kHeight - static_cast<int>(s.y)};
        }
        ShutdownGame();
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        return centre;
    }

    int Bulwark(const std::vector<std::string>& args) {
        std::vector<std::string> all = {BULWARK_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        return Wait(Spawn(all, m_dir / "headless.log"));
    }

    const engine::TempDir m_temp{"bulwark-links"};
    const fs::path m_dir = m_temp.path();
    std::string m_path;
    pid_t m_game = -1;
};

TEST_F(DesktopLinks, TheWindowedGameHandsTheLinkToXdgOpenAndHeadlessRunsDoNot) {
    const auto [x, y] = FacebookButtonCentre();
    ASSERT_GE(x, 0) << "no buFacebook on the world selection";
    const std::string data = (m_dir / "data").string();

    // A headless run through the world selection takes the day's gift and presses the same
    // button: the link is recorded only, nothing is started.
    std::ofstream(m_dir / "gift.bwk") << "wait 7.8\nexpect-scene WorldSelection\nwait 1.5\nclick M_bButton1\n"
                                         "wait 2\nexpect-inactive daily_gift\nclick buFacebook\nwait 1\n";
    ASSERT_EQ(Bulwark({"script", (m_dir / "gift.bwk").string(), "--data-dir", data}), 0)
        << ReadAll(m_dir / "headless.log");
    EXPECT_FALSE(fs::exists(m_dir / "opened.txt")) << ReadAll(m_dir / "opened.txt");

    // The windowed game on the same profile: no gift today, so once the one-time advertisement is
    // closed (Esc) the press reaches the button.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    m_game = Spawn({BULWARK_BINARY, "--data-dir", data}, m_dir / "game.log");
    const std::string press = "xdotool search --sync --onlyvisible --name '^Bulwark$' windowfocus --sync %1 key Escape "
                              "mousemove --window %1 " +
                              std::to_string(x) + " " + std::to_string(y) + " click 1 >/dev/null 2>&1";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(m_dir / "opened.txt") && std::chrono::steady_clock::now() < deadline) {
        ASSERT_EQ(waitpid(m_game, nullptr, WNOHANG), 0) << "the game ended: " << ReadAll(m_dir / "game.log");
        std::system(press.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(fs::exists(m_dir / "opened.txt")) << "no link reached xdg-open\n" << ReadAll(m_dir / "game.log");

    // The opener got the configured page as its one argument, and the game went on running
    // while it ran (a second press opens it again).
    const std::string first = ReadAll(m_dir / "opened.txt");
    EXPECT_EQ(first.substr(0, first.find('\n')), "1|https://bulwark-game.example.org/community") << first;
    std::system(press.c_str());
    for (int i = 0; i < 100 && ReadAll(m_dir / "opened.txt").size() <= first.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(ReadAll(m_dir / "opened.txt").size(), first.size());
    EXPECT_EQ(waitpid(m_game, nullptr, WNOHANG), 0) << "the game ended: " << ReadAll(m_dir / "game.log");
    // Each finished opener is reaped: no zombie is left under the game.
    bool zombies = true;
    for (int i = 0; i < 50 && (zombies = ZombieChildren(m_game) > 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(zombies);
}

} // namespace
