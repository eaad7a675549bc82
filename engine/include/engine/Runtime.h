// The frame loop and everything it owns: objects, time, delayed calls, routines, scenes.
//
// One frame (Step):
//   1. time advances (scaled by the time scale)
//   2. PreUpdate systems (input, pointer-over-collider callbacks)
//   3. Start of every component enabled since the last frame
//   4. Update of every started, active and enabled component (components made during the
//      loop start next frame; objects deactivated during it are skipped)
//   5. delayed and repeating calls that are due (scaled time; at most once per call per frame)
//   6. routines whose wait is over
//   7. PostUpdate systems (trigger areas)
//   8. destruction of every object destroyed during the frame (OnDisable, OnDestroy)
//   9. a pending scene load
//  10. EndOfFrame systems (audio, input reset)
#pragma once

#include <array>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ObjectId.h"
#include "engine/Routine.h"

namespace engine {

enum class SystemPhase { PreUpdate, PostUpdate, EndOfFrame };

struct System {
    const char* name;
    SystemPhase phase;
    void (*step)();
    void (*reset)(); // called by Runtime::Reset; may be null
};

class Runtime {
public:
    // Inline: the frame's code asks for it many times a frame (time, liveness checks).
    static Runtime& Current() {
        static Runtime rt;
        return rt;
    }
    // Destroys every object (running OnDisable/OnDestroy), clears calls, routines and time, and
    // resets the systems. Scene and template registrations stay.
    static void Reset();

    // Advances one frame by `unscaledDelta` seconds of real time.
    void Step(float unscaledDelta);
    // Fixed-step frames until `seconds` of real time have passed.
    void Advance(float seconds, float step = 1.f / 60.f);

    // time
    double time = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    float timeScale = 1.f;
    int32_t frameCount = 0;
    int32_t targetFrameRate = -1;
    // Counts resets, so a cache keyed by frame number cannot mistake a new run for the old one.
    uint64_t resetCount = 0;
    // Counts changes of the object tree's shape: an object made or released, a component
    // attached, a child moved or re-parented. Activity is not part of it. A cache of what sits
    // where in the tree is good while this stays the same (per root: GameObject::shapeVersion).
    uint64_t treeVersion = 0;
    // Counts changes of which objects are active in the hierarchy or marked for destruction
    // (per root: GameObject::activityVersion); a cache of what is showing is good while its
    // roots' activity and shape versions stay the same.
    uint64_t activityVersion = 0;
    // The roots whose activity changed last, each with the activityVersion of its last change
    // in a row (a tree switched at once is one entry): entry n of activityLogged is at
    // activityLog[n % kActivityLog]. A cache that missed fewer entries than the log holds looks
    // at those roots alone.
    struct ActivityEntry {
        ObjectId root;
        uint64_t version = 0;
    };
    static constexpr size_t kActivityLog = 256;
    std::array<ActivityEntry, kActivityLog> activityLog{};
    uint64_t activityLogged = 0;

    // objects
    GameObject* Create(std::string name, GameObject* parent);
    void Destroy(GameObject* obj);
    void DestroyImmediate(GameObject* obj);
    void MarkSurvivor(GameObject& root) { root.m_dontDestroyOnLoad = true; }
    GameObject* Resolve(ObjectId id) const;
    // A slot's generation changes when its object is released, so it alone tells a live id.
    bool Alive(ObjectId id) const {
        return id.valid() && id.index < m_generations.size() && m_generations[id.index] == id.generation;
    }
    const std::vector<GameObject*>& roots() const { return m_roots; }

    // build scopes (see World.h)
    void BeginBuild() { ++m_buildDepth; }
    void EndBuild();
    bool building() const { return m_buildDepth > 0; }

    // scheduled calls
    void Schedule(Component& owner, void* target, const MemberCall& call, float delay, float period);
    void CancelScheduled(Component& owner, const MemberCall* call);
    bool HasScheduled(const Component& owner, const MemberCall* call) const;

    // routines
    RoutineId StartRoutine(Component& owner, Routine r);
    void StopRoutine(Component& owner, RoutineId id);
    void StopRoutines(Component& owner);
    size_t routineCount() const;

    // scenes
    void RequestScene(const std::string& name) { m_pendingScene = name; }
    bool scenePending() const { return !m_pendingScene.empty(); }
    void LoadSceneNow(const std::string& name);
    const std::string& activeScene() const { return m_activeScene; }

    void AddSystem(const System& s) {
        m_systems.push_back(s);
        if (s.step) m_phaseSteps[static_cast<size_t>(s.phase)].push_back(s.step);
    }

    // Awake/OnEnable/OnDisable/OnDestroy as objects and components come, change and go: the
    // calls GameObject and Component make, defined in engine/src/Lifecycle.h.
    struct Lifecycle;

private:
    Runtime();
    ~Runtime();
    struct Slot;
    struct Scheduled;
    struct RoutineSlot;

    void RunSystems(SystemPhase phase);
    void RunStarts();
    void RunUpdates();
    void RunScheduled();
    void RunRoutines();
    void FlushDestroyed();

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_generations; // per slot, apart: liveness checks read only these
    std::vector<uint32_t> m_freeSlots;
    std::vector<GameObject*> m_roots;
    std::vector<ObjectId> m_destroyQueue;
    std::vector<GameObject*> m_buildRoots;
    int m_buildDepth = 0;

    std::vector<Component*> m_updatables;
    // A bit per entry of m_updatables, set while its OnEnable has run and no OnDisable since:
    // most of the list is pooled objects lying idle, and the frame loop skips them unread.
    std::vector<uint64_t> m_updateEnabled;
    void MarkUpdateEnabled(uint32_t slot, bool on) {
        const uint64_t bit = uint64_t{1} << (slot % 64);
        if (on)
            m_updateEnabled[slot / 64] |= bit;
        else
            m_updateEnabled[slot / 64] &= ~bit;
    }
    std::vector<Component*> m_startQueue;
    std::vector<Component*> m_startScratch;
    std::vector<Scheduled> m_scheduled;
    // No live call is due before this (a cancelled one may leave it early, never late).
    static constexpr double kNeverDue = 1e300;
    double m_scheduledNextDue = kNeverDue;
    std::vector<RoutineSlot> m_routines;
    // No live routine is ready before these times unless one is marked to be looked at every
    // frame (a wait for the next frame or a condition); stopping one may leave them early.
    bool m_routineEveryFrame = false;
    double m_routineWakeScaled = kNeverDue;
    double m_routineWakeReal = kNeverDue;
    void NoteWait(WaitKind kind, double resumeAt) {
        if (kind == WaitKind::ScaledSeconds)
            m_routineWakeScaled = std::min(m_routineWakeScaled, resumeAt);
        else if (kind == WaitKind::RealSeconds)
            m_routineWakeReal = std::min(m_routineWakeReal, resumeAt);
        else
            m_routineEveryFrame = true;
    }
    friend void detail::BeginWait(Routine::Handle h, WaitKind kind, double seconds);
    RoutineId m_nextRoutineId = 1;
    bool m_componentsDestroyed = false;
    bool m_scheduledDead = false;
    bool m_routinesDead = false;
    bool m_inRoutinePhase = false;

    std::string m_pendingScene;
    std::string m_activeScene;
    std::vector<System> m_systems;
    // Each phase's steps in the order the systems were added: a frame reads only its own.
    std::vector<void (*)()> m_phaseSteps[static_cast<size_t>(SystemPhase::EndOfFrame) + 1];
};

} // namespace engine
