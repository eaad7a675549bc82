// Base of every behaviour attached to a scene object.
//
// Lifecycle, in order: Awake (when created, before anything else sees it; for an object built
// from a template or a scene, after the whole tree is built), OnEnable (each time it becomes
// active and enabled), Start (once, before its first Update), Update (once per frame while
// active and enabled), OnDisable, OnDestroy (at the end of the frame in which Destroy was asked).
// Deactivating an object disables its components and stops their routines. Delayed and
// repeating calls run in scaled time and end only when the component is destroyed.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/ObjectArena.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Collider2D;

// A member-function pointer kept by value, so a call can be scheduled without allocating.
struct MemberCall {
    alignas(void*) unsigned char bytes[16] = {};
    void (*thunk)(void* target, const MemberCall& call) = nullptr;
    const void* typeTag = nullptr;

    template <class T>
    static MemberCall Make(void (T::*fn)()) {
        static_assert(sizeof(fn) <= sizeof(bytes));
        MemberCall c;
        std::memcpy(c.bytes, &fn, sizeof(fn));
        c.thunk = [](void* target, const MemberCall& self) {
            void (T::*f)();
            std::memcpy(&f, self.bytes, sizeof(f));
            (static_cast<T*>(target)->*f)();
        };
        c.typeTag = TypeTag<T>();
        return c;
    }
    bool SameAs(const MemberCall& o) const {
        return typeTag == o.typeTag && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
    template <class T>
    static const void* TypeTag() {
        static const char tag = 0;
        return &tag;
    }
};

using RoutineId = uint32_t;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    // In the object arena while an ArenaScope is open (engine/ObjectArena.h), else on the heap.
    static void* operator new(std::size_t size) {
        return detail::ObjectNew(size, std::align_val_t{__STDCPP_DEFAULT_NEW_ALIGNMENT__});
    }
    static void* operator new(std::size_t size, std::align_val_t al) { return detail::ObjectNew(size, al); }
    static void operator delete(void* p, std::size_t size) noexcept {
        detail::ObjectDelete(p, size, std::align_val_t{__STDCPP_DEFAULT_NEW_ALIGNMENT__});
    }
    static void operator delete(void* p, std::size_t size, std::align_val_t al) noexcept {
        detail::ObjectDelete(p, size, al);
    }

    GameObject& gameObject() const { return *m_gameObject; }
    Transform& transform() const;

    bool enabled() const { return m_enabled; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return m_destroyed; }

    template <class T>
    T* GetComponent() const;

    // Delayed and repeating calls (seconds of scaled time). `fn` is called on this component's
    // most derived type, so virtual functions dispatch as usual.
    template <class T>
    void Invoke(void (T::*fn)(), float delay) {
        Schedule(static_cast<T*>(this), MemberCall::Make(fn), delay, -1.f);
    }
    template <class T>
    void InvokeRepeating(void (T::*fn)(), float delay, float period) {
        Schedule(static_cast<T*>(this), MemberCall::Make(fn), delay, period);
    }
    template <class T>
    void CancelInvoke(void (T::*fn)()) {
        MemberCall c = MemberCall::Make(fn);
        CancelScheduled(&c);
    }
    void CancelInvoke() { CancelScheduled(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*fn)()) const {
        MemberCall c = MemberCall::Make(fn);
        return HasScheduled(&c);
    }

    // Runs `r` at once up to its first wait; it then resumes from the frame loop.
    RoutineId StartCoroutine(Routine r);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Pointer pressed or released over this object's collider (main camera).
    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    // A collider entered or left this object's trigger area.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    // Components that never need Update clear this in their constructor; the frame loop skips them.
    bool m_usesUpdate = true;

private:
    friend class Runtime;
    friend class GameObject;
    void Schedule(void* target, const MemberCall& call, float delay, float period);
    void CancelScheduled(const MemberCall* call);
    bool HasScheduled(const MemberCall* call) const;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_enableCalled = false; // OnEnable ran and no OnDisable since
    bool m_started = false;
    bool m_startQueued = false;
    bool m_destroyed = false;
    uint32_t m_scheduledCount = 0;
    uint32_t m_routineCount = 0;
    static constexpr uint32_t kNoUpdateSlot = ~0u;
    uint32_t m_updateSlot = kNoUpdateSlot; // index in the runtime's list of components with an Update
};

} // namespace engine
