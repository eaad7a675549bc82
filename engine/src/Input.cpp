#include "engine/Input.h"

#include <bitset>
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

struct InputState {
    std::vector<PointerEvent> queue;
    size_t head = 0; // first event not yet applied
    Vector2 position;
    bool held = false, down = false, up = false;
    bool placed = false;
    Weak<GameObject> pressed;  // the object that got OnPointerDown
    std::vector<KeyCode> keys; // presses not yet applied
    std::bitset<static_cast<size_t>(KeyCode::Count)> keysDown;
    int32_t width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;

    InputState() {
        queue.reserve(64);
        keys.reserve(16);
    }

    void Push(PointerEvent e) {
        if (head == queue.size()) {
            queue.clear();
            head = 0;
        }
        queue.push_back(e);
    }
};

InputState& State() {
    static InputState s;
    return s;
}

} // namespace

bool Input::GetMouseButtonDown(int32_t button) { return button == 0 && State().down; }
bool Input::GetMouseButtonUp(int32_t button) { return button == 0 && State().up; }
bool Input::GetMouseButton(int32_t button) { return button == 0 && State().held; }
Vector3 Input::mousePosition() { return Vector3(State().position); }
bool Input::pointerPlaced() { return State().placed; }

void Input::PushPointer(bool down, Vector2 screenPos) {
    State().Push({down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, screenPos});
}

void Input::MovePointer(Vector2 screenPos) { State().Push({PointerEvent::Kind::Move, screenPos}); }

bool Input::GetKeyDown(KeyCode key) { return key < KeyCode::Count && State().keysDown[static_cast<size_t>(key)]; }

void Input::PushKey(KeyCode key) {
    if (key < KeyCode::Count) State().keys.push_back(key);
}

size_t Input::pendingEvents() { return State().queue.size() - State().head + State().keys.size(); }

int32_t Screen::width() { return State().width; }
int32_t Screen::height() { return State().height; }
void Screen::SetSize(int32_t width, int32_t height) {
    State().width = width;
    State().height = height;
}

namespace input_system {

void BeginFrame() {
    InputState& s = State();
    size_t applied = 0;
    for (; applied < s.keys.size(); ++applied) {
        const size_t k = static_cast<size_t>(s.keys[applied]);
        if (s.keysDown[k]) break; // pressed twice: the second press is the next frame's
        s.keysDown[k] = true;
    }
    s.keys.erase(s.keys.begin(), s.keys.begin() + static_cast<std::ptrdiff_t>(applied));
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

void PointerStep() {
    InputState& s = State();
    if (s.down) {
        s.pressed.reset();
        Camera* cam = Camera::main();
        if (!cam || !cam->ViewportContains(s.position)) return;
        Collider2D* hit = Physics2D::OverlapPoint(cam->ScreenToWorldPoint(Vector3(s.position)).xy());
        if (!hit) return;
        s.pressed.reset(&hit->gameObject());
        ForEachEnabledComponent(hit->gameObject(), [](Component& c) { ComponentEvents::PointerDown(c); });
    } else if (s.up) {
        GameObject* go = s.pressed.Get();
        s.pressed.reset();
        if (go) ForEachEnabledComponent(*go, [](Component& c) { ComponentEvents::PointerUp(c); });
    }
}

void EndFrame() {
    State().down = false;
    State().up = false;
    State().keysDown.reset();
}

void Reset() {
    InputState& s = State();
    s.queue.clear();
    s.head = 0;
    s.position = {};
    s.held = s.down = s.up = false;
    s.placed = false;
    s.pressed.reset();
    s.keys.clear();
    s.keysDown.reset();
    s.width = Screen::kDefaultWidth;
    s.height = Screen::kDefaultHeight;
}

} // namespace input_system

} // namespace engine
