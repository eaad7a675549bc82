// Per-frame steps and resets of the engine modules, registered by Systems.cpp, and access to
// the component hooks that the engine calls from outside the frame loop's own code.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputRecorder.h"
#include "engine/Weak.h"

namespace engine {

class Button;

namespace input_system {
void BeginFrame();  // applies queued pointer events (PreUpdate)
void PointerStep(); // OnPointerDown / OnPointerUp over colliders (PreUpdate, after input)
void EndFrame();    // down/up flags last one frame (EndOfFrame)
void Reset();
PointerState Pointer();
void RestorePointer(const PointerState& p);
std::vector<InputEvent> Pending(); // pushed, not yet applied, in the order they will be
} // namespace input_system

// What reaches the game from outside, told to the recorder as it comes.
namespace recorder_system {
void Pushed(const InputEvent& e);
void Resized(int32_t width, int32_t height);
void Clicked(const Button& b); // before its handlers run
void BeginStep(float unscaledDelta);
void EndStep();
void Reset();
} // namespace recorder_system

namespace physics_system {
void TriggerStep(); // PostUpdate
void Reset();
} // namespace physics_system

namespace audio_system {
void EndFrame();
void Reset();
} // namespace audio_system

namespace camera_system {
void Reset();
}

namespace widget_system {
void Reset();
}

// The hooks are protected in Component; a pointer to member formed through a derived class
// may name them, and calling through it is not access-checked.
struct ComponentEvents : Component {
    static void PointerDown(Component& c) { (c.*&ComponentEvents::OnPointerDown)(); }
    static void PointerUp(Component& c) { (c.*&ComponentEvents::OnPointerUp)(); }
    static void TriggerEnter(Component& c, Collider2D& other) { (c.*&ComponentEvents::OnTriggerEnter2D)(other); }
    static void TriggerExit(Component& c, Collider2D& other) { (c.*&ComponentEvents::OnTriggerExit2D)(other); }
};

// Calls `fn(component)` on every enabled component of `go`, stopping if the object is
// destroyed outright by a callback. Components added by a callback are not called.
template <class Fn>
void ForEachEnabledComponent(GameObject& go, Fn&& fn) {
    const ObjectId id = go.id();
    const size_t n = go.components().size();
    for (size_t i = 0; i < n; ++i) {
        if (!IsAlive(id) || !go.activeInHierarchy()) return;
        Component& c = *go.components()[i];
        if (c.enabled() && !c.destroyed()) fn(c);
    }
}
} // namespace engine
