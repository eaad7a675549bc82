// The job pool runs each job once, in order where it runs them itself, on threads or (with none)
// on its owner's thread; what is never started is dropped with the pool.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/Jobs.h"

namespace {

TEST(JobPool, EveryJobRunsOnceByTheTimeWaitReturns) {
    for (unsigned workers : {0u, 1u, 3u}) {
        engine::JobPool pool({.workers = workers});
        std::vector<std::atomic<int>> runs(200);
        for (auto& r : runs) pool.Submit([&r] { ++r; });
        pool.Wait();
        for (size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "job " << i << ", " << workers << " workers";
        pool.Submit([&runs] { ++runs[0]; }); // a pool takes work again after a wait
        pool.Wait();
        EXPECT_EQ(runs[0].load(), 2) << workers << " workers";
    }
}

TEST(JobPool, WithoutThreadsTheOwnerRunsTheJobsInOrderASliceAtATime) {
    engine::JobPool pool({.workers = 0});
    EXPECT_EQ(pool.threads(), 0u);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) pool.Submit([&order, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty()) << "nothing runs before the owner asks";
    EXPECT_EQ(pool.RunFor(0.0), 1u) << "a spent slice still runs one job";
    EXPECT_EQ(pool.RunFor(10.0), 4u);
    EXPECT_EQ(pool.RunFor(10.0), 0u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(JobPool, JobsNotStartedAreDroppedWithThePool) {
    int ran = 0;
    {
        engine::JobPool pool({.workers = 0});
        for (int i = 0; i < 3; ++i) pool.Submit([&ran] { ++ran; });
    }
    EXPECT_EQ(ran, 0);
}

TEST(ParallelFor, EveryIndexOnce) {
    for (size_t count : {size_t{0}, size_t{1}, size_t{500}})
        for (unsigned workers : {0u, 1u, 4u}) {
            std::vector<std::atomic<int>> seen(count);
            engine::ParallelFor(count, workers, [&seen](size_t i) { ++seen[i]; });
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(seen[i].load(), 1) << i << " of " << count << ", " << workers << " workers";
        }
}

} // namespace
