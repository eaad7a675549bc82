#include "game/scenes/BackgroundAssets.h"

#include <algorithm>
#include <utility>

#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/SoundGenerator.h"

namespace scenes {

namespace {

bool Big(const SpriteEntry& e) { return e.width * e.height >= BackgroundAssets::kBigPixels; }

void RegisterPixels(const std::string& path, int32_t width, int32_t height, std::vector<uint8_t> rgba) {
    engine::Sprite sprite;
    sprite.width = width;
    sprite.height = height;
    sprite.rgba = std::move(rgba);
    engine::Resources::RegisterSprite(path, std::move(sprite));
}

// The small pictures, spread over a few threads while the caller waits.
void DrawSmallNow(const std::vector<SpriteEntry>& entries) {
    std::vector<size_t> small;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!Big(entries[i])) small.push_back(i);
    std::vector<std::vector<uint8_t>> pixels(small.size());
    engine::ParallelFor(small.size(), engine::JobPool::Cores(8), [&](size_t k) {
        const SpriteEntry& e = entries[small[k]];
        pixels[k] = DrawSprite(e.path, e.width, e.height);
    });
    for (size_t k = 0; k < small.size(); ++k) {
        const SpriteEntry& e = entries[small[k]];
        RegisterPixels(e.path, e.width, e.height, std::move(pixels[k]));
    }
}

} // namespace

BackgroundAssets::BackgroundAssets() {
    const std::vector<SpriteEntry>& sprites = SpriteCatalogue();
    std::vector<ClipEntry> clips = ClipCatalogue();
    // Short effects first (a click wants its sound soon), then the tracks, with the pictures
    // between them: a track's synthesis holds tens of MB, so two should not run side by side.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const ClipEntry& a, const ClipEntry& b) { return a.length < b.length; });
    std::vector<Task> tracks;
    for (const ClipEntry& c : clips)
        (c.length >= kLongClipSeconds ? tracks : m_tasks).push_back({c.path, 0, 0, c.length});
    if (!tracks.empty()) {
        m_tasks.push_back(tracks.back());
        tracks.pop_back();
    }
    for (const SpriteEntry& s : sprites)
        if (Big(s)) m_tasks.push_back({s.path, s.width, s.height, 0.f});
    m_tasks.insert(m_tasks.end(), tracks.rbegin(), tracks.rend());
    for (size_t i = 0; i < m_tasks.size(); ++i)
        m_pool.Submit([this, i] {
            Result r = Make(i);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ready.push_back(std::move(r));
        });
    DrawSmallNow(sprites);
}

BackgroundAssets::~BackgroundAssets() = default; // the pool goes first: see m_pool

// A few workers: each holds a big buffer while it draws, and the game needs a core too.
unsigned BackgroundAssets::Workers() { return std::clamp(engine::JobPool::Cores(4) - 1, 1u, 3u); }

BackgroundAssets::Result BackgroundAssets::Make(size_t task) {
    const Task& t = m_tasks[task];
    Result r{task, {}, {}};
    if (t.width > 0) {
        r.rgba = DrawSprite(t.path, t.width, t.height);
    } else if (t.seconds >= kLongClipSeconds) {
        std::lock_guard<std::mutex> one(m_longClip);
        r.samples = SynthesiseClip(t.path, t.seconds);
    } else {
        r.samples = SynthesiseClip(t.path, t.seconds);
    }
    return r;
}

void BackgroundAssets::Register(Result& r) {
    const Task& t = m_tasks[r.task];
    if (t.width > 0) {
        RegisterPixels(t.path, t.width, t.height, std::move(r.rgba));
        return;
    }
    engine::AudioClip clip;
    clip.length = t.seconds;
    clip.samples = std::move(r.samples);
    engine::Resources::RegisterAudioClip(t.path, std::move(clip));
}

bool BackgroundAssets::Install() {
    std::vector<Result> ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ready.swap(m_ready);
    }
    for (Result& r : ready) Register(r);
    m_installed += ready.size();
    return done();
}

void BackgroundAssets::Pump() {
    if (m_pool.threads() == 0) m_pool.RunFor(kInlineSlice); // no thread to wait for: a slice here
    if (!Install() && engine::SceneManager::ActiveSceneName() != "Slash") Finish();
}

void BackgroundAssets::Finish() {
    m_pool.Wait();
    Install();
}

} // namespace scenes
