// What the window's and the page's script drivers do alike: keys, focus and pad buttons travel
// through SDL's queue and the window's own handling, a frame pumps the window's events before
// the game steps, and a tap, a click or a hover is a pointer's press, release or move at window
// points. How a pointer reaches the window (mouse or finger) and whether a frame is shown is
// each driver's own.
#pragma once

#include <cstdint>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Runtime.h"
#include "engine/Weak.h"
#include "sdl/SdlWindow.h"
#include "tools/ScriptRunner.h"

class SdlScriptDriver : public script::ScriptDriver {
public:
    explicit SdlScriptDriver(sdl::SdlWindow& window) : m_window(window) {}

    // A press and its release a frame apart.
    void Tap(engine::Vector2 screen) override {
        int32_t x = 0, y = 0;
        m_window.ToWindow(screen, x, y);
        Press(x, y);
        Frame();
        Release(x, y);
        Frame();
    }

    // A press and release at the button's centre, handled together: true when that button took
    // the click.
    bool Click(engine::Button& button) override {
        int32_t x = 0, y = 0;
        ButtonCentre(button, x, y);
        engine::Weak<engine::Button> target(&button);
        Press(x, y);
        Release(x, y);
        m_window.PumpEvents();
        const bool clicked = target.Get() && m_window.lastClicked() == target.Get();
        Step();
        return clicked;
    }

    void Hover(engine::Vector2 screen) override {
        int32_t x = 0, y = 0;
        m_window.ToWindow(screen, x, y);
        Move(x, y);
        Frame();
    }

    // Through SDL's queue and the window's key handling, as a real key press.
    void Key(engine::KeyCode key, engine::KeyMod mod) override {
        m_window.QueueKey(key, mod);
        Frame();
    }

    void Focus(bool focused) override {
        m_window.QueueFocus(focused);
        Frame();
    }

    void Pad(engine::PadButton button) override {
        m_window.QueuePad(button);
        Frame();
    }

    void Frame() override {
        m_window.PumpEvents();
        Step();
    }

protected:
    // How a pointer's press, release and move at window points reach the window.
    virtual void Press(int32_t x, int32_t y) = 0;
    virtual void Release(int32_t x, int32_t y) = 0;
    virtual void Move(int32_t x, int32_t y) = 0;

    // The window point at a button's centre, where a player's press lands, so a covered button or
    // one drawn somewhere else is not pressed.
    void ButtonCentre(const engine::Button& button, int32_t& x, int32_t& y) const {
        const engine::Rect r = button.layoutRect();
        m_window.ToWindow(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}), x, y);
    }

    virtual void Step() { engine::Runtime::Current().Step(FrameStep()); }

    sdl::SdlWindow& m_window;
};
