#include "WindowGame.h"
#include "WindowScriptDriver.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "WindowBoot.h"
#include "engine/AppServices.h"
#include "engine/Button.h"
#include "engine/SceneManager.h"
#include "game/battle/BattleDigest.h"
#include "game/scenes/ArtGenerator.h"
#include "game/ui/TheUIManager.h"
#include "sdl/PngFile.h"
#include "sdl/SdlWindow.h"
#include "tools/ReplayCommand.h"
#include "tools/ScriptCommand.h"
#include "tools/ScriptRunner.h"
#include "tools/ShotScene.h"

int RunWindowedGame(const BootOptions& opts, const volatile std::sig_atomic_t& interrupted) {
    WindowBoot boot;
    if (!boot.Start({.game = opts,
                     .sound = true,
                     .playerClosesAds = true,
                     .art = WindowArt::InBackground, // the splash shows while the rest is made
                     .firstScene = "Slash"})) {
        std::fprintf(stderr, "bulwark: %s (use --headless to play without a window)\n", boot.error().c_str());
        return 1;
    }
    // Links open in the desktop's browser or mail program; every other mode keeps recording them.
    engine::SystemLinkOpener links;
    engine::AppServices::SetLinkOpener(&links);
    boot.window().Run([&] {
        boot.assets()->Pump();
        links.ReapFinished(); // without waiting: an opener still running is looked at next frame
        return interrupted == 0;
    });
    engine::AppServices::SetLinkOpener(nullptr);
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

} // namespace

int RunShotCommand(const ShotArgs& args, bool namedDataDir, const BootOptions& opts) {
    ShotRequest request;
    if (!ReadShotRequest(args, request)) return 2;
    // Offscreen and software-drawn, so a shot looks the same on every machine. A shot must not
    // touch the player's own data unless a folder is named.
    BootOptions game = opts;
    if (!namedDataDir) game.dataDir.clear();
    WindowBoot boot;
    if (!boot.Start({.game = game, .width = args.width, .height = args.height, .software = true, .offscreen = true})) {
        std::fprintf(stderr, "bulwark: %s\n", boot.error().c_str());
        return 1;
    }
    if (!engine::SceneManager::IsRegistered(args.scene)) {
        std::fprintf(stderr, "bulwark: unknown scene \"%s\"\n", args.scene.c_str());
        return 2;
    }
    scenes::GenerateArt();
    StageShot(args.scene, request.place, request.popup);
    const std::string out = args.out.empty() ? args.scene + ".png" : args.out;
    if (boot.window().SavePng(out)) return 0;
    std::fprintf(stderr, "bulwark: %s\n", boot.window().error().c_str());
    return 1;
}

int RunWindowReplayCommand(const std::string& file, bool json, const std::filesystem::path& out,
                           const BootOptions& opts) {
    WindowBoot boot;
    auto next = std::chrono::steady_clock::now();
    bool pictureFailed = false;
    const int status = RunReplayCommand(file, json, opts, [&](const Replay& replay) -> std::function<void()> {
        // As for a script in a window, the clock and the sound stay headless; the replay boots
        // the game in a data folder of its own.
        if (!boot.OpenWindow({.width = replay.start.width, .height = replay.start.height, .software = true})) {
            std::fprintf(stderr, "bulwark: %s\n", boot.error().c_str());
            return {};
        }
        // Events are not pumped: a pointer over the window must not play along.
        return [&, drawn = false, frames = 0]() mutable {
            if (!drawn) scenes::GenerateArt(); // once the game has booted
            drawn = true;
            // The last frame: the recording's last or the one that ends the battle.
            if (!out.empty() && (++frames == replay.frames || BattleFinished()) &&
                !boot.window().SavePng(out.string())) {
                std::fprintf(stderr, "bulwark: %s\n", boot.window().error().c_str());
                pictureFailed = true;
            }
            boot.window().Present();
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
            if (next < std::chrono::steady_clock::now() - std::chrono::milliseconds(100))
                next = std::chrono::steady_clock::now();
        };
    });
    return status == 0 && pictureFailed ? 1 : status;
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
    script::RunResult r;
    {
        // The game's clock and sound stay headless, so a scripted run is the same on every
        // machine; only drawing and the pointer go through the window.
        WindowBoot boot;
        if (!boot.Start(
                {.game = opts, .width = width, .height = height, .software = true, .art = WindowArt::Pictures})) {
            std::fprintf(stderr, "bulwark: %s\n", boot.error().c_str());
            return 1;
        }
        WindowScriptDriver driver(boot.window());
        r = script::RunScript(lines, driver, std::cout, seed);
        std::cout.flush();
    }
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
