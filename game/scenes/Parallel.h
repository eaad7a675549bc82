// Work spread over a few threads with the caller as one of the workers. Where no thread can be
// started (the browser build runs without threads), the caller does all of it.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace scenes {

// Up to `cap` workers, by the machine's cores.
unsigned WorkerCount(unsigned cap);
// Runs work(i) for every i in [0, count) on up to `workers` threads, the caller's included;
// returns once every call has returned.
void ParallelFor(size_t count, unsigned workers, const std::function<void(size_t)>& work);
// Starts a thread running `body` into `pool`; false when the platform gives no thread.
bool TryStartThread(std::vector<std::thread>& pool, std::function<void()> body);

}  // namespace scenes
