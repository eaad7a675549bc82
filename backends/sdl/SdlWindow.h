// The game's window: SDL video, the frame loop, and the mouse and keyboard fed back to the
// engine.
//
// Pointer: a press over a user-interface widget that blocks raycasts (engine::UiRaycast rules)
// belongs to the interface and never reaches Input, so a click on a button does not also
// count as a touch on the field; the button it hit (if any) is clicked when the release comes
// over that same button. Every other press and its release go to engine::Input (y flipped to
// the engine's bottom-left origin). Moves always go to Input.
// Keys: each press (repeats dropped) goes to engine::Input as its KeyCode with Shift's state, for
// the game to read; F11 is the window's own and toggles full screen. Losing and getting back the
// focus go to engine::Input too, and so do game controllers' presses (SdlGamepads).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Weak.h"
#include "sdl/SdlGamepads.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {
class Button;
}

namespace sdl {

class SdlRenderer;

struct WindowOptions {
    std::string title = "Bulwark";
    int32_t width = 1280, height = 720; // window size in screen points
    bool hidden = false;                // for screenshots and tests
    bool vsync = true;
    bool softwareRenderer = false; // identical pixels under every video driver
};

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Creates the window and renderer and sets engine::Screen to the drawable size; false (with
    // the reason in error()) when no display can be opened.
    bool Open(const WindowOptions& opts);
    const std::string& error() const { return m_error; }

    // Called after the drawable size changed (pixels), once engine::Screen has the new size.
    std::function<void(int32_t width, int32_t height)> onResize;

    // Handles every waiting SDL event; false once the window was asked to close.
    bool PumpEvents();
    void HandleEvent(const SDL_Event& e);
    // Draws the scene and shows it.
    void Present();
    // Draws the scene and reads it back (RGBA, rows top to bottom) without showing it.
    bool Capture(std::vector<uint8_t>& rgba, int32_t& width, int32_t& height);
    bool SavePng(const std::string& path);
    // Frames until the window closes, the game quits or `keepGoing` says no: the game steps at
    // the fixed 1/60 s as real time passes (engine::FixedStepClock), each frame drawn once.
    void Run(const std::function<bool()>& keepGoing);

    // Window points to engine screen pixels (bottom-left origin).
    engine::Vector2 ToScreen(int32_t x, int32_t y) const;
    SDL_Window* window() const { return m_window; }
    SDL_Renderer* sdlRenderer() const { return m_renderer; }
    SdlRenderer& renderer() const { return *m_draw; }
    // The button the last completed pointer click went to, while it lives and took the click.
    engine::Button* lastClicked() const { return m_lastClicked.Get(); }
    // Window points (top-left origin) of an engine screen pixel; the inverse of ToScreen.
    void ToWindow(engine::Vector2 screen, int32_t& x, int32_t& y) const;
    // Queues a left-button pointer event at window points, as the system would deliver it; it is
    // handled on the next PumpEvents.
    enum class Pointer { Move, Press, Release };
    void QueuePointer(Pointer what, int32_t x, int32_t y) const;
    // Queues a key press as the system would deliver it.
    void QueueKey(engine::KeyCode key, engine::KeyMod mod) const;
    // Queues the window's losing or getting back the focus.
    void QueueFocus(bool focused) const;
    // Queues a game controller's press as SDL would deliver it (a trigger as its axis pulled and
    // let go again).
    void QueuePad(engine::PadButton button) const;

private:
    void SyncScreenSize();
    void PointerDown(engine::Vector2 p);
    void PointerUp(engine::Vector2 p);
    void Key(int32_t keycode, bool shift);
    void UpdatePointerState();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlRenderer> m_draw;
    std::string m_error;
    bool m_quit = false;
    int32_t m_pixelW = 0, m_pixelH = 0;
    engine::Vector2 m_pointer;
    bool m_uiPress = false;    // the held press belongs to the interface
    bool m_worldPress = false; // the held press went to Input
    engine::Weak<engine::Button> m_pressed;
    engine::Weak<engine::Button> m_lastClicked;
    SdlGamepads m_pads;
};

// True when a widget that blocks raycasts lies under the screen point (pixels, bottom-left).
bool PointerOverInterface(engine::Vector2 screenPoint);

} // namespace sdl
