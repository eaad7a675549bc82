// Where scene objects and components live. Made while an ArenaScope is open, they go one after
// the other into a region of their own instead of wherever the heap has a hole: the copies of a
// pool, made in the order the frame loop will update them, then lie side by side in that order,
// each copy's objects and components in one stretch, and past its first megabytes the region
// asks for huge pages, so a frame over thousands of copies streams through memory with few
// address-translation misses. Everything else comes from the ordinary heap.
#pragma once

#include <cstddef>
#include <new>

namespace engine {

class ArenaScope {
public:
    ArenaScope();
    ~ArenaScope();
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;
};

namespace detail {
// The allocation and release behind GameObject's and Component's own operator new and delete.
void* ObjectNew(std::size_t size, std::align_val_t alignment);
void ObjectDelete(void* p, std::size_t size, std::align_val_t alignment) noexcept;
// Whether `p` lies in the region (for tests).
bool InObjectArena(const void* p) noexcept;
} // namespace detail

} // namespace engine
