// What a save costs the frame it happens in: a battle at 60 frames a second whose player fires
// a support every fifth frame (each one stores the stock and saves the store on the game
// thread), timed frame by frame against the frames without a save.
#include "SaveBench.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "BenchUtil.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/GameBoot.h"
#include "headless/HeadlessBackend.h"

namespace bench {

int RunSaveBench(const std::vector<std::string>& args) {
    const int saves = args.empty() ? 200 : std::max(1, std::atoi(args[0].c_str()));
    constexpr int kEvery = 5;
    constexpr float kStep = 1.f / 60.f;
    engine::TempDir data("bulwark-bench");
    headless::Install();
    BootGame({data.path(), BULWARK_CONTENT_DIR});
    engine::Random::InitState(1);
    engine::SceneManager::LoadSceneNow("Slash");
    engine::Runtime& rt = engine::Runtime::Current();
    rt.Step(kStep);
    ThePlayerData& player = TheDataManager::Instance->THE_PLAYER;
    engine::SceneManager::LoadSceneNow("Gameplay");
    for (int i = 0; i < 60; ++i) rt.Step(kStep);

    // Frames at the game's pace, so the store's helper thread flushes between saves as it does
    // in play.
    std::vector<double> withSave, without;
    auto next = std::chrono::steady_clock::now();
    for (int frame = 0; static_cast<int>(withSave.size()) < saves; ++frame) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        const bool save = frame % kEvery == 0;
        const auto t0 = std::chrono::steady_clock::now();
        if (save) player.iSupport_Freeze(frame % 7);
        rt.Step(kStep);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        (save ? withSave : without).push_back(ms);
    }
    ShutdownGame();
    long over = 0;
    for (double ms : withSave) over += ms > 1.0;
    std::printf("save_frames %zu\n", withSave.size());
    std::printf("save_frame_ms_p50 %.4f\n", Percentile(withSave, 0.5));
    std::printf("save_frame_ms_p99 %.4f\n", Percentile(withSave, 0.99));
    std::printf("save_frame_ms_max %.4f\n", Percentile(withSave, 1.0));
    std::printf("save_frames_over_1ms %ld\n", over);
    std::printf("plain_frame_ms_p50 %.4f\n", Percentile(without, 0.5));
    std::printf("plain_frame_ms_max %.4f\n", Percentile(without, 1.0));
    return 0;
}

} // namespace bench
