// Figures of the whole game: allocations in a steady battle, start-up to the splash's first
// frame, frame times and peak memory of a windowed battle. Window figures come from fresh
// child processes under a private Xvfb server, so each measures a process from its start.
#include "BattleBench.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "BenchUtil.h"
#include "app/WindowBoot.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "game/battle/LevelDefinition.h"
#include "game/battle/LevelLibrary.h"
#include "game/battle/TheEnemyManager.h"
#include "game/battle/TheGameStatus.h"
#include "game/battle/ThePrefabLevel.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"
#include "sdl/ProcessMemory.h"
#include "sdl/SdlWindow.h"
#include "tools/Bots.h"
#include "tools/XvfbServer.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

constexpr float kStep = 1.f / 60.f;
// A late, busy level.
constexpr int32_t kWorld = 4, kLevel = 30;
constexpr size_t kTimedFrames = 300;
constexpr auto kDifficulty = TheEnumManager::DIFFICUFT::Normal;

bool Finished() {
    auto* status = TheGameStatus::Instance;
    return status && (status->CURRENT_STATUS == TheGameStatus::GAME_STATUS::Winning ||
                      status->CURRENT_STATUS == TheGameStatus::GAME_STATUS::gameover);
}

// From the splash into the battle of the late level, as the simulator does.
const LevelDefinition& EnterLateBattle() {
    const LevelDefinition& level = LevelLibrary::Definition(LevelResourcePath(kWorld - 1, kLevel - 1));
    engine::Random::InitState(1);
    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime::Current().Step(kStep);
    ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    player.eDifficuft = kDifficulty;
    player.eCurrentMap = static_cast<TheEnumManager::MAP>(kWorld - 1);
    player.iCurrentLevel = kLevel - 1;
    engine::SceneManager::LoadSceneNow("Gameplay");
    return level;
}

// The windowed game's boot with the sound device open, in a software-drawn 1280x720 window.
void Boot(WindowBoot& boot, WindowBootOptions opts) {
    opts.game.contentDir = BULWARK_CONTENT_DIR;
    if (!boot.Start(opts)) throw std::runtime_error("cannot open a window: " + boot.error());
}

int32_t Wave() { return ThePrefabLevel::Instance ? ThePrefabLevel::Instance->CURRENT_WAVE() : 0; }

// ---- Xvfb and child processes ------------------------------------------------------------

// Runs this executable with `args`; its stdout goes to `out`. Returns the milliseconds from
// the fork to the first byte the child writes on its report pipe (fd 3), or -1.
double RunChild(const char* self, const std::vector<std::string>& args, std::string* out) {
    int report[2], output[2];
    if (pipe(report) != 0 || pipe(output) != 0) throw std::runtime_error("cannot make a pipe");
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        close(report[0]);
        close(output[0]);
        dup2(report[1], 3);
        dup2(output[1], 1);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(report[1]);
    close(output[1]);
    double ms = -1.0;
    char c;
    if (read(report[0], &c, 1) == 1)
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    close(report[0]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(output[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(output[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("a benchmark child process failed");
    if (out) *out = text;
    return ms;
}

void Report() {
    const char c = 'x';
    if (write(3, &c, 1) != 1) std::fprintf(stderr, "bulwark_bench: no report pipe\n");
    close(3);
}

} // namespace

// `sim [RUNS]`: the late level with the strong bot, headless, with the wall time of the game's
// frames and of the bot's decisions kept apart; medians over seeds 1..RUNS.
int RunSimSplitBench(const std::vector<std::string>& args) {
    const int runs = args.empty() ? 5 : std::max(1, std::atoi(args[0].c_str()));
    std::vector<double> gameOnly, botShare;
    for (int seed = 1; seed <= runs; ++seed) {
        engine::TempDir data("bulwark-bench");
        headless::Install();
        BootGame({data.path(), BULWARK_CONTENT_DIR});
        const LevelDefinition& level = EnterLateBattle();
        engine::Random::InitState(static_cast<uint32_t>(seed));
        engine::Runtime& rt = engine::Runtime::Current();
        auto bot = MakeBot("strong");
        double stepMs = 0.0, botMs = 0.0;
        const double simStart = rt.time;
        for (int64_t frame = 0; !Finished() && frame < 60 * 3600; ++frame) {
            const auto t0 = std::chrono::steady_clock::now();
            bot->Act(level);
            const auto t1 = std::chrono::steady_clock::now();
            rt.Step(kStep);
            const auto t2 = std::chrono::steady_clock::now();
            botMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            stepMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
        }
        const double sim = rt.time - simStart;
        ShutdownGame();
        if (stepMs > 0.0) gameOnly.push_back(sim * 1000.0 / stepMs);
        if (stepMs + botMs > 0.0) botShare.push_back(100.0 * botMs / (stepMs + botMs));
    }
    std::printf("sim_game_only_speedup_x %.0f\n", Percentile(gameOnly, 0.5));
    std::printf("sim_bot_share_percent %.1f\n", Percentile(botShare, 0.5));
    return 0;
}

int RunAllocBench(const std::vector<std::string>&) {
    engine::TempDir data("bulwark-bench");
    headless::Install();
    BootGame({data.path(), BULWARK_CONTENT_DIR});
    const LevelDefinition& level = EnterLateBattle();
    engine::Runtime& rt = engine::Runtime::Current();
    auto bot = MakeBot("strong");
    // The bot builds its defence and the first half of the waves fill the pools to their working
    // size and play every kind of shot, explosion and sound once.
    auto warm = [] {
        return ThePrefabLevel::Instance && ThePrefabLevel::Instance->MAX_WAVE > 0 &&
               Wave() >= std::max(4, ThePrefabLevel::Instance->MAX_WAVE / 2);
    };
    while (!warm() && !Finished() && rt.time < 1200.0) {
        bot->Act(level);
        rt.Step(kStep);
    }
    long frames = 0, busy = 0;
    StartCountingAllocations();
    for (int i = 0; i < 60 * 30 && !Finished(); ++i) { // half a minute, the bot idle
        rt.Step(kStep);
        ++frames;
        busy += TheEnemyManager::Instance && TheEnemyManager::Instance->iTotalEnemy > 0;
    }
    const long allocations = StopCountingAllocations();
    // The same again with the bot looking at the screen and acting every frame.
    long actingFrames = 0;
    StartCountingAllocations();
    for (int i = 0; i < 60 * 30 && !Finished(); ++i) {
        bot->Act(level);
        rt.Step(kStep);
        ++actingFrames;
    }
    const long actingAllocations = StopCountingAllocations();
    ShutdownGame();
    if (frames == 0) throw std::runtime_error("the battle ended before its steady state");
    std::printf("steady_acting_frames %ld\n", actingFrames);
    std::printf("steady_acting_allocs_per_frame %.3f\n",
                actingFrames ? static_cast<double>(actingAllocations) / static_cast<double>(actingFrames) : 0.0);
    std::printf("steady_frames %ld\n", frames);
    std::printf("steady_frames_with_enemies %ld\n", busy);
    std::printf("steady_allocs_total %ld\n", allocations);
    std::printf("steady_allocs_per_frame %.3f\n", static_cast<double>(allocations) / static_cast<double>(frames));
    return 0;
}

// `startup-child headless|windowed`: the start of the game up to the splash's first frame,
// reported on fd 3.
int RunStartupChild(const std::vector<std::string>& args) {
    const bool windowed = !args.empty() && args[0] == "windowed";
    if (!windowed) {
        engine::TempDir data("bulwark-bench");
        headless::Install();
        BootGame({data.path(), BULWARK_CONTENT_DIR});
        engine::SceneManager::LoadSceneNow("Slash");
        engine::Runtime::Current().Step(kStep);
        Report();
        ShutdownGame();
        return 0;
    }
    // As the windowed game starts.
    WindowBoot boot;
    Boot(boot, {.software = true,
                .sound = true,
                .playerClosesAds = true,
                .art = WindowArt::InBackground,
                .firstScene = "Slash"});
    boot.window().PumpEvents();
    boot.assets()->Pump();
    engine::Runtime::Current().Step(kStep);
    boot.window().Present();
    Report();
    boot.assets()->Finish();
    return 0;
}

// `battle-child`: the whole late battle in a software-rendered 1280x720 window with the strong
// bot. Every frame of a late wave is timed (events, step and drawing); elsewhere only every
// sixtieth frame is drawn (every object is still drawn now and then), to keep the run short.
// Ten seconds of the late battle drawn every frame with the bot idle, then ten more with it
// acting: the heap allocations (C++ and all malloc calls, SDL's included) per frame once every
// look of the scene is made.
void CountWindowedAllocations(engine::Runtime& rt, sdl::SdlWindow& window, Bot& bot, const LevelDefinition& level,
                              long& frames) {
    for (int i = 0; i < 120 && !Finished(); ++i) { // the looks of what is on screen now
        rt.Step(kStep);
        window.Present();
    }
    for (const bool acting : {false, true}) {
        frames = 0;
        StartCountingAllocations();
        for (int i = 0; i < 600 && !Finished() && window.PumpEvents(); ++i) {
            if (acting) bot.Act(level);
            rt.Step(kStep);
            window.Present();
            ++frames;
        }
        const long allocations = StopCountingAllocations();
        const double per = frames > 0 ? 1.0 / static_cast<double>(frames) : 0.0;
        const char* kind = acting ? "windowed_acting" : "windowed";
        std::printf("steady_%s_frames %ld\n", kind, frames);
        std::printf("steady_%s_allocs_per_frame %.3f\n", kind, static_cast<double>(allocations) * per);
        std::printf("steady_%s_mallocs_per_frame %.3f\n", kind, static_cast<double>(CountedMallocs()) * per);
    }
}

int RunBattleChild(const std::vector<std::string>&) {
    WindowBoot boot;
    Boot(boot, {.software = true, .sound = true, .art = WindowArt::InBackground});
    boot.assets()->Finish(); // all in before the battle
    sdl::SdlWindow& window = boot.window();
    const LevelDefinition& level = EnterLateBattle();
    Report();
    engine::Runtime& rt = engine::Runtime::Current();
    auto bot = MakeBot("strong");
    int32_t lateWave = 0; // known once the level has read its waves
    std::vector<double> ms;
    ms.reserve(kTimedFrames);
    int64_t frame = 0;
    long countedFrames = -1;
    const double simStart = rt.time;
    while (!Finished() && rt.time - simStart < 3600.0 && frame < 60 * 3600) {
        if (lateWave == 0 && ThePrefabLevel::Instance && ThePrefabLevel::Instance->MAX_WAVE > 0)
            lateWave = std::max(1, ThePrefabLevel::Instance->MAX_WAVE - 2);
        const bool timed = lateWave > 0 && Wave() >= lateWave && ms.size() < kTimedFrames;
        const auto t0 = std::chrono::steady_clock::now();
        if (!window.PumpEvents()) break; // SDL turns SIGTERM into a request to close
        bot->Act(level);
        rt.Step(kStep);
        if (timed || frame % 60 == 0) window.Present();
        if (timed)
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (ms.size() == kTimedFrames && countedFrames < 0)
            CountWindowedAllocations(rt, window, *bot, level, countedFrames);
        if (++frame % 3600 == 0)
            std::fprintf(stderr, "battle: %.0f s, wave %d, status %d\n", rt.time - simStart, Wave(),
                         TheGameStatus::Instance ? static_cast<int>(TheGameStatus::Instance->CURRENT_STATUS) : -1);
    }
    std::printf("battle_result %s\n", TheGameStatus::Instance && TheGameStatus::Instance->CURRENT_STATUS ==
                                                                     TheGameStatus::GAME_STATUS::Winning
                                          ? "win"
                                          : "lose");
    std::printf("battle_sim_seconds %.1f\n", rt.time - simStart);
    std::printf("frame_timed_wave %d\n", lateWave);
    std::printf("frame_samples %zu\n", ms.size());
    std::printf("frame_p50_ms %.3f\n", Percentile(ms, 0.5));
    std::printf("frame_p99_ms %.3f\n", Percentile(ms, 0.99));
    std::printf("frame_max_ms %.3f\n", Percentile(ms, 1.0));
    std::printf("peak_rss_battle_windowed_mb %.1f\n", static_cast<double>(PeakResidentKb()) / 1024.0);
    return 0;
}

int RunWindowBench(const char* self, const std::vector<std::string>& args) {
    int runs = 5;
    if (!args.empty()) runs = std::max(1, std::atoi(args[0].c_str()));
    XvfbServer xvfb;
    if (const std::string why = xvfb.Start(); !why.empty()) throw std::runtime_error(why);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const char* mode : {"headless", "windowed"}) {
        std::vector<double> ms;
        for (int i = 0; i < runs; ++i) ms.push_back(RunChild(self, {"startup-child", mode}, nullptr));
        std::printf("startup_%s_ms %.1f\n", mode, Percentile(ms, 0.5));
        std::fflush(stdout);
    }
    std::string out;
    RunChild(self, {"battle-child"}, &out);
    std::fputs(out.c_str(), stdout);
    return 0;
}

} // namespace bench
