// Work handed to a few threads. Where no thread can be started (the browser build has none) or
// none is asked for, the jobs wait for their owner to run them on its own thread: in Wait, or a
// slice at a time in RunFor between frames.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class JobPool {
public:
    struct Options {
        unsigned workers = 0; // threads to start; 0 runs every job on the owner's thread
    };

    explicit JobPool(Options options);
    // Jobs not started yet are dropped; the running ones finish first.
    ~JobPool();
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    // Jobs start in the order they were submitted.
    void Submit(std::function<void()> job);
    // Runs waiting jobs on this thread until `seconds` have passed (at least one, if any waits);
    // the number it ran.
    size_t RunFor(double seconds);
    // Returns once every job submitted so far has finished; this thread runs waiting ones meanwhile.
    void Wait();
    // Threads actually started (fewer than asked where the platform refuses them).
    unsigned threads() const { return static_cast<unsigned>(m_threads.size()); }

    // The machine's cores, at least 1 and at most `cap`.
    static unsigned Cores(unsigned cap);

private:
    bool RunOne(std::unique_lock<std::mutex>& lock);
    void Work();

    std::mutex m_mutex;
    std::condition_variable m_wake; // a job is waiting, or the pool is closing
    std::condition_variable m_idle; // a job finished
    std::deque<std::function<void()>> m_jobs;
    size_t m_running = 0;
    bool m_closing = false;
    std::vector<std::thread> m_threads;
};

// Runs work(i) for every i in [0, count) on up to `workers` threads, the caller's included;
// returns once every call has returned.
void ParallelFor(size_t count, unsigned workers, const std::function<void(size_t)>& work);

} // namespace engine
