// The private X server of the window tests: started by the first test of a process that asks for
// it and stopped when the process ends.
#pragma once

#include <cstdlib>
#include <string>

#include "tools/XvfbServer.h"

namespace test_support {

// Empty once a display is there (DISPLAY points at it and SDL draws on it), otherwise why none
// can be started.
inline const std::string& StartDisplay() {
    static XvfbServer server;
    static const std::string why = server.Start();
    // An offscreen test earlier in the process may have chosen the dummy driver.
    if (why.empty()) setenv("SDL_VIDEODRIVER", "x11", 1);
    return why;
}

} // namespace test_support

// In a test or its fixture's SetUp: skips it, saying why, where no display can be started.
#define SKIP_WITHOUT_DISPLAY()                                                                                         \
    if (const std::string& why_no_display = test_support::StartDisplay(); !why_no_display.empty())                     \
    GTEST_SKIP() << "window tests skipped: " << why_no_display
