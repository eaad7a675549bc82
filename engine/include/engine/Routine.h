// Timed routines as C++20 coroutines. A routine belongs to a component (Component::StartCoroutine),
// runs synchronously up to its first wait, and is stopped when its object is deactivated or
// destroyed. Every wait resumes on a later frame, never the frame it was entered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, Until, NextFrame };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double resumeAt = 0.0;          // in scaled or unscaled seconds, by kind
        int32_t suspendFrame = 0;       // frame on which the wait began
        bool (*until)(void*) = nullptr; // predicate of WaitUntil, evaluated each frame
        void* untilCtx = nullptr;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from size-class free lists so routines started during play do not hit the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() { return std::exchange(m_handle, {}); }
    bool valid() const { return static_cast<bool>(m_handle); }

private:
    Handle m_handle{};
};

namespace detail {
void BeginWait(Routine::Handle h, WaitKind kind, double seconds);
}

// Waits `seconds` of scaled game time: stands still at time scale 0, runs twice as fast at 2.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::ScaledSeconds, seconds); }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitKind::NextFrame, 0.0); }
    void await_resume() const noexcept {}
};

// Resumes on the first later frame on which `pred()` is true. The predicate lives in the
// routine's frame while it waits, so it may capture locals by reference.
template <class Pred>
struct WaitUntil {
    Pred pred;
    explicit WaitUntil(Pred p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        auto& pr = h.promise();
        pr.until = [](void* self) { return static_cast<bool>(static_cast<WaitUntil*>(self)->pred()); };
        pr.untilCtx = this;
        detail::BeginWait(h, WaitKind::Until, 0.0);
    }
    void await_resume() const noexcept {}
};

} // namespace engine
