// Plays a script in the real window: every press and release travels through SDL's event queue
// and the window's own pointer handling, as a mouse's, and every frame is drawn and shown.
#pragma once

#include <string>

#include "SdlScriptDriver.h"

class WindowScriptDriver final : public SdlScriptDriver {
public:
    using SdlScriptDriver::SdlScriptDriver;

    bool Shot(const std::string& path, std::string& error) override {
        if (m_window.SavePng(path)) return true;
        error = m_window.error();
        return false;
    }

private:
    void Press(int32_t x, int32_t y) override {
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Move, x, y);
        m_window.QueuePointer(sdl::SdlWindow::Pointer::Press, x, y);
    }
    void Release(int32_t x, int32_t y) override { m_window.QueuePointer(sdl::SdlWindow::Pointer::Release, x, y); }
    void Move(int32_t x, int32_t y) override { m_window.QueuePointer(sdl::SdlWindow::Pointer::Move, x, y); }

    void Step() override {
        SdlScriptDriver::Step();
        m_window.Present();
    }
};
