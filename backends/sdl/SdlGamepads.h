// Game controllers through SDL's game controller API, fed to engine::Input as PadButton presses:
// the face buttons by their place (A at the bottom), Back, Start, the shoulders, the d-pad; the
// left stick as the d-pad's directions (a press when it leans past half way, again only after it
// came back near the middle); the triggers as presses when pulled past half way. Controllers
// plugged in later are opened as they come. Without the controller subsystem the game plays on
// without pads.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace sdl {

// The pad's button for an SDL game controller button; nothing for the ones the game has no use for.
std::optional<engine::PadButton> PadFromSdlButton(int32_t button);

// Turns stick and trigger positions (SDL's -32768..32767) into presses.
class PadAxes {
public:
    // The presses a new position of `axis` (an SDL_GameControllerAxis) gives.
    std::vector<engine::PadButton> Move(int32_t axis, int32_t value);

private:
    std::array<int8_t, 6> m_leaning{}; // per axis: -1, 0 or 1, the side it leans past half way
};

class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Starts the controller subsystem and opens the controllers plugged in; false (and no pads)
    // when SDL cannot start it.
    bool Open();
    // True when the event was a controller's (it is handled then).
    bool HandleEvent(const SDL_Event& e);

private:
    bool m_open = false;
    std::vector<_SDL_GameController*> m_controllers;
    PadAxes m_axes;
};

} // namespace sdl
