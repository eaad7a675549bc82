#include "engine/ObjectArena.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && UINTPTR_MAX > 0xffffffffu
#include <sys/mman.h>
#define BULWARK_OBJECT_ARENA 1
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define BULWARK_ARENA_ASAN 1
#endif

namespace engine {
namespace {

bool HeapAligned(std::align_val_t alignment) {
    return static_cast<std::size_t>(alignment) > __STDCPP_DEFAULT_NEW_ALIGNMENT__;
}

void* HeapNew(std::size_t size, std::align_val_t alignment) {
    return HeapAligned(alignment) ? ::operator new(size, alignment) : ::operator new(size);
}

void HeapDelete(void* p, std::align_val_t alignment) noexcept {
    if (HeapAligned(alignment))
        ::operator delete(p, alignment);
    else
        ::operator delete(p);
}

thread_local int t_scopeDepth = 0;

#ifdef BULWARK_OBJECT_ARENA

// Address room only: pages are backed when first touched, so what is never used costs nothing.
constexpr std::size_t kReserve = std::size_t{1} << 30;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// A level's few hundred pooled enemies stay below this and keep small pages (a huge page would
// add up to 2 MB to a small battle's resident memory); the translation misses that huge pages
// spare start at about this size.
constexpr std::size_t kSmallPart = std::size_t{4} << 20;
constexpr std::size_t kGranule = 16;
constexpr std::size_t kLineAlign = 64;
constexpr std::size_t kClasses = 4096 / kGranule + 1;

struct FreeBlock {
    FreeBlock* next;
};

struct Arena {
    std::mutex lock;
    std::atomic<std::uintptr_t> base{0};
    std::atomic<std::uintptr_t> end{0};
    bool failed = false;
    std::uintptr_t next = 0;
    std::size_t live = 0;
    // Released blocks by size class, apart for those aligned to a cache line.
    std::array<std::array<FreeBlock*, kClasses>, 2> free{};
#ifdef BULWARK_ARENA_ASAN
    std::uintptr_t scannedUpTo = 0; // what the leak checker is told to read for pointers
#endif

    bool Reserve() {
        if (base.load(std::memory_order_relaxed) || failed) return !failed;
        void* room = mmap(nullptr, kReserve + kHugePage, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (room == MAP_FAILED) {
            failed = true;
            return false;
        }
        const auto at = reinterpret_cast<std::uintptr_t>(room);
        const std::uintptr_t aligned = (at + kHugePage - 1) & ~(kHugePage - 1);
        // Advice only: where the kernel has no huge page to give, small pages serve the same.
        madvise(reinterpret_cast<void*>(aligned + kSmallPart), kReserve - kSmallPart, MADV_HUGEPAGE);
        next = aligned;
#ifdef BULWARK_ARENA_ASAN
        scannedUpTo = aligned;
#endif
        end.store(aligned + kReserve, std::memory_order_release);
        base.store(aligned, std::memory_order_release);
        return true;
    }

    void* Take(std::size_t size, bool lineAligned) {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls >= kClasses) return nullptr;
        const std::size_t bytes = cls * kGranule;
        std::lock_guard<std::mutex> hold(lock);
        if (!Reserve()) return nullptr;
        FreeBlock*& head = free[lineAligned ? 1 : 0][cls];
        void* p = nullptr;
        if (head) {
            p = head;
#ifdef BULWARK_ARENA_ASAN
            ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
            head = head->next;
        } else {
            const std::uintptr_t align = lineAligned ? kLineAlign : kGranule;
            const std::uintptr_t at = (next + align - 1) & ~(align - 1);
            if (at + bytes > end.load(std::memory_order_relaxed)) return nullptr;
            next = at + bytes;
            p = reinterpret_cast<void*>(at);
#ifdef BULWARK_ARENA_ASAN
            ASAN_UNPOISON_MEMORY_REGION(p, bytes);
            if (next > scannedUpTo) {
                // Objects here hold the only pointers to some heap blocks (their lists, names).
                const std::uintptr_t upTo = (next + kHugePage - 1) & ~(kHugePage - 1);
                __lsan_register_root_region(reinterpret_cast<void*>(scannedUpTo), upTo - scannedUpTo);
                scannedUpTo = upTo;
            }
#endif
        }
        ++live;
        return p;
    }

    void Give(void* p, std::size_t size, bool lineAligned) {
        const std::size_t cls = (size + kGranule - 1) / kGranule;
        std::lock_guard<std::mutex> hold(lock);
        auto* block = static_cast<FreeBlock*>(p);
        FreeBlock*& head = free[lineAligned ? 1 : 0][cls];
        block->next = head;
        head = block;
#ifdef BULWARK_ARENA_ASAN
        ASAN_POISON_MEMORY_REGION(p, cls * kGranule);
#endif
        // Empty again (a level's objects all gone): the next ones start from the front, in order.
        if (--live == 0) {
            next = base.load(std::memory_order_relaxed);
            free = {};
        }
    }

    bool Holds(const void* p) const {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        const std::uintptr_t from = base.load(std::memory_order_acquire);
        return from != 0 && at >= from && at < end.load(std::memory_order_relaxed);
    }
};

// Never destroyed: objects may be released by other static destructors at exit.
Arena& TheArena() {
    static Arena* arena = new Arena;
    return *arena;
}

#endif

} // namespace

ArenaScope::ArenaScope() { ++t_scopeDepth; }
ArenaScope::~ArenaScope() { --t_scopeDepth; }

namespace detail {

void* ObjectNew(std::size_t size, std::align_val_t alignment) {
#ifdef BULWARK_OBJECT_ARENA
    const auto align = static_cast<std::size_t>(alignment);
    if (t_scopeDepth > 0 && align <= kLineAlign)
        if (void* p = TheArena().Take(size, align > kGranule)) return p;
#endif
    return HeapNew(size, alignment);
}

void ObjectDelete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
    if (!p) return;
#ifdef BULWARK_OBJECT_ARENA
    Arena& arena = TheArena();
    if (arena.Holds(p)) {
        arena.Give(p, size, static_cast<std::size_t>(alignment) > kGranule);
        return;
    }
#endif
    HeapDelete(p, alignment);
}

bool InObjectArena(const void* p) noexcept {
#ifdef BULWARK_OBJECT_ARENA
    return TheArena().Holds(p);
#else
    (void)p;
    return false;
#endif
}

} // namespace detail
} // namespace engine
