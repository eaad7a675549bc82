/*
 * Spreads indexed calls over short-lived threads that draw indices from one shared atomic counter,
 * with the caller draining it too.
 */
#include "game/scenes/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace scenes {

// hardware_concurrency may return 0; the clamp makes that 1.
unsigned WorkerCount(unsigned cap) { return std::clamp(std::thread::hardware_concurrency(), 1u, cap); }

bool TryStartThread(std::vector<std::thread>& pool, std::function<void()> body) {
    try {
        pool.emplace_back(std::move(body));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void ParallelFor(size_t count, unsigned workers, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    std::vector<std::thread> pool;
    for (unsigned w = 1; w < workers && w < count; ++w)
        if (!TryStartThread(pool, drain)) break;
    drain();
    // The threads use this frame's locals by reference, so they must end first.
    for (auto& t : pool) t.join();
}

}  // namespace scenes
