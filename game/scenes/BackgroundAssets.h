// The window's art and sound, generated while the game already runs, so the splash shows at
// once: the small pictures are drawn before the constructor returns (the splash and the
// menus' buttons need them), the big ones (backgrounds, the wheel) and every sound on a few
// worker threads. What has finished is registered by Install on the thread that owns the
// resources, between frames. Where no thread can be started, Pump does the work itself a slice
// at a time between frames. Until then such a sprite has no pixels (the window leaves it out)
// and such a clip no samples (the sound device starts a track once its samples are there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Jobs.h"
#include "game/scenes/AssetCatalogue.h"

namespace scenes {

class BackgroundAssets {
public:
    // Sprites of at least this many pixels are drawn in the background.
    static constexpr int32_t kBigPixels = 512 * 512;
    // Clips at least this long (the music) are synthesised one at a time.
    static constexpr float kLongClipSeconds = 10.f;
    // Without workers, the time Pump gives the work per frame, in seconds.
    static constexpr double kInlineSlice = 0.008;

    BackgroundAssets();
    // Waits for the tasks under way; what was made and nobody installed is dropped.
    ~BackgroundAssets();
    BackgroundAssets(const BackgroundAssets&) = delete;
    BackgroundAssets& operator=(const BackgroundAssets&) = delete;

    // Registers everything finished so far; true once every asset is registered.
    bool Install();
    // Between two frames of the window: Install, and once the splash is over wait for the rest
    // (the scenes after it show the big pictures). Without workers, first a slice of the work.
    void Pump();
    // Waits for the rest and registers it.
    void Finish();
    bool done() const { return m_installed == m_tasks.size(); }

private:
    struct Task {
        std::string path;
        int32_t width = 0, height = 0; // a sprite's size; 0 for a clip
        float seconds = 0.f;           // a clip's length
    };
    struct Result {
        size_t task;
        std::vector<uint8_t> rgba;
        std::vector<int16_t> samples;
    };

    static unsigned Workers();
    Result Make(size_t task);
    void Register(Result& r);

    std::vector<Task> m_tasks;
    std::mutex m_longClip;
    std::mutex m_mutex;
    std::vector<Result> m_ready; // guarded by m_mutex
    size_t m_installed = 0;
    // Last, so it is destroyed first: tasks not started are dropped, the running ones finish
    // while everything they use is still there.
    engine::JobPool m_pool{{.workers = Workers()}};
};

} // namespace scenes
