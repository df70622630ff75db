// The threads that step the cells of a timestep: every part of a call is
// done exactly once and before Run returns, also when there are more threads
// than cores and some of them start a call late or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "sim/worker_pool.h"

namespace {

TEST(WorkerPoolTest, EveryPartOnceBeforeTheCallReturns) {
    const int cores = sim::WorkerPool::MachineThreads();
    for (const int threads : {1, 2, cores, 2 * cores + 3}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        sim::WorkerPool pool(threads);
        ASSERT_EQ(pool.jobs(), threads);
        constexpr int kParts = 37;
        std::vector<int> done(kParts, 0);
        bool badIndex = false;
        for (int call = 1; call <= 4000; ++call) {
            std::atomic<int> next{0};
            pool.Run([&](int index) {
                if (index < 0 || index >= threads) badIndex = true;
                for (int k; (k = next.fetch_add(1)) < kParts;) ++done[size_t(k)];
            });
            // Read on this thread right after the call: a part still running
            // or run twice shows here.
            for (int k = 0; k < kParts; ++k) ASSERT_EQ(done[size_t(k)], call) << "part " << k;
        }
        EXPECT_FALSE(badIndex);
    }
}

}  // namespace
