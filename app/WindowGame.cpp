#include "WindowGame.h"
#include "SdlScriptDriver.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/AppServices.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "engine/TempDir.h"
#include "game/battle/SetViewOfCamera.h"
#include "game/progression/TheDataManager.h"
#include "game/scenes/ArtGenerator.h"
#include "game/scenes/AssetCatalogue.h"
#include "game/scenes/BackgroundAssets.h"
#include "game/ui/TheUIManager.h"
#include "headless/HeadlessBackend.h"
#include "tools/ReplayCommand.h"
#include "tools/ScriptCommand.h"
#include "tools/ShotScene.h"
#include "sdl/PngFile.h"
#include "sdl/ProcessMemory.h"
#include "sdl/SdlAudioDevice.h"
#include "engine/AdSdk.h"
#include "sdl/SdlWindow.h"
#include "tools/ScriptRunner.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Input.h"
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The battle camera fits its view when it starts; a window resized later is fitted again.
void RefitMainCamera(int32_t, int32_t) { SetViewOfCamera::Refit(); }

// Plays a script in the real window: every press and release travels through SDL's event queue
// and the window's own pointer handling, and every frame is drawn and shown.
class WindowScriptDriver final : public SdlScriptDriver {
public:
    using SdlScriptDriver::SdlScriptDriver;

    void Tap(engine::Vector2 screen) override {
        int32_t x = 0, y = 0;
        m_window.ToWindow(screen, x, y);
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Move, x, y);
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Press, x, y);
        Frame();
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Release, x, y);
        Frame();
    }

    bool Click(engine::Button& button) override {
        int32_t x = 0, y = 0;
        ButtonCentre(button, x, y);
        engine::Weak<engine::Button> target(&button);
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Move, x, y);
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Press, x, y);
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Release, x, y);
        m_window.PumpEvents();
        const bool clicked = target.Get() && m_window.lastClicked() == target.Get();
        Step();
        return clicked;
    }

    void Hover(engine::Vector2 screen) override {
        int32_t x = 0, y = 0;
        m_window.ToWindow(screen, x, y);
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Move, x, y);
        Frame();
    }

    bool Shot(const std::string& path, std::string& error) override {
        if (m_window.SavePng(path)) return true;
        error = m_window.error();
        return false;
    }

private:
    void Step() override {
        SdlScriptDriver::Step();
        m_window.Present();
    }
};

} // namespace

int RunWindowedGame(const BootOptions& opts, const volatile std::sig_atomic_t& interrupted) {
    LockDataFolder(opts.dataDir); // refused before a window opens
    sdl::KeepLargeBuffersMapped();
    sdl::SdlAudioDevice audio;
    audio.Open();
    engine::Audio::SetDevice(&audio);
    sdl::SdlWindow window;
    if (!window.Open({})) {
        std::fprintf(stderr, "bulwark: %s (use --headless to play without a window)\n", window.error().c_str());
        return 1;
    }
    window.onResize = &RefitMainCamera;
    // A player closes an ad with the card's button; a rewarded video runs five seconds.
    engine::AdOverlay::Configure({-1.f, 5.f});
    BootGame(opts);
    scenes::BackgroundAssets assets; // the splash shows while the rest is drawn and synthesised
    // Links open in the desktop's browser or mail program; every other mode keeps recording them.
    engine::SystemLinkOpener links;
    engine::AppServices::SetLinkOpener(&links);
    engine::SceneManager::LoadSceneNow("Slash");
    window.Run([&] {
        assets.Pump();
        links.ReapFinished(); // without waiting: an opener still running is looked at next frame
        return interrupted == 0;
    });
    ShutdownGame();
    engine::AppServices::SetLinkOpener(nullptr);
    engine::Audio::SetDevice(nullptr);
    return 0;
}

namespace {

// Where and what a shot shows, read from its arguments; false (with the reason printed) when
// they name no such place or popup.
struct ShotRequest {
    ShotPlace place;
    std::optional<TheUIManager::SCREEN> popup;
};

bool ReadShotRequest(const ShotArgs& args, ShotRequest& request) {
    std::string placeError;
    if (!ParseShotPlace(args.place, request.place, placeError)) {
        std::fprintf(stderr, "bulwark: %s\n", placeError.c_str());
        return false;
    }
    if (args.popup) {
        request.popup = TheEnumManager::Parse<TheUIManager::SCREEN>(*args.popup);
        if (!request.popup) {
            std::fprintf(stderr, "bulwark: unknown popup \"%s\"\n", args.popup->c_str());
            return false;
        }
    }
    return true;
}

// Offscreen and software-rendered, so a shot looks the same on every machine.
bool OpenShotWindow(sdl::SdlWindow& window, int32_t width, int32_t height) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    headless::Install();
    if (window.Open({.width = width, .height = height, .hidden = true, .vsync = false, .softwareRenderer = true}))
        return true;
    std::fprintf(stderr, "bulwark: %s\n", window.error().c_str());
    return false;
}

} // namespace

int RunShotCommand(const ShotArgs& args, bool namedDataDir, const BootOptions& opts) {
    ShotRequest request;
    if (!ReadShotRequest(args, request)) return 2;
    sdl::SdlWindow window;
    if (!OpenShotWindow(window, args.width, args.height)) return 1;
    // A shot must not touch the player's own data unless a folder is named.
    std::unique_ptr<engine::TempDir> scratch;
    BootOptions boot = opts;
    if (!namedDataDir) {
        scratch = std::make_unique<engine::TempDir>("bulwark-shot");
        boot.dataDir = scratch->path();
    }
    BootGame(boot);
    if (!engine::SceneManager::IsRegistered(args.scene)) {
        std::fprintf(stderr, "bulwark: unknown scene \"%s\"\n", args.scene.c_str());
        ShutdownGame();
        return 2;
    }
    scenes::GenerateArt();
    StageShot(args.scene, request.place, request.popup);
    const std::string out = args.out.empty() ? args.scene + ".png" : args.out;
    const bool ok = window.SavePng(out);
    if (!ok) std::fprintf(stderr, "bulwark: %s\n", window.error().c_str());
    ShutdownGame();
    return ok ? 0 : 1;
}

int RunWindowReplayCommand(const std::string& file, bool json, const BootOptions& opts) {
    sdl::SdlWindow window;
    auto next = std::chrono::steady_clock::now();
    return RunReplayCommand(file, json, opts, [&](const Replay& replay) -> std::function<void()> {
        // As for a script in a window, the clock and the sound stay headless.
        headless::Install();
        if (!window.Open({.width = replay.start.width,
                          .height = replay.start.height,
                          .vsync = false,
                          .softwareRenderer = true})) {
            std::fprintf(stderr, "bulwark: %s\n", window.error().c_str());
            return {};
        }
        // Events are not pumped: a pointer over the window must not play along.
        return [&, drawn = false]() mutable {
            if (!drawn) scenes::GenerateArt(); // once the game has booted
            drawn = true;
            window.Present();
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            if (next < std::chrono::steady_clock::now() - std::chrono::milliseconds(100))
                next = std::chrono::steady_clock::now();
        };
    });
}

int RunIconCommand(const std::filesystem::path& outPath, int32_t size) {
    const std::string out = outPath.string();
    std::vector<uint8_t> rgba = scenes::DrawSprite("UI/Logo", size, size);
    std::string reason;
    if (sdl::WritePng(out, rgba, size, size, reason)) return 0;
    std::fprintf(stderr, "bulwark: cannot write %s: %s\n", out.c_str(), reason.c_str());
    return 1;
}

int RunWindowScriptCommand(const std::string& file, uint32_t seed, int32_t width, int32_t height,
                           const BootOptions& opts) {
    std::vector<script::ScriptLine> lines;
    if (int status = LoadScriptCommand(file, lines)) return status;
    // The game's clock and sound stay headless, so a scripted run is the same on every machine;
    // only drawing and the pointer go through the window.
    headless::Install();
    sdl::SdlWindow window;
    if (!window.Open({.width = width, .height = height, .vsync = false, .softwareRenderer = true})) {
        std::fprintf(stderr, "bulwark: %s\n", window.error().c_str());
        return 1;
    }
    window.onResize = &RefitMainCamera;
    BootGame(opts);
    scenes::GenerateArt();
    WindowScriptDriver driver(window);
    script::RunResult r = script::RunScript(lines, driver, std::cout, seed);
    std::cout.flush();
    ShutdownGame();
    if (!r.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), r.failedLine, r.message.c_str());
        return 1;
    }
    return 0;
}

extern "C" const WindowCommands* BulwarkWindowCommands() {
    static const WindowCommands commands{RunWindowedGame, RunShotCommand, RunWindowScriptCommand, RunIconCommand,
                                         RunWindowReplayCommand};
    return &commands;
}
