/*
 * Turns SDL controller events into engine button presses. HandleEvent opens and closes pads as
 * they come and go, maps buttons through PadFromSdlButton, and passes axis motion to
 * PadAxes::Move, which reports a stick or trigger as a single press per push. Presses go to
 * engine::Input; releases are not forwarded. Open must succeed before pads are reported.
 */
#include "sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>

namespace sdl {

namespace {

// Past this a stick leans or a trigger is pulled; back under the lower one it is let go.
constexpr int32_t kPress = 16384;
// The gap between the two thresholds keeps a stick resting near one of them from pressing
// repeatedly.
constexpr int32_t kRelease = 8192;

} // namespace

// Buttons without a case, such as the guide button and stick clicks, give nothing and are ignored
// by the caller.
std::optional<engine::PadButton> PadFromSdlButton(int32_t button) {
    using engine::PadButton;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::Right;
    default:
        return std::nullopt;
    }
}

// Returns a press only when an axis first passes kPress: 20000 presses, 10000 still holds, 20000
// again gives nothing, 5000 lets go, and the next 20000 presses anew. The right stick's axes are
// ignored.
std::vector<engine::PadButton> PadAxes::Move(int32_t axis, int32_t value) {
    using engine::PadButton;
    if (axis < 0 || axis >= static_cast<int32_t>(m_leaning.size())) return {};
    int8_t& leaning = m_leaning[static_cast<size_t>(axis)];
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const bool stick = axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY;
    if (!trigger && !stick) return {};
    if (std::abs(value) < kRelease) leaning = 0;
    if (leaning != 0 || std::abs(value) < kPress) return {};
    leaning = value > 0 ? 1 : -1;
    if (trigger) return {axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? PadButton::LeftTrigger : PadButton::RightTrigger};
    // SDL's y grows downwards.
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return {leaning > 0 ? PadButton::Right : PadButton::Left};
    return {leaning > 0 ? PadButton::Down : PadButton::Up};
}

// Controllers are closed while their subsystem is still running.
SdlGamepads::~SdlGamepads() {
    for (SDL_GameController* c : m_controllers) SDL_GameControllerClose(c);
    if (m_open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepads::Open() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    m_open = true;
    // The ones plugged in now also come as "added" events; opening them there keeps one path.
    return true;
}

bool SdlGamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    // Here the event carries a device index, which is what opening needs; on removal it carries an
    // instance id.
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_IsGameController(e.cdevice.which))
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) m_controllers.push_back(c);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto at = std::find(m_controllers.begin(), m_controllers.end(), gone);
        // An unknown id gives null, which is never in the list, so nothing is closed.
        if (at != m_controllers.end()) {
            SDL_GameControllerClose(*at);
            m_controllers.erase(at);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        if (auto b = PadFromSdlButton(e.cbutton.button)) engine::Input::PushPad(*b);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        for (engine::PadButton b : m_axes.Move(e.caxis.axis, e.caxis.value)) engine::Input::PushPad(b);
        return true;
    // Claimed without effect, so the caller sees it as handled.
    case SDL_CONTROLLERBUTTONUP:
        return true;
    default:
        return false;
    }
}

} // namespace sdl
