// The game in a window, booted one way wherever a window is opened: the windowed game, the page,
// the window commands (scripts, shots, replays), the window tests and the window benchmark. The
// options say where each differs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/scenes/BackgroundAssets.h"
#include "game/scenes/GameBoot.h"
#include "sdl/SdlAudioDevice.h"
#include "sdl/SdlWindow.h"

namespace engine {
class TempDir;
}

// What pictures and sounds are made once the game has booted.
enum class WindowArt {
    None,         // the caller makes them (after checks of its own) or needs none
    Pictures,     // every picture at once and no sound: scripts, shots and most tests
    Everything,   // every picture and every sound at once
    InBackground, // as the player's game: the small pictures at once, the rest while the splash shows
};

struct WindowBootOptions {
    // The data and content folders; an empty data folder is a scratch one, made for the run
    // and removed after it.
    BootOptions game = {};
    int32_t width = 1280, height = 720; // in screen points
    // Drawn in software without waiting for the display: the same pixels on every machine.
    // Otherwise drawn by the graphics card in step with the display.
    bool software = false;
    // A hidden window on SDL's dummy video driver: nothing on screen and no display needed.
    bool offscreen = false;
    // The sound card through SDL's mixer; otherwise the recording device of headless runs, so
    // that a scripted run sounds the same on every machine.
    bool sound = false;
    // A full-screen ad waits for its close button, as a player meets it; otherwise it closes by
    // itself, as in headless runs.
    bool playerClosesAds = false;
    WindowArt art = WindowArt::None;
    // Opened once the game has booted; none when empty.
    std::string firstScene = {};
};

class WindowBoot {
public:
    WindowBoot();
    // Lets the game go (when this booted it), then the devices and the scratch folder.
    ~WindowBoot();
    WindowBoot(const WindowBoot&) = delete;
    WindowBoot& operator=(const WindowBoot&) = delete;

    // Opens the window (and the sound), boots the game, makes its art and opens the first
    // scene. False with the reason in error() when no window can be opened; throws as BootGame
    // does for a data folder in use or bad content (the data folder is taken before the window
    // opens, so a refused game shows no window).
    bool Start(const WindowBootOptions& opts);
    // The window and the sound alone, for a game that another part boots (a replay plays in a
    // data folder of its own). False with the reason in error().
    bool OpenWindow(const WindowBootOptions& opts);

    sdl::SdlWindow& window() { return m_window; }
    sdl::SdlAudioDevice& audio() { return m_audio; }
    // Null unless the art is made in the background.
    scenes::BackgroundAssets* assets() { return m_assets.get(); }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    const std::string& error() const { return m_error; }

private:
    std::unique_ptr<engine::TempDir> m_scratch; // goes last, once the game has let go of it
    sdl::SdlAudioDevice m_audio;
    sdl::SdlWindow m_window;
    std::unique_ptr<scenes::BackgroundAssets> m_assets;
    std::filesystem::path m_dataDir;
    std::string m_error;
    bool m_soundInstalled = false;
    bool m_locked = false;
    bool m_booted = false;
};
