/*
 * Runs the frame loop and owns the game objects, their components' lifecycle, scheduled calls and
 * routines. Within a step, starts come before updates, then scheduled calls and routines; objects
 * queued for destruction are released next, and a pending scene is loaded last before the
 * end-of-frame systems. Objects live in reusable slots, and an ObjectId pairs the slot index with
 * a generation so that it goes stale once the object is released. Finished calls and routines are
 * marked dead and erased after the walk over their list. Cached wake times let quiet frames skip
 * those lists.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#include "SystemHooks.h"

#include "Lifecycle.h"
#include "Systems.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace engine {

namespace {
// Slack in seconds for accumulated rounding; without it a call due exactly on a frame could slip
// to the next one.
constexpr double kTimeEpsilon = 1e-9;
// Above this time scale a frame is played as several smaller steps, each no larger than a step
// at normal speed, so a faster battle takes the same steps as a battle at 1x.
constexpr float kLargestWholeStepScale = 2.f;
} // namespace

struct Runtime::Slot {
    std::unique_ptr<GameObject> obj;
};
struct Runtime::Scheduled {
    Component* owner;
    void* target;
    MemberCall call;
    double due;
    double period; // < 0: once
    // Marked instead of erased, because a callback may cancel calls while RunScheduled walks the
    // list.
    bool dead;
};
struct Runtime::RoutineSlot {
    // Owns the frame: whoever removes the slot has to destroy the handle first.
    Routine::Handle handle;
    Component* owner;
    RoutineId id;
    bool dead;
};

Runtime::Runtime() {
    m_updatables.reserve(1024);
    m_updateEnabled.reserve(1024 / 64);
    m_startQueue.reserve(256);
    m_startScratch.reserve(256);
    m_scheduled.reserve(1024);
    m_routines.reserve(256);
    m_destroyQueue.reserve(64);
    InstallEngineSystems(*this);
}

// At process exit: routine frames are owned through raw handles, so they are freed here.
Runtime::~Runtime() {
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
}

void Runtime::Reset() {
    Runtime& rt = Current();
    ++rt.resetCount;
    // Ids are gathered first because destruction changes m_roots; one whose object is gone by its
    // turn no longer resolves.
    std::vector<ObjectId> roots;
    for (GameObject* go : rt.m_roots) roots.push_back(go->m_id);
    Lifecycle::DestroyThenRelease(rt, roots);
    // Destroying the owners only marked their slots dead, so the frames are still to be freed.
    for (auto& r : rt.m_routines)
        if (r.handle) r.handle.destroy();
    rt.m_routines.clear();
    rt.m_routineEveryFrame = false;
    rt.m_routineWakeScaled = rt.m_routineWakeReal = kNeverDue;
    rt.m_scheduled.clear();
    rt.m_scheduledNextDue = kNeverDue;
    rt.m_startQueue.clear();
    rt.m_updatables.clear();
    rt.m_updateEnabled.clear();
    rt.m_destroyQueue.clear();
    rt.m_buildRoots.clear();
    rt.m_buildDepth = 0;
    rt.time = rt.unscaledTime = 0.0;
    rt.deltaTime = rt.unscaledDeltaTime = 0.f;
    rt.timeScale = 1.f;
    rt.frameCount = 0;
    rt.targetFrameRate = -1;
    rt.m_pendingScene.clear();
    rt.m_activeScene.clear();
    for (auto& s : rt.m_systems)
        if (s.reset) s.reset();
}

// ---- frame loop -------------------------------------------------------------------------

void Runtime::Step(float unscaledDelta) {
    recorder_system::BeginStep(unscaledDelta);
    const float scale = timeScale;
    // A scale of 2 stays one step, 2.5 gives three steps of 0.83 of the delta each, and 3 gives
    // three full ones. The small subtraction keeps a scale a hair above a whole number from adding
    // a step.
    const int32_t steps = scale > kLargestWholeStepScale ? static_cast<int32_t>(std::ceil(scale - 1e-4f)) : 1;
    const float part = unscaledDelta / static_cast<float>(steps);
    // A popup opened in one of the steps stops the time of the steps after it.
    for (int32_t i = 0; i < steps && (i == 0 || timeScale == scale); ++i) {
        ++frameCount;
        deltaTime = unscaledDelta * (timeScale / static_cast<float>(steps)); // exactly the 1x step at 3x
        // Split, each step is a whole step of normal speed on the real clock too: waits in real
        // time inside play (a support's strike) then take the steps they take at 1x.
        unscaledDeltaTime = steps > 1 ? deltaTime : part;
        time += deltaTime;
        unscaledTime += unscaledDeltaTime;

        RunSystems(SystemPhase::PreUpdate);
        // Comes before the updates, so a component enabled earlier has its Start before its first
        // Update.
        RunStarts();
        RunUpdates();
        RunScheduled();
        RunRoutines();
        RunSystems(SystemPhase::PostUpdate);
        FlushDestroyed();
        if (!m_pendingScene.empty()) {
            std::string name = std::move(m_pendingScene);
            // Cleared before loading, so that a scene requested while the new one is being built
            // is kept for the next step.
            m_pendingScene.clear();
            LoadSceneNow(name);
        }
        RunSystems(SystemPhase::EndOfFrame);
    }
    recorder_system::EndStep();
}

// The time is rounded up to whole steps: 1 second in steps of 0.4 runs three. The step has to be
// greater than zero for the loop to end.
void Runtime::Advance(float seconds, float step) {
    // Frames of real time: above 2x the steps' real clock runs ahead of the frames.
    for (double done = 0.0; done < seconds - kTimeEpsilon; done += step) Step(step);
}

void Runtime::RunSystems(SystemPhase phase) {
    for (void (*step)() : m_phaseSteps[static_cast<size_t>(phase)]) step();
}

void Runtime::RunStarts() {
    m_startScratch.clear();
    // The swap leaves an empty queue behind, so components enabled by a Start wait for the next
    // frame.
    m_startScratch.swap(m_startQueue);
    for (Component* c : m_startScratch) {
        // Cleared even if the component is skipped below, so that enabling it again can put it
        // back in the queue.
        c->m_startQueued = false;
        if (c->m_destroyed || c->m_started || !c->m_enableCalled) continue;
        // An object destroyed before its first frame (a duplicate singleton) never starts.
        if (!c->m_gameObject->m_activeInHierarchy || c->m_gameObject->m_pendingDestroy) continue;
        // Set before the call, so that a Start which disables and enables its own component does
        // not queue it again.
        c->m_started = true;
        c->Start();
    }
    m_startScratch.clear();
}

void Runtime::RunUpdates() {
    // In list order, as a plain loop over the list would: the next enabled entry is looked up
    // after each Update, which may enable or disable others.
    const size_t n = m_updatables.size();
    for (size_t i = 0; i < n;) {
        const size_t word = i / 64;
        // Masks off the entries before i in its word. For i = 70 that is word 1 without its lowest
        // 6 bits.
        const uint64_t bits = m_updateEnabled[word] & (~uint64_t{0} << (i % 64));
        if (!bits) {
            i = (word + 1) * 64;
            continue;
        }
        i = word * 64 + static_cast<size_t>(std::countr_zero(bits));
        if (i >= n) break;
        Component* c = m_updatables[i++];
        // The bit only says that OnEnable was called. A component enabled during this loop is in
        // the list but not started yet, and is passed over.
        if (c->m_started && c->m_enableCalled && !c->m_destroyed && c->m_gameObject->m_activeInHierarchy) c->Update();
    }
}

void Runtime::RunScheduled() {
    // Most frames have no call due: the list is not read until the earliest one is.
    if (time + kTimeEpsilon < m_scheduledNextDue) return;
    m_scheduledNextDue = kNeverDue; // lowered again by what stays and by what the calls schedule
    // Calls added by callbacks lie beyond n and wait for the next frame, even with no delay.
    const size_t n = m_scheduled.size();
    for (size_t i = 0; i < n; ++i) {
        Scheduled& s = m_scheduled[i];
        if (s.dead) continue;
        if (time + kTimeEpsilon < s.due) {
            m_scheduledNextDue = std::min(m_scheduledNextDue, s.due);
            continue;
        }
        // Copied out because the callback may schedule more, which can move the vector's storage.
        void* target = s.target;
        MemberCall call = s.call;
        if (s.period < 0.0) {
            // Marked before the call, so that inside the callback it no longer counts as scheduled
            // and can be scheduled afresh.
            s.dead = true;
            m_scheduledDead = true;
            --s.owner->m_scheduledCount;
        } else {
            // A call due at 1.0 with period 0.5 that runs at 1.2 is next due at 1.5, not 1.7. It
            // runs at most once in a pass, however many periods have gone by.
            s.due += s.period; // carry the overshoot so repeating calls do not drift
            m_scheduledNextDue = std::min(m_scheduledNextDue, s.due);
        }
        call.thunk(target, call); // may schedule more: `s` is not used after this
    }
    if (m_scheduledDead) {
        std::erase_if(m_scheduled, [](const Scheduled& s) { return s.dead; });
        m_scheduledDead = false;
    }
}

void Runtime::RunRoutines() {
    // Most frames no routine is due: while every one waits for a time still to come, the list
    // (each routine's frame, somewhere on the heap) is not read.
    if (!m_routineEveryFrame && !m_routinesDead && time + kTimeEpsilon < m_routineWakeScaled &&
        unscaledTime + kTimeEpsilon < m_routineWakeReal)
        return;
    // Marked again by the routines that keep waiting and by each wait begun from here on.
    m_routineEveryFrame = false;
    m_routineWakeScaled = m_routineWakeReal = kNeverDue;
    m_inRoutinePhase = true;
    // A routine started during this loop has already run to its first wait in StartRoutine, so it
    // is left for the next frame.
    const size_t n = m_routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (m_routines[i].dead) continue;
        Routine::Handle h = m_routines[i].handle;
        auto& p = h.promise();
        bool ready = false;
        // A wait begun in this frame does not end in it, not even one of zero seconds.
        if (frameCount > p.suspendFrame) {
            switch (p.kind) {
            case WaitKind::ScaledSeconds:
                ready = time + kTimeEpsilon >= p.resumeAt;
                break;
            case WaitKind::RealSeconds:
                ready = unscaledTime + kTimeEpsilon >= p.resumeAt;
                break;
            case WaitKind::NextFrame:
                ready = true;
                break;
            case WaitKind::Until:
                ready = p.until && p.until(p.untilCtx);
                break;
            case WaitKind::None:
                ready = true;
                break;
            }
        }
        if (!ready) {
            // The wake times were reset above, so each routine that goes on waiting has to enter
            // its own again.
            NoteWait(p.kind, p.resumeAt);
            continue;
        }
        // Reset so that the state after resume tells what happened: BeginWait sets a new kind,
        // while None means the routine was suspended without one and has to be looked at every
        // frame.
        p.kind = WaitKind::None;
        p.until = nullptr;
        h.resume();
        if (!h.done() && p.kind == WaitKind::None) m_routineEveryFrame = true;
        // Looked up again, since the routine may have started others and moved the vector.
        RoutineSlot& slot = m_routines[i];
        // A routine that stopped itself while running is dead already and its owner's count has
        // been lowered.
        if (h.done() && !slot.dead) {
            slot.dead = true;
            --slot.owner->m_routineCount;
        }
        if (slot.dead) m_routinesDead = true;
    }
    m_inRoutinePhase = false;
    // Frames are destroyed only after the loop, because a routine may be stopped while it is
    // itself running.
    if (m_routinesDead) {
        for (auto& r : m_routines)
            if (r.dead && r.handle) {
                r.handle.destroy();
                r.handle = {};
            }
        std::erase_if(m_routines, [](const RoutineSlot& r) { return r.dead; });
        m_routinesDead = false;
    }
}

// ---- objects ----------------------------------------------------------------------------

GameObject* Runtime::Create(std::string name, GameObject* parent) {
    uint32_t index;
    if (!m_freeSlots.empty()) {
        // Reuses the slot released last; its generation was raised on release, so old ids do not
        // match the new object.
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
        m_generations.push_back(1);
    }
    Slot& slot = m_slots[index];
    slot.obj.reset(new GameObject(std::move(name)));
    GameObject* go = slot.obj.get();
    go->m_id = {index, m_generations[index]};
    if (parent) {
        go->m_parent = parent;
        go->m_transform.m_parent = &parent->m_transform;
        parent->m_children.push_back(go);
    } else {
        m_roots.push_back(go);
    }
    Lifecycle::ShapeChanged(*this, *go);
    // During a build the object stays inactive, and EndBuild activates it when everything is in
    // place.
    if (m_buildDepth > 0) {
        go->m_lifecycleDeferred = true;
        m_buildRoots.push_back(go);
    } else {
        go->m_activeInHierarchy = !parent || parent->m_activeInHierarchy;
        if (go->m_activeInHierarchy) Lifecycle::ActivityChanged(*this, *go);
    }
    return go;
}

GameObject* Runtime::Resolve(ObjectId id) const { return Alive(id) ? m_slots[id.index].obj.get() : nullptr; }

void Runtime::EndBuild() {
    assert(m_buildDepth > 0);
    // Builds can be nested; only the end of the outermost one activates objects.
    if (--m_buildDepth > 0) return;
    std::vector<GameObject*> built;
    built.swap(m_buildRoots);
    // Ids are kept rather than pointers, because an Awake run below may destroy objects later in
    // the list.
    std::vector<ObjectId> ids;
    ids.reserve(built.size());
    for (GameObject* go : built) {
        // Cleared on the whole batch before anything is activated: ActivateTree stops at a
        // deferred object, so a child still marked would be passed over.
        go->m_lifecycleDeferred = false;
        ids.push_back(go->m_id);
    }
    for (ObjectId id : ids) {
        GameObject* go = Resolve(id);
        // An object may already be active through its parent, whose activation covers the tree
        // below it.
        if (!go || go->m_activeInHierarchy || !go->m_activeSelf) continue;
        if (go->m_parent && !go->m_parent->m_activeInHierarchy) continue;
        Lifecycle::ActivateTree(*this, *go);
    }
}

// ---- lifecycle --------------------------------------------------------------------------

void Runtime::Lifecycle::ComponentAttached(GameObject& go, Component& c) {
    Runtime& rt = Current();
    ShapeChanged(rt, go);
    c.m_gameObject = &go;
    if (c.m_usesUpdate) {
        c.m_updateSlot = static_cast<uint32_t>(rt.m_updatables.size());
        rt.m_updatables.push_back(&c);
        // One word holds 64 enable bits, so the 65th component adds a second word.
        if (rt.m_updatables.size() > rt.m_updateEnabled.size() * 64) rt.m_updateEnabled.push_back(0);
        rt.MarkUpdateEnabled(c.m_updateSlot, c.m_enableCalled);
    }
    // In this case Awake is left to ActivateTree, once the object becomes active.
    if (go.m_lifecycleDeferred || !go.m_activeInHierarchy) return;
    c.m_awoken = true;
    c.Awake();
    // Checked again because Awake may have disabled the component, deactivated the object or
    // destroyed it.
    if (c.m_enabled && go.m_activeInHierarchy && !c.m_destroyed) EnableComponent(rt, c);
}

void Runtime::Lifecycle::ShapeChanged(Runtime& rt, GameObject& go) {
    GameObject* root = &go;
    while (root->m_parent) root = root->m_parent;
    // The stamp goes on the root, so one number tells whether anything in the tree has changed
    // shape.
    root->m_shapeVersion = ++rt.treeVersion;
}

void Runtime::Lifecycle::ActivityChanged(Runtime& rt, GameObject& go) {
    GameObject* root = &go;
    while (root->m_parent) root = root->m_parent;
    root->m_activityVersion = ++rt.activityVersion;
    if (rt.activityLogged > 0) {
        // Repeated changes under the same root update the newest entry, so a burst in one tree
        // does not push the others out of the ring.
        ActivityEntry& last = rt.activityLog[(rt.activityLogged - 1) % kActivityLog];
        if (last.root == root->m_id) {
            last.version = rt.activityVersion;
            return;
        }
    }
    rt.activityLog[rt.activityLogged++ % kActivityLog] = {root->m_id, rt.activityVersion};
}

void Runtime::Lifecycle::EnableComponent(Runtime& rt, Component& c) {
    if (c.m_enableCalled) return;
    // Set before OnEnable, so that a nested enable returns at once and a disable from inside the
    // callback is carried out.
    c.m_enableCalled = true;
    if (c.m_updateSlot != Component::kNoUpdateSlot) rt.MarkUpdateEnabled(c.m_updateSlot, true);
    c.OnEnable();
    if (!c.m_started && !c.m_startQueued) {
        c.m_startQueued = true;
        rt.m_startQueue.push_back(&c);
    }
}

void Runtime::Lifecycle::DisableComponent(Component& c) {
    // OnDisable runs only after a matching OnEnable, so callers may ask for it without checking.
    if (!c.m_enableCalled) return;
    c.m_enableCalled = false;
    if (c.m_updateSlot != Component::kNoUpdateSlot) Current().MarkUpdateEnabled(c.m_updateSlot, false);
    c.OnDisable();
}

void Runtime::Lifecycle::SetComponentEnabled(Component& c, bool value) {
    if (c.m_enabled == value) return;
    c.m_enabled = value;
    GameObject& go = *c.m_gameObject;
    // Before Awake only the flag is stored; activation reads it later.
    if (go.m_lifecycleDeferred || !c.m_awoken) return;
    if (value && go.m_activeInHierarchy)
        EnableComponent(Current(), c);
    else if (!value)
        DisableComponent(c);
}

void Runtime::Lifecycle::ActivateTree(Runtime& rt, GameObject& go) {
    if (!go.m_activeSelf || go.m_lifecycleDeferred) return;
    if (!go.m_activeInHierarchy) ActivityChanged(rt, go);
    go.m_activeInHierarchy = true;
    // Walked by index with the size read each time, because callbacks may attach components and
    // move the vector. The child loop below does the same.
    for (size_t i = 0; i < go.m_components.size(); ++i) {
        if (!go.m_activeInHierarchy) return; // a component deactivated its own object
        Component& c = *go.m_components[i];
        if (c.m_destroyed) continue;
        if (!c.m_awoken) {
            c.m_awoken = true;
            c.Awake();
        }
        if (c.m_enabled && go.m_activeInHierarchy) EnableComponent(rt, c);
    }
    for (size_t i = 0; i < go.m_children.size(); ++i) {
        if (!go.m_activeInHierarchy) return;
        ActivateTree(rt, *go.m_children[i]);
    }
}

void Runtime::Lifecycle::DeactivateTree(Runtime& rt, GameObject& go) {
    if (!go.m_activeInHierarchy) return;
    ActivityChanged(rt, go);
    // Cleared before the callbacks, so that an OnDisable which deactivates the object again
    // returns at once.
    go.m_activeInHierarchy = false;
    for (size_t i = 0; i < go.m_components.size(); ++i) {
        Component& c = *go.m_components[i];
        DisableComponent(c);
        // Deactivation stops routines but not scheduled calls, which run on until they are
        // cancelled or the component is destroyed.
        if (c.m_routineCount) rt.StopRoutines(c);
    }
    for (size_t i = 0; i < go.m_children.size(); ++i) DeactivateTree(rt, *go.m_children[i]);
}

void Runtime::Lifecycle::ActiveChanged(GameObject& go) {
    if (go.m_lifecycleDeferred) return;
    bool parentActive = !go.m_parent || go.m_parent->m_activeInHierarchy;
    // An object is active when its own flag is set and its parent is active. Switching on a child
    // of an inactive parent thus changes nothing until the parent follows.
    bool nowActive = go.m_activeSelf && parentActive;
    if (nowActive == go.m_activeInHierarchy) return;
    if (nowActive)
        ActivateTree(Current(), go);
    else
        DeactivateTree(Current(), go);
}

// Expects m_parent to hold the new parent already. Both trees are stamped, since one lost the
// object and the other gained it.
void Runtime::Lifecycle::ParentChanged(GameObject& go, GameObject* oldParent) {
    Runtime& rt = Current();
    if (oldParent) ShapeChanged(rt, *oldParent);
    ShapeChanged(rt, go);
    if (oldParent == nullptr && go.m_parent != nullptr) std::erase(rt.m_roots, &go);
    if (oldParent != nullptr && go.m_parent == nullptr) rt.m_roots.push_back(&go);
    ActiveChanged(go);
}

void Runtime::Destroy(GameObject* obj) {
    if (!obj || obj->m_pendingDestroy) return;
    Lifecycle::ActivityChanged(*this, *obj);
    obj->m_pendingDestroy = true;
    // Only queued: the object stays valid and keeps updating until FlushDestroyed at the end of
    // the step.
    m_destroyQueue.push_back(obj->m_id);
}

void Runtime::Lifecycle::DestroyTree(Runtime& rt, GameObject& go) {
    if (!go.m_pendingDestroy) ActivityChanged(rt, go);
    go.m_pendingDestroy = true;
    // OnDisable thus runs through the whole tree before the first OnDestroy, and the children's
    // OnDestroy runs before that of their parent.
    DeactivateTree(rt, go);
    for (size_t i = 0; i < go.m_children.size(); ++i) DestroyTree(rt, *go.m_children[i]);
    for (auto& c : go.m_components) {
        if (c->m_destroyed) continue;
        // A component that was never awoken gets no OnDestroy.
        if (c->m_awoken) c->OnDestroy();
        c->m_destroyed = true;
        rt.m_componentsDestroyed = true;
        // Done after OnDestroy, so that calls scheduled in there are cancelled too and no entry is
        // left pointing at a freed component.
        if (c->m_scheduledCount) rt.CancelScheduled(*c, nullptr);
        if (c->m_routineCount) rt.StopRoutines(*c);
    }
}

namespace {
// Takes `go` out of a list of children or roots. A tree is released last child first, so the
// object is mostly at the back.
void Unlink(std::vector<GameObject*>& list, GameObject* go) {
    if (!list.empty() && list.back() == go) {
        list.pop_back();
        return;
    }
    if (auto at = std::find(list.begin(), list.end(), go); at != list.end()) list.erase(at);
}
} // namespace

void Runtime::Lifecycle::ReleaseObject(Runtime& rt, GameObject& go) {
    // Children are released first; each release unlinks the object from its parent.
    while (!go.m_children.empty()) ReleaseObject(rt, *go.m_children.back());
    ShapeChanged(rt, go);
    if (go.m_parent)
        Unlink(go.m_parent->m_children, &go);
    else if (!go.m_leftRoots)
        Unlink(rt.m_roots, &go);
    // Copied, because the object is gone after the reset below.
    ObjectId id = go.m_id;
    rt.m_slots[id.index].obj.reset();
    uint32_t& generation = rt.m_generations[id.index];
    // Raising the generation makes ids of the released object stale. It skips 0 when it wraps, so
    // no object gets generation 0.
    if (++generation == 0) generation = 1;
    rt.m_freeSlots.push_back(id.index);
}

void Runtime::Lifecycle::CompactLists(Runtime& rt) {
    if (!rt.m_componentsDestroyed) return;
    std::erase_if(rt.m_updatables, [](Component* c) {
        if (c->m_destroyed) c->m_updateSlot = Component::kNoUpdateSlot;
        return c->m_destroyed;
    });
    // The erase above shifted the entries, so the bits are rebuilt from the new positions, rounded
    // up to whole words: 65 components need two.
    rt.m_updateEnabled.assign((rt.m_updatables.size() + 63) / 64, 0);
    for (size_t i = 0; i < rt.m_updatables.size(); ++i) {
        Component& c = *rt.m_updatables[i];
        c.m_updateSlot = static_cast<uint32_t>(i);
        rt.MarkUpdateEnabled(c.m_updateSlot, c.m_enableCalled);
    }
    std::erase_if(rt.m_startQueue, [](Component* c) { return c->m_destroyed; });
    rt.m_componentsDestroyed = false;
}

void Runtime::Lifecycle::DestroyTrees(Runtime& rt, std::span<const ObjectId> ids) {
    for (ObjectId id : ids)
        if (GameObject* go = rt.Resolve(id)) DestroyTree(rt, *go);
}

void Runtime::Lifecycle::ReleaseTrees(Runtime& rt, std::span<const ObjectId> ids) {
    // Has to come before the releases, as it reads m_destroyed from components that are about to
    // be freed.
    CompactLists(rt);
    // The batch's roots leave the root list in one pass: taken out one by one from its front (a
    // reset releases every root in order), each would move the rest of the list.
    bool unrooted = false;
    for (ObjectId id : ids)
        if (GameObject* go = rt.Resolve(id); go && !go->m_parent) go->m_leftRoots = unrooted = true;
    if (unrooted) std::erase_if(rt.m_roots, [](const GameObject* go) { return go->m_leftRoots; });
    // An object already released along with an ancestor in the batch no longer resolves and is
    // skipped.
    for (ObjectId id : ids)
        if (GameObject* go = rt.Resolve(id)) ReleaseObject(rt, *go);
}

void Runtime::Lifecycle::DestroyThenRelease(Runtime& rt, std::span<const ObjectId> ids) {
    DestroyTrees(rt, ids);
    ReleaseTrees(rt, ids);
}

void Runtime::FlushDestroyed() {
    if (m_destroyQueue.empty()) return;
    // Nothing is released until no callback adds another batch, so doomed objects can still reach
    // one another in OnDestroy.
    std::vector<ObjectId> doomed;
    while (!m_destroyQueue.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(m_destroyQueue);
        Lifecycle::DestroyTrees(*this, batch); // OnDestroy may destroy more: they join the next batch
        doomed.insert(doomed.end(), batch.begin(), batch.end());
    }
    Lifecycle::ReleaseTrees(*this, doomed);
}

void Runtime::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    // If the object was queued by Destroy as well, the id left in the queue no longer resolves and
    // is skipped.
    const ObjectId id = obj->m_id;
    Lifecycle::DestroyThenRelease(*this, {&id, 1});
}

// ---- scheduled calls --------------------------------------------------------------------

void Runtime::Schedule(Component& owner, void* target, const MemberCall& call, float delay, float period) {
    // Due times are on the scaled clock, so a time scale of 0 holds the calls back. A negative
    // period is stored as -1 and means a single call.
    m_scheduled.push_back({&owner, target, call, time + delay, period < 0.f ? -1.0 : double(period), false});
    m_scheduledNextDue = std::min(m_scheduledNextDue, m_scheduled.back().due);
    ++owner.m_scheduledCount;
}

// A null call cancels everything the owner has scheduled. The cached next due time is not raised,
// which costs at most one pass that finds nothing to run.
void Runtime::CancelScheduled(Component& owner, const MemberCall* call) {
    if (!owner.m_scheduledCount) return;
    for (auto& s : m_scheduled) {
        if (s.dead || s.owner != &owner) continue;
        if (call && !s.call.SameAs(*call)) continue;
        s.dead = true;
        m_scheduledDead = true;
        --owner.m_scheduledCount;
    }
}

bool Runtime::HasScheduled(const Component& owner, const MemberCall* call) const {
    if (!owner.m_scheduledCount) return false;
    for (auto& s : m_scheduled)
        if (!s.dead && s.owner == &owner && (!call || s.call.SameAs(*call))) return true;
    return false;
}

// ---- routines ---------------------------------------------------------------------------

RoutineId Runtime::StartRoutine(Component& owner, Routine r) {
    Routine::Handle h = r.release();
    // An empty routine yields id 0, which the wrap below keeps from being given to a real one.
    if (!h) return 0;
    RoutineId id = m_nextRoutineId++;
    if (m_nextRoutineId == 0) m_nextRoutineId = 1;
    size_t index = m_routines.size();
    // Listed before its first run, so that the routine can already be counted and stopped while it
    // executes. The slot now owns the frame.
    m_routines.push_back({h, &owner, id, false});
    ++owner.m_routineCount;
    h.promise().suspendFrame = frameCount;
    h.resume();
    if (!h.done() && h.promise().kind == WaitKind::None) m_routineEveryFrame = true;
    // Found by index, because the routine may have started others during resume and moved the
    // vector.
    RoutineSlot& slot = m_routines[index];
    if (h.done() && !slot.dead) {
        slot.dead = true;
        --owner.m_routineCount;
    }
    if (slot.dead) m_routinesDead = true;
    return id;
}

void Runtime::StopRoutine(Component& owner, RoutineId id) {
    // The owner has to match as well, so a component cannot stop another's routine by its id.
    for (auto& r : m_routines)
        if (!r.dead && r.id == id && r.owner == &owner) {
            r.dead = true;
            --owner.m_routineCount;
            m_routinesDead = true;
        }
}

void Runtime::StopRoutines(Component& owner) {
    if (!owner.m_routineCount) return;
    for (auto& r : m_routines)
        if (!r.dead && r.owner == &owner) {
            r.dead = true;
            m_routinesDead = true;
        }
    owner.m_routineCount = 0;
}

size_t Runtime::routineCount() const {
    size_t n = 0;
    for (auto& r : m_routines) n += r.dead ? 0 : 1;
    return n;
}

namespace detail {
void BeginWait(Routine::Handle h, WaitKind kind, double seconds) {
    Runtime& rt = Runtime::Current();
    auto& p = h.promise();
    p.kind = kind;
    p.suspendFrame = rt.frameCount;
    // Real waits are measured on the unscaled clock and go on while the scaled one stands still: 2
    // seconds begun at unscaled time 10 end at 12.
    p.resumeAt = (kind == WaitKind::RealSeconds ? rt.unscaledTime : rt.time) + seconds;
    // Without this RunRoutines could skip the frame in which the wait ends.
    rt.NoteWait(kind, p.resumeAt);
}
} // namespace detail

// ---- scenes -----------------------------------------------------------------------------

namespace detail {
SceneManager::Builder* FindSceneBuilder(const std::string& name);
}

void Runtime::LoadSceneNow(const std::string& name) {
    SceneManager::Builder* builder = detail::FindSceneBuilder(name);
    if (!builder) {
        Log::Error("scene not registered: " + name);
        // Returns before anything is destroyed, so an unknown name leaves the current scene
        // running.
        return;
    }
    std::vector<ObjectId> doomed;
    for (GameObject* go : m_roots)
        if (!go->m_dontDestroyOnLoad) doomed.push_back(go->m_id);
    Lifecycle::DestroyThenRelease(*this, doomed);
    m_activeScene = name;
    // Awake is held back until the builder has finished, so the scene's objects can find one
    // another in it.
    BeginBuild();
    (*builder)();
    EndBuild();
}

} // namespace engine
