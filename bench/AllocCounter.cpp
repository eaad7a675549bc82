#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
// BULWARK_BENCH_TRACE_ALLOCS=N prints the call stacks of the first N counted allocations.
long g_traceLeft = 0;
thread_local bool t_tracing = false;

void Trace() {
    if (g_traceLeft <= 0 || t_tracing) return;
    t_tracing = true;
    --g_traceLeft;
    void* frames[24];
    const int n = backtrace(frames, 24);
    backtrace_symbols_fd(frames, n, 2);
    if (write(2, "----\n", 5) != 5) g_traceLeft = 0;
    t_tracing = false;
}
} // namespace

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        Trace();
    }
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
    g_allocations = 0;
    g_counting = true;
}

long StopCountingAllocations() {
    g_counting = false;
    return g_allocations.load();
}

} // namespace bench
