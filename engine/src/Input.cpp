/*
 * Turns pushed input events into per-frame state that the game can poll. Push checks an event,
 * shows it to the recorder and queues it; BeginFrame applies as much of the queues as one frame
 * can express, PointerStep sends presses and releases to the objects under the pointer, and
 * EndFrame clears the one-frame flags. These three must run in that order each frame. All of it
 * works on one global InputState without locking.
 */
#include "engine/Input.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <vector>

#include "SystemHooks.h"
#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "engine/Weak.h"

namespace engine {

namespace {

struct PointerEvent {
    enum class Kind : uint8_t { Down, Up, Move };
    Kind kind;
    Vector2 position;
};

// A key, a pad button or a focus change, in the order pushed.
struct PressEvent {
    enum class Kind : uint8_t { Key, Pad, Focus };
    Kind kind;
    uint8_t code; // KeyCode, PadButton, or 1 = focus gained / 0 = lost
    KeyMod mod;
};

// Pointer events and presses wait in separate queues, so the order between the two kinds is not
// kept.
struct InputState {
    std::vector<PointerEvent> queue;
    size_t head = 0; // first event not yet applied
    Vector2 position;
    // held lasts from press to release, while down and up are true only for the frame in which the
    // change was applied.
    bool held = false, down = false, up = false;
    // False until a pointer event has been applied or a placed pointer restored; before that,
    // position means nothing.
    bool placed = false;
    Weak<GameObject> pressed;        // the object that got OnPointerDown
    std::vector<PressEvent> presses; // not yet applied
    // keysShifted is meaningful only where the same bit in keysDown is set.
    std::bitset<static_cast<size_t>(KeyCode::Count)> keysDown, keysShifted;
    std::bitset<static_cast<size_t>(PadButton::Count)> padDown;
    bool focusLost = false, focusGained = false;
    int32_t width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;

    InputState() {
        queue.reserve(64);
        presses.reserve(16);
    }

    void Push(PointerEvent e) {
        // When every event has been applied, the vector starts again from the front and keeps its
        // capacity.
        if (head == queue.size()) {
            queue.clear();
            head = 0;
        }
        queue.push_back(e);
    }
};

// At namespace scope rather than made on first use: the game polls keys and pad buttons many
// times a frame, and a guarded local static costs a call and a check on every poll.
InputState g_input;

InputState& State() { return g_input; }

} // namespace

// Button 0 is the only one there is; other numbers give false.
bool Input::GetMouseButtonDown(int32_t button) { return button == 0 && State().down; }
bool Input::GetMouseButtonUp(int32_t button) { return button == 0 && State().up; }
bool Input::GetMouseButton(int32_t button) { return button == 0 && State().held; }
Vector3 Input::mousePosition() { return Vector3(State().position); }
bool Input::pointerPlaced() { return State().placed; }

namespace {

// Indexed by InputEvent::Kind, so the rows must keep the enum's order. The last two columns are
// the limits Push checks: how many codes and how many modifiers a kind accepts, where 0 codes
// means the code is not checked.
constexpr InputEventKindInfo kKinds[] = {
    {"down", true, 0, 0},
    {"up", true, 0, 0},
    {"move", true, 0, 0},
    {"key", false, static_cast<uint32_t>(KeyCode::Count), 2},
    {"pad", false, static_cast<uint32_t>(PadButton::Count), 0},
    {"focus", false, 2, 0},
};
static_assert(std::size(kKinds) == static_cast<size_t>(InputEvent::Kind::Count), "every kind has its row");

} // namespace

const InputEventKindInfo& InputEventInfo(InputEvent::Kind kind) {
    // A kind out of range gets the last row instead of reading past the table.
    return kKinds[std::min(static_cast<size_t>(kind), std::size(kKinds) - 1)];
}

std::optional<InputEvent::Kind> InputEventKindFromName(std::string_view name) {
    for (size_t k = 0; k < std::size(kKinds); ++k)
        if (name == kKinds[k].name) return static_cast<InputEvent::Kind>(k);
    return std::nullopt;
}

void Input::Push(const InputEvent& e) {
    if (e.kind >= InputEvent::Kind::Count) return;
    const InputEventKindInfo& info = InputEventInfo(e.kind);
    // A key accepts modifiers 0 and 1. For kinds with 0 in the table, max raises the limit to 1,
    // so only modifier 0 passes. The code check also keeps BeginFrame's bitset indexes in range.
    if ((info.codes && e.code >= info.codes) || e.mod >= std::max<uint32_t>(info.mods, 1)) return;
    // Comes after the checks, so a rejected event is not recorded.
    recorder_system::Pushed(e);
    InputState& s = State();
    switch (e.kind) {
    case InputEvent::Kind::PointerDown:
        s.Push({PointerEvent::Kind::Down, e.position});
        break;
    case InputEvent::Kind::PointerUp:
        s.Push({PointerEvent::Kind::Up, e.position});
        break;
    case InputEvent::Kind::PointerMove:
        s.Push({PointerEvent::Kind::Move, e.position});
        break;
    case InputEvent::Kind::Key:
        s.presses.push_back({PressEvent::Kind::Key, e.code, static_cast<KeyMod>(e.mod)});
        break;
    case InputEvent::Kind::Pad:
        s.presses.push_back({PressEvent::Kind::Pad, e.code, KeyMod::None});
        break;
    case InputEvent::Kind::Focus:
        s.presses.push_back({PressEvent::Kind::Focus, e.code, KeyMod::None});
        break;
    case InputEvent::Kind::Count:
        break;
    }
}

void Input::PushPointer(bool down, Vector2 screenPos) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
    e.position = screenPos;
    Push(e);
}

// Sets no kind, so the event goes out with InputEvent's default one.
void Input::MovePointer(Vector2 screenPos) {
    InputEvent e;
    e.position = screenPos;
    Push(e);
}

bool Input::GetKeyDown(KeyCode key) { return key < KeyCode::Count && State().keysDown[static_cast<size_t>(key)]; }

bool Input::GetKeyDown(KeyCode key, KeyMod mod) {
    // Any modifier other than Shift asks for the unshifted press. The overload without a modifier
    // accepts both.
    return GetKeyDown(key) && State().keysShifted[static_cast<size_t>(key)] == (mod == KeyMod::Shift);
}

bool Input::GetPadDown(PadButton button) {
    return button < PadButton::Count && State().padDown[static_cast<size_t>(button)];
}

bool Input::anyKeyDown() { return State().keysDown.any(); }
bool Input::anyPadDown() { return State().padDown.any(); }

bool Input::GetFocusLost() { return State().focusLost; }
bool Input::GetFocusGained() { return State().focusGained; }

void Input::PushKey(KeyCode key, KeyMod mod) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.code = static_cast<uint8_t>(key);
    e.mod = static_cast<uint8_t>(mod);
    Push(e);
}

void Input::PushPad(PadButton button) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pad;
    e.code = static_cast<uint8_t>(button);
    Push(e);
}

void Input::PushFocus(bool focused) {
    InputEvent e;
    e.kind = InputEvent::Kind::Focus;
    e.code = focused ? 1 : 0;
    Push(e);
}

// Counts only the pointer events from head on, because applied ones can stay in the vector for a
// while.
size_t Input::pendingEvents() { return State().queue.size() - State().head + State().presses.size(); }

namespace {

// Index = KeyCode: SDL's key names in lower case.
constexpr const char* kKeyNames[] = {
    "a",  "b",  "c",  "d",  "e",  "f",  "g",     "h",      "i",      "j",         "k",   "l",    "m",     "n",  "o",
    "p",  "q",  "r",  "s",  "t",  "u",  "v",     "w",      "x",      "y",         "z",   "0",    "1",     "2",  "3",
    "4",  "5",  "6",  "7",  "8",  "9",  "space", "return", "escape", "backspace", "tab", "left", "right", "up", "down",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7",    "f8",     "f9",     "f10",       "f11", "f12"};
// Catches a missing or extra name but not two in the wrong order, which would make KeyName and
// KeyFromName return the wrong key.
static_assert(std::size(kKeyNames) == static_cast<size_t>(KeyCode::Count));

// Index = PadButton: SDL's game controller button names, the triggers as its axes name them.
constexpr const char* kPadNames[] = {
    "a",  "b",    "x",    "y",    "back", "start", "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger",
    "up", "down", "left", "right"};
static_assert(std::size(kPadNames) == static_cast<size_t>(PadButton::Count));

} // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return std::nullopt;
}

// Separate from KeyFromName because names such as "a" and "up" occur in both tables.
std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadNames); ++i)
        if (name == kPadNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

const char* KeyName(KeyCode key) { return key < KeyCode::Count ? kKeyNames[static_cast<size_t>(key)] : ""; }

const char* PadButtonName(PadButton button) {
    return button < PadButton::Count ? kPadNames[static_cast<size_t>(button)] : "";
}

int32_t Screen::width() { return State().width; }
int32_t Screen::height() { return State().height; }
void Screen::SetSize(int32_t width, int32_t height) {
    // The recorder hears only of real changes, and before the new size is stored.
    if (width != State().width || height != State().height) recorder_system::Resized(width, height);
    State().width = width;
    State().height = height;
}

namespace input_system {

// Expects the one-frame flags to be clear, as EndFrame leaves them. Anything that does not fit in
// this frame stays queued for the next.
void BeginFrame() {
    InputState& s = State();
    size_t applied = 0;
    for (; applied < s.presses.size(); ++applied) {
        const PressEvent& e = s.presses[applied];
        // Pressed twice: the second press, and what came after it, is the next frame's.
        if (e.kind == PressEvent::Kind::Key) {
            // With A, B, A queued, this frame gets A and B and the next one the second A. If both
            // were applied now, the game would see a single press.
            if (s.keysDown[e.code]) break;
            s.keysDown[e.code] = true;
            s.keysShifted[e.code] = e.mod == KeyMod::Shift;
        } else if (e.kind == PressEvent::Kind::Pad) {
            if (s.padDown[e.code]) break;
            s.padDown[e.code] = true;
        } else {
            // Loss and gain have separate flags, so both can be set in one frame; only a second
            // event of the same sort waits.
            bool& flag = e.code ? s.focusGained : s.focusLost;
            if (flag) break;
            flag = true;
        }
    }
    s.presses.erase(s.presses.begin(), s.presses.begin() + static_cast<std::ptrdiff_t>(applied));
    // Takes moves up to and including the first real press or release. Move, Down, Up gives the
    // move and the press in this frame and the release in the next, so a quick click is not lost
    // and down and up are not set together.
    while (s.head < s.queue.size()) {
        PointerEvent e = s.queue[s.head++];
        s.position = e.position;
        s.placed = true;
        if (e.kind == PointerEvent::Kind::Move) continue;
        bool press = e.kind == PointerEvent::Kind::Down;
        if (press == s.held) continue; // a repeated press or release changes nothing
        s.held = press;
        (press ? s.down : s.up) = true;
        break;
    }
    if (s.head == s.queue.size()) {
        s.queue.clear();
        s.head = 0;
    } else if (s.head >= 32) {
        s.queue.erase(s.queue.begin(), s.queue.begin() + static_cast<std::ptrdiff_t>(s.head));
        s.head = 0;
    }
}

// Uses the flags BeginFrame set, so it has to run before EndFrame clears them.
void PointerStep() {
    InputState& s = State();
    if (s.down) {
        // Forgets the last target first, so a press outside the viewport or on empty space leaves
        // none for the release.
        s.pressed.reset();
        Camera* cam = Camera::main();
        if (!cam || !cam->ViewportContains(s.position)) return;
        Collider2D* hit = Physics2D::OverlapPoint(cam->ScreenToWorldPoint(Vector3(s.position)).xy());
        if (!hit) return;
        // Stored before the handlers run, as a weak reference because the object may be destroyed
        // before the release.
        s.pressed.reset(&hit->gameObject());
        ForEachEnabledComponent(hit->gameObject(), [](Component& c) { ComponentEvents::PointerDown(c); });
    } else if (s.up) {
        // The release goes to the object that was pressed, wherever the pointer is now, and to
        // nobody if that object is gone.
        GameObject* go = s.pressed.Get();
        s.pressed.reset();
        if (go) ForEachEnabledComponent(*go, [](Component& c) { ComponentEvents::PointerUp(c); });
    }
}

// If this were skipped, BeginFrame would take the next press of the same key as a repeat and hold
// back everything queued behind it. held, placed and position carry over.
void EndFrame() {
    State().down = false;
    State().up = false;
    State().keysDown.reset();
    State().keysShifted.reset();
    State().padDown.reset();
    State().focusLost = State().focusGained = false;
}

PointerState Pointer() {
    const InputState& s = State();
    return {s.held, s.placed, s.position};
}

// Sets only what lasts between frames; queued events, the one-frame flags and the pressed object
// stay as they are.
void RestorePointer(const PointerState& p) {
    InputState& s = State();
    s.held = p.held;
    s.placed = p.placed;
    s.position = p.position;
}

// Copies what is still waiting without removing it: pointer events first, then presses, each in
// the order pushed.
std::vector<InputEvent> Pending() {
    const InputState& s = State();
    std::vector<InputEvent> out;
    for (size_t i = s.head; i < s.queue.size(); ++i) {
        const PointerEvent& p = s.queue[i];
        InputEvent e;
        e.kind = p.kind == PointerEvent::Kind::Down ? InputEvent::Kind::PointerDown
                 : p.kind == PointerEvent::Kind::Up ? InputEvent::Kind::PointerUp
                                                    : InputEvent::Kind::PointerMove;
        e.position = p.position;
        out.push_back(e);
    }
    for (const PressEvent& p : s.presses) {
        InputEvent e;
        e.kind = p.kind == PressEvent::Kind::Key   ? InputEvent::Kind::Key
                 : p.kind == PressEvent::Kind::Pad ? InputEvent::Kind::Pad
                                                   : InputEvent::Kind::Focus;
        e.code = p.code;
        e.mod = static_cast<uint8_t>(p.mod);
        out.push_back(e);
    }
    return out;
}

// Also drops events not yet applied and puts the screen back to its default size, without telling
// the recorder.
void Reset() {
    InputState& s = State();
    s.queue.clear();
    s.head = 0;
    s.position = {};
    s.held = s.down = s.up = false;
    s.placed = false;
    s.pressed.reset();
    s.presses.clear();
    s.keysDown.reset();
    s.keysShifted.reset();
    s.padDown.reset();
    s.focusLost = s.focusGained = false;
    s.width = Screen::kDefaultWidth;
    s.height = Screen::kDefaultHeight;
}

} // namespace input_system

} // namespace engine
