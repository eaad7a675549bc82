#include "engine/InputRecorder.h"

#include "SystemHooks.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <string>
#include <utility>

namespace engine {

namespace {

struct RecorderState {
    bool on = false;
    bool inStep = false;    // a step is running
    bool countStep = false; // the running step is one of the recording's
    int32_t frames = 0;
    RecordedStart start;
    std::vector<RecordedEvent> events;
    std::function<void()> stepEnd;
    bool held = false;                 // the pointer is down, as the recorded events leave it
    const Button* movedOver = nullptr; // what the last recorded move points at
    // Room made when a recording starts, so recording a battle's clicks allocates nothing: the
    // events, and strings long enough for a button's path that the clicks' paths are moved from.
    std::vector<std::string> sparePaths;
};

constexpr size_t kEventRoom = 1024, kPathRoom = 256, kPathLength = 96;

RecorderState& State() {
    static RecorderState s;
    return s;
}

// Between frames, while recording.
bool Taking() { return State().on && !State().inStep; }

RecordedEvent& Add(RecordedEvent::Type type) {
    RecorderState& s = State();
    RecordedEvent& e = s.events.emplace_back();
    e.frame = s.frames;
    e.type = type;
    return e;
}

template <class Fn>
void ForEachActiveButton(GameObject& go, Fn& fn) {
    if (!go.activeInHierarchy() || go.pendingDestroy()) return;
    for (const auto& c : go.components())
        if (auto* b = dynamic_cast<Button*>(c.get()); b && b->isActiveAndEnabled())
            if (!fn(*b)) return;
    for (GameObject* child : go.children()) ForEachActiveButton(*child, fn);
}

} // namespace

void InputRecorder::Start() {
    RecorderState& s = State();
    Runtime& rt = Runtime::Current();
    s.on = true;
    s.countStep = false; // a step running now is not the recording's
    s.frames = 0;
    // The last recording's paths serve again.
    for (RecordedEvent& e : s.events)
        if (e.type == RecordedEvent::Type::Click && s.sparePaths.size() < kPathRoom)
            s.sparePaths.push_back(std::move(e.path));
    s.events.clear();
    s.events.reserve(kEventRoom);
    s.sparePaths.reserve(kPathRoom);
    while (s.sparePaths.size() < kPathRoom) s.sparePaths.emplace_back().reserve(kPathLength);
    s.start = {rt.time, rt.unscaledTime, rt.frameCount, input_system::Pointer(), Screen::width(), Screen::height()};
    s.movedOver = nullptr;
    s.held = s.start.pointer.held;
    for (const InputEvent& pending : input_system::Pending()) {
        Add(RecordedEvent::Type::Input).input = pending;
        if (pending.kind == InputEvent::Kind::PointerDown || pending.kind == InputEvent::Kind::PointerUp)
            s.held = pending.kind == InputEvent::Kind::PointerDown;
    }
}

void InputRecorder::Stop() {
    State().on = false;
    State().stepEnd = nullptr;
}

bool InputRecorder::recording() { return State().on; }
int32_t InputRecorder::frames() { return State().frames; }
const RecordedStart& InputRecorder::start() { return State().start; }
const std::vector<RecordedEvent>& InputRecorder::events() { return State().events; }

void InputRecorder::SetStepEndListener(std::function<void()> listener) { State().stepEnd = std::move(listener); }

void InputRecorder::NoteTap(Vector2 world) {
    if (Taking()) Add(RecordedEvent::Type::Tap).point = world;
}

void InputRecorder::RestoreStart(const RecordedStart& s) {
    Runtime& rt = Runtime::Current();
    rt.time = s.time;
    rt.unscaledTime = s.unscaledTime;
    rt.frameCount = s.frameCount;
    input_system::RestorePointer(s.pointer);
    Screen::SetSize(s.width, s.height);
}

Button* InputRecorder::FindButton(const std::string& path, int32_t ordinal) {
    Button* found = nullptr;
    int32_t seen = 0;
    auto visit = [&](Button& b) {
        if (b.gameObject().Path() != path) return true;
        if (seen++ == ordinal) found = &b;
        return found == nullptr;
    };
    for (GameObject* root : Runtime::Current().roots()) {
        ForEachActiveButton(*root, visit);
        if (found) break;
    }
    return found;
}

bool InputRecorder::Replay(const RecordedEvent& e) {
    switch (e.type) {
    case RecordedEvent::Type::Input:
        Input::Push(e.input);
        return true;
    case RecordedEvent::Type::Click: {
        Button* b = FindButton(e.path, e.ordinal);
        return b && b->Click();
    }
    case RecordedEvent::Type::Screen:
        Screen::SetSize(e.width, e.height);
        return true;
    case RecordedEvent::Type::Tap:
    case RecordedEvent::Type::Step:
        break;
    }
    return false;
}

namespace recorder_system {

void Pushed(const InputEvent& e) {
    if (!Taking()) return;
    RecorderState& s = State();
    if (e.kind == InputEvent::Kind::PointerDown) s.held = true;
    if (e.kind == InputEvent::Kind::PointerUp) s.held = false;
    if (e.kind != InputEvent::Kind::PointerMove) {
        Add(RecordedEvent::Type::Input).input = e;
        return;
    }
    const Button* over = UiRaycast(e.position);
    RecordedEvent* last = s.events.empty() ? nullptr : &s.events.back();
    const bool afterMove =
        last && last->type == RecordedEvent::Type::Input && last->input.kind == InputEvent::Kind::PointerMove;
    // Moves within one frame end where the last one does, so only that one is kept. A pointer
    // that is not down steers nothing but what it rests on (the tips): a run of moves over the
    // same button, or over none, is kept as where it ends, from the frame it began, so a mouse
    // that wanders all battle long costs a line per button it crosses, not one a frame.
    if (afterMove && (last->frame == s.frames || (!s.held && over == s.movedOver))) {
        last->input.position = e.position;
        s.movedOver = over;
        return;
    }
    Add(RecordedEvent::Type::Input).input = e;
    s.movedOver = over;
}

void Resized(int32_t width, int32_t height) {
    if (!Taking()) return;
    RecordedEvent& e = Add(RecordedEvent::Type::Screen);
    e.width = width;
    e.height = height;
}

void Clicked(const Button& b) {
    if (!Taking()) return;
    RecorderState& s = State();
    std::string path;
    if (!s.sparePaths.empty()) {
        path = std::move(s.sparePaths.back());
        s.sparePaths.pop_back();
    }
    b.gameObject().PathInto(path);
    int32_t ordinal = 0;
    bool found = false;
    // Only a button of the same name can have the same path: the others' paths are not built.
    auto visit = [&](Button& other) {
        if (&other == &b)
            found = true;
        else if (other.gameObject().name() == b.gameObject().name() && other.gameObject().HasPath(path))
            ++ordinal;
        return !found;
    };
    for (GameObject* root : Runtime::Current().roots()) {
        ForEachActiveButton(*root, visit);
        if (found) break;
    }
    RecordedEvent& e = Add(RecordedEvent::Type::Click);
    e.path = std::move(path);
    e.ordinal = ordinal;
}

void BeginStep(float unscaledDelta) {
    RecorderState& s = State();
    s.inStep = true;
    s.countStep = s.on;
    if (s.countStep && unscaledDelta != InputRecorder::kFixedStep)
        Add(RecordedEvent::Type::Step).seconds = unscaledDelta;
}

void EndStep() {
    RecorderState& s = State();
    s.inStep = false;
    if (!s.countStep || !s.on) return;
    s.countStep = false;
    ++s.frames;
    if (s.stepEnd) {
        auto listener = s.stepEnd; // it may remove itself
        listener();
    }
}

void Reset() {
    RecorderState& s = State();
    s.on = false;
    s.inStep = false;
    s.countStep = false;
    s.frames = 0;
    s.events.clear();
    s.stepEnd = nullptr;
}

} // namespace recorder_system

} // namespace engine
