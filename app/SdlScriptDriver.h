// What the window's and the page's script drivers do alike: keys, focus and pad buttons travel
// through SDL's queue and the window's own handling, and a frame pumps the window's events before
// the game steps. How a press reaches the window (mouse or finger) and whether a frame is shown
// is each driver's own.
#pragma once

#include <cstdint>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Runtime.h"
#include "sdl/SdlWindow.h"
#include "tools/ScriptRunner.h"

class SdlScriptDriver : public script::ScriptDriver {
public:
    explicit SdlScriptDriver(sdl::SdlWindow& window) : m_window(window) {}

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
    // The window point at a button's centre, where a player's press lands, so a covered button or
    // one drawn somewhere else is not pressed.
    void ButtonCentre(const engine::Button& button, int32_t& x, int32_t& y) const {
        const engine::Rect r = button.layoutRect();
        m_window.ToWindow(engine::Canvas::CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}), x, y);
    }

    virtual void Step() { engine::Runtime::Current().Step(FrameStep()); }

    sdl::SdlWindow& m_window;
};
