// Records what reaches the game from outside between frames, with the frame it came before, so
// the same run can be played again: every InputEvent pushed, every button clicked by a back end
// or a tool, each touch a tool hands to the game at a world point, each change of the screen's
// size, and the length of every frame that was not the fixed 1/60 s step.
//
// Frames count Runtime::Step calls from Start: an event with frame N came after N steps of the
// recording and before the next one. Started inside a step, the recording begins with the next.
// Events given while a step runs (the game clicking its own buttons) are the game's own and are
// not recorded: a replay makes them again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace engine {

class Button;

struct PointerState {
    bool held = false;
    bool placed = false;
    Vector2 position;
};

struct RecordedEvent {
    enum class Type : uint8_t { Input, Click, Tap, Screen, Step };
    int32_t frame = 0;
    Type type = Type::Input;
    InputEvent input;    // Input
    std::string path;    // Click: the button's object path
    int32_t ordinal = 0; // Click: which of the active buttons on that path, in scene order
    Vector2 point;       // Tap: the world point
    int32_t width = 0;   // Screen
    int32_t height = 0;  // Screen
    float seconds = 0.f; // Step: the frame's unscaled length

    bool operator==(const RecordedEvent& o) const {
        return frame == o.frame && type == o.type && input == o.input && path == o.path && ordinal == o.ordinal &&
               point.x == o.point.x && point.y == o.point.y && width == o.width && height == o.height &&
               seconds == o.seconds;
    }
};

// The clock, the pointer and the screen when a recording starts: a replay starts from them.
struct RecordedStart {
    double time = 0.0;
    double unscaledTime = 0.0;
    int32_t frameCount = 0;
    PointerState pointer;
    int32_t width = 0, height = 0;
};

class InputRecorder {
public:
    static constexpr float kFixedStep = FixedStepClock::kStep;

    // Starts a new recording (dropping the last); events still waiting in Input are its first.
    static void Start();
    static void Stop();
    static bool recording();
    // Steps recorded so far.
    static int32_t frames();
    static const RecordedStart& start();
    static const std::vector<RecordedEvent>& events();

    // Called after every recorded step (the game reads how the battle stands); empty to remove.
    static void SetStepEndListener(std::function<void()> listener);

    // A touch a tool gives the game straight at a world point, recorded as a Tap.
    static void NoteTap(Vector2 world);

    // For replays: sets the clock, the pointer and the screen as they were at the start.
    static void RestoreStart(const RecordedStart& s);
    // For replays: gives an Input, Click or Screen event again (Tap and Step are the caller's).
    // False when a click finds no active button at its path and place.
    static bool Replay(const RecordedEvent& e);
    // The `ordinal`-th active, enabled button whose object path is `path`, in scene order.
    static Button* FindButton(const std::string& path, int32_t ordinal);
};

} // namespace engine
