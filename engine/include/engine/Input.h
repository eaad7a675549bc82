// The primary pointer (mouse button 0 or the first touch) and the screen size.
//
// Screen positions are pixels with the origin at the bottom-left corner of the screen, x to
// the right and y up (back ends with a top-left origin flip y before pushing).
//
// Back ends and the script runner push pointer events between frames; the next Step applies
// them at its PreUpdate phase, before any Start or Update. At most one press or release is
// applied per frame, so a press and a release pushed together give a frame on which the
// button went down and, on the next frame, one on which it went up. Moves are applied up to
// the next press or release. The down and up flags hold for exactly one frame (they are
// cleared at the end of it); a press while held or a release while up is ignored.
//
// On a frame on which the button went down, the collider under the pointer through the main
// camera (Physics2D::OverlapPoint; nothing when the pointer is outside the camera's viewport)
// gets OnPointerDown on every enabled component of its object. On the frame of the release,
// that same object, if it still exists, gets OnPointerUp wherever the pointer is.
//
// Keys, gamepad buttons and the window's focus: back ends map their own codes onto KeyCode and
// PadButton and push each press (and each focus change) between frames, in one queue; the next
// Step applies them at PreUpdate with the pointer's events. Every press pushed reads down for
// exactly one frame; a press of something already down on that frame waits, with everything
// queued after it, for the frame after, so the order of presses is kept. Only presses are
// delivered (key repeats are the back end's to drop). A key press carries whether Shift was
// held. A gamepad's stick and triggers come as presses of the pad's directions and triggers.
//
// Every event comes in through Input::Push as one InputEvent (the other Push functions are its
// shorthands), so a recorder sees each kind the same way and a replay pushes them again.
//
// Everything here is main-thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Math.h"

namespace engine {

enum class KeyCode : uint8_t {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class KeyMod : uint8_t { None, Shift };

// A game controller's buttons by their place (the bottom face button is A, whatever it reads).
enum class PadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    Up,
    Down,
    Left,
    Right,
    Count
};

// SDL's key names in lower case ("a", "1", "space", "tab", "escape", "left", "return", "f5"),
// and names for the pad's buttons ("a", "start", "leftshoulder", "up", "righttrigger").
std::optional<KeyCode> KeyFromName(std::string_view name);
std::optional<PadButton> PadButtonFromName(std::string_view name);
const char* KeyName(KeyCode key);
const char* PadButtonName(PadButton button);

// One event from a back end or a script, of any kind.
struct InputEvent {
    enum class Kind : uint8_t { PointerDown, PointerUp, PointerMove, Key, Pad, Focus, Count };
    Kind kind = Kind::PointerMove;
    uint8_t code = 0; // Key: KeyCode; Pad: PadButton; Focus: 1 gained, 0 lost
    uint8_t mod = 0;  // Key: KeyMod
    Vector2 position; // the pointer's kinds: screen pixels

    bool operator==(const InputEvent& o) const {
        return kind == o.kind && code == o.code && mod == o.mod && position.x == o.position.x &&
               position.y == o.position.y;
    }
};

// What a kind carries, for files that keep events: a short lower-case name, whether it has a
// position, how many codes and modifiers it takes (0: none).
struct InputEventKindInfo {
    const char* name;
    bool hasPosition;
    uint32_t codes;
    uint32_t mods;
};
const InputEventKindInfo& InputEventInfo(InputEvent::Kind kind);
std::optional<InputEvent::Kind> InputEventKindFromName(std::string_view name);

class Input {
public:
    // Only button 0 exists; other buttons always read false.
    static bool GetMouseButtonDown(int32_t button);
    static bool GetMouseButtonUp(int32_t button);
    static bool GetMouseButton(int32_t button);
    // Last known pointer position (pixels, bottom-left origin, z = 0).
    static Vector3 mousePosition();
    // False until a pointer event has been applied since the last reset: a run without a mouse
    // or finger has no pointer at all, not one resting at the corner.
    static bool pointerPlaced();

    // True on the frame the key was pressed, with or without Shift.
    static bool GetKeyDown(KeyCode key);
    // True on the frame the key was pressed with exactly this modifier.
    static bool GetKeyDown(KeyCode key, KeyMod mod);
    // True on the frame the pad's button (or direction) was pressed.
    static bool GetPadDown(PadButton button);
    // True on a frame some key, or some pad button, was pressed: the frame's pollers skip
    // their lists of keys on the many frames without any.
    static bool anyKeyDown();
    static bool anyPadDown();
    // True on the frame the window lost (or got back) the player's focus.
    static bool GetFocusLost();
    static bool GetFocusGained();

    // For back ends, scripts and replays: any event, applied on the next frame. Codes out of
    // their kind's range are dropped.
    static void Push(const InputEvent& event);
    // For back ends and scripts: a press (`down`) or release at a screen position, and a move.
    static void PushPointer(bool down, Vector2 screenPos);
    static void MovePointer(Vector2 screenPos);
    // For back ends and scripts: a key press, a pad button's press, a change of focus.
    static void PushKey(KeyCode key, KeyMod mod = KeyMod::None);
    static void PushPad(PadButton button);
    static void PushFocus(bool focused);
    // Events waiting for the next frame.
    static size_t pendingEvents();
};

// The size of the screen (or window) in pixels: 1920 x 1080 until a back end sets it, and
// again after Runtime::Reset.
class Screen {
public:
    static constexpr int32_t kDefaultWidth = 1920;
    static constexpr int32_t kDefaultHeight = 1080;
    static int32_t width();
    static int32_t height();
    static void SetSize(int32_t width, int32_t height);
};

} // namespace engine
