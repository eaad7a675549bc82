/*
 * Manages the memory and ownership of coroutine frames: freed frames are kept in lists by size
 * class for reuse, and a Routine destroys the frame it holds.
 */
#include "engine/Routine.h"

#include <new>

namespace engine {
namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap directly.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_free[kClasses] = {};

// Rounds up to whole granules: 100 bytes is class 2, a block of 128.
std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = ClassOf(size);
    if (cls >= kClasses) return ::operator new(size);
    if (FreeBlock* b = g_free[cls]) {
        g_free[cls] = b->next;
        return b;
    }
    // The full class size is allocated, so the block later fits any frame of its class.
    return ::operator new(cls* kGranule);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    std::size_t cls = ClassOf(size);
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_free[cls];
    g_free[cls] = b;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        // Leaves the source empty, so the frame is destroyed once.
        m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

} // namespace engine
