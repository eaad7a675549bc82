/*
 * Brings up the windowed game in a fixed order: data folder lock, window and sound, game, art,
 * first scene. Flags record how far Start got, so the destructor undoes just that much, even after
 * a failure or a throw.
 */
#include "WindowBoot.h"

#include <cstdlib>

#include "engine/AdSdk.h"
#include "engine/Audio.h"
#include "engine/DataFolderLock.h"
#include "engine/SceneManager.h"
#include "game/battle/SetViewOfCamera.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"
#include "headless/HeadlessBackend.h"
#include "sdl/ProcessMemory.h"
#include "engine/TempDir.h"

// Defined here because the header only declares engine::TempDir, and the unique_ptr member needs
// the full type.
WindowBoot::WindowBoot() = default;

WindowBoot::~WindowBoot() {
    m_assets.reset(); // its workers end before the game goes
    if (m_booted)
        ShutdownGame();
    else if (m_locked)
        engine::DataFolderLock::Release();
    // Detached before m_audio is destroyed, so engine::Audio keeps no pointer to a dead device.
    if (m_soundInstalled) engine::Audio::SetDevice(nullptr);
}

bool WindowBoot::OpenWindow(const WindowBootOptions& opts) {
    sdl::KeepLargeBuffersMapped();
    // Must precede opening the window, because SDL reads the variable when its video starts.
    if (opts.offscreen) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (opts.sound) {
        m_audio.Open(); // a silent device plays on without a sound card
        engine::Audio::SetDevice(&m_audio);
        m_soundInstalled = true;
    } else {
        headless::Install();
    }
    if (!m_window.Open({.width = opts.width,
                        .height = opts.height,
                        .hidden = opts.offscreen,
                        .vsync = !opts.software,
                        .softwareRenderer = opts.software})) {
        m_error = m_window.error();
        return false;
    }
    // The battle camera fits its view when it starts; a window resized later is fitted again.
    m_window.onResize = [](int32_t, int32_t) { SetViewOfCamera::Refit(); };
    return true;
}

bool WindowBoot::Start(const WindowBootOptions& opts) {
    BootOptions game = opts.game;
    if (game.dataDir.empty()) {
        m_scratch = std::make_unique<engine::TempDir>("bulwark-window");
        game.dataDir = m_scratch->path();
    }
    m_dataDir = game.dataDir;
    LockDataFolder(game.dataDir);
    // Set only after the lock succeeds: if LockDataFolder throws, the destructor must not release
    // a lock this object never took.
    m_locked = true;
    if (!OpenWindow(opts)) return false;
    if (opts.playerClosesAds) engine::AdOverlay::Configure({.autoCloseAfter = -1.f, .videoLength = 5.f});
    m_booted = true; // what BootGame did before a throw is let go of too
    BootGame(game);
    switch (opts.art) {
    case WindowArt::None:
        break;
    case WindowArt::Pictures:
        scenes::GenerateArt();
        break;
    case WindowArt::Everything:
        scenes::GenerateAssets();
        break;
    case WindowArt::InBackground:
        // The caller has to pump these each frame, as RunWindowedGame does.
        m_assets = std::make_unique<scenes::BackgroundAssets>();
        break;
    }
    if (!opts.firstScene.empty()) engine::SceneManager::LoadSceneNow(opts.firstScene);
    return true;
}
