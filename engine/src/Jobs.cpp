/*
 * Runs queued jobs on worker threads and on whichever thread calls RunFor or Wait, so work still
 * completes when no worker could start. Both paths take jobs through RunOne, oldest first, with
 * one mutex guarding the queue, the running count and the closing flag. ParallelFor builds on this
 * by letting threads draw indices from a shared counter.
 */
#include "engine/Jobs.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>

namespace engine {

JobPool::JobPool(Options options) {
    for (unsigned w = 0; w < options.workers; ++w) {
        try {
            m_threads.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break; // no threads here: the owner runs the jobs
        }
    }
}

JobPool::~JobPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
        // Jobs not yet started are dropped; those already running finish before the joins return.
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
}

void JobPool::Submit(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

// Enter with the lock held; it is released during the job, so a job may itself call Submit, and
// held again on return.
bool JobPool::RunOne(std::unique_lock<std::mutex>& lock) {
    if (m_jobs.empty()) return false;
    std::function<void()> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    ++m_running;
    lock.unlock();
    job();
    lock.lock();
    --m_running;
    m_idle.notify_all();
    return true;
}

void JobPool::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_closing || !m_jobs.empty(); });
        if (m_closing) return;
        RunOne(lock);
    }
}

size_t JobPool::RunFor(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    size_t ran = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Tests the time after a job, so even zero seconds runs one if queued.
    do {
        if (!RunOne(lock)) break;
        ++ran;
    } while (std::chrono::steady_clock::now() < until);
    return ran;
}

void JobPool::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (RunOne(lock)) continue;
        if (m_running == 0) return;
        m_idle.wait(lock);
    }
}

unsigned JobPool::Cores(unsigned cap) { return std::clamp(std::thread::hardware_concurrency(), 1u, cap); }

void ParallelFor(size_t count, unsigned workers, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    auto drain = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
    // The caller works too: 8 workers and 3 items give min(7, 2) = 2 helpers.
    const size_t helpers = std::min<size_t>(workers > 0 ? workers - 1 : 0, count > 0 ? count - 1 : 0);
    JobPool pool({.workers = static_cast<unsigned>(helpers)});
    for (unsigned w = 0; w < pool.threads(); ++w) pool.Submit(drain);
    drain();
    pool.Wait();
}

} // namespace engine
