/*
 * Counts heap allocations by replacing C allocation functions and the global operator new and
 * delete with wrappers that forward to glibc. While g_counting is set, the wrappers bump relaxed
 * atomic counters. operator new gets its memory through the malloc wrapper, so one C++ allocation
 * adds to both counters. StartCountingAllocations reads the trace budgets, clears the counters and
 * raises the flag; StopCountingAllocations lowers it, after which both totals can be read.
 */
#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
std::atomic<long> g_mallocs{0};
// BULWARK_BENCH_TRACE_ALLOCS=N prints the call stacks of the first N counted C++ allocations,
// BULWARK_BENCH_TRACE_MALLOCS=N those of the first N malloc calls.
long g_traceLeft = 0;
std::atomic<long> g_mallocTraceLeft{0};
// Set while this thread prints a stack, so an allocation made by the printing itself does not
// start another trace.
thread_local bool t_tracing = false;

void Trace(long& left) {
    if (left <= 0 || t_tracing) return;
    t_tracing = true;
    --left;
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    if (write(2, "----\n", 5) != 5) left = 0;
    t_tracing = false;
}
} // namespace

// The C library's allocator, reached past these counting wrappers (glibc exports it so).
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);

void* malloc(size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_mallocs.fetch_add(1, std::memory_order_relaxed);
        if (g_mallocTraceLeft.load(std::memory_order_relaxed) > 0) {
            // Takes the whole budget, so a malloc made during the trace, here or on another
            // thread, finds 0 and prints nothing. A budget of 3 reads 0 meanwhile and is put back
            // as 2.
            long left = g_mallocTraceLeft.exchange(0);
            Trace(left);
            g_mallocTraceLeft = left;
        }
    }
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, size_t alignment, size_t n) {
    void* p = memalign(alignment, n);
    // Failure is reported through the return value, and *out keeps what it held.
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
}

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        Trace(g_traceLeft);
    }
    // malloc(0) may return null, which would be taken for failure here, so a request for zero
    // bytes asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bench {

void StartCountingAllocations() {
    if (const char* n = std::getenv("BULWARK_BENCH_TRACE_ALLOCS")) g_traceLeft = std::atol(n);
    if (const char* n = std::getenv("BULWARK_BENCH_TRACE_MALLOCS")) {
        void* frame[1];
        backtrace(frame, 1); // loads what backtrace needs before any counted call
        g_mallocTraceLeft = std::atol(n);
    }
    // Both counters are cleared before the flag goes up, so no counted call is wiped.
    g_allocations = 0;
    g_mallocs = 0;
    g_counting = true;
}

long StopCountingAllocations() {
    g_counting = false;
    return g_allocations.load();
}

long CountedMallocs() { return g_mallocs.load(); }

} // namespace bench
