// The threads that step the cells of a timestep: every part of a call is
// done exactly once and before Run returns, also when there are more threads
// than cores and some of them start a call late or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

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

// Every thread takes its part of a call again after any pause between
// calls: one right away, one while the threads still watch for the next
// call, and one long enough that they sleep and must be woken.
TEST(WorkerPoolTest, EveryThreadJoinsTheNextCallAfterAPause) {
    using namespace std::chrono;
    constexpr int kThreads = 3;
    sim::WorkerPool pool(kThreads);
    for (const auto pause : {microseconds(0), microseconds(200), microseconds(20000)}) {
        SCOPED_TRACE("pause " + std::to_string(pause.count()) + " us");
        for (int call = 0; call < 10; ++call) {
            std::this_thread::sleep_for(pause);
            std::atomic<int> arrived{0};
            bool all = false;
            pool.Run([&](int index) {
                arrived.fetch_add(1);
                if (index != 0) return;
                // The caller holds the call open until the others are in.
                const auto until = steady_clock::now() + seconds(20);
                while (arrived.load() < kThreads && steady_clock::now() < until) std::this_thread::yield();
                all = arrived.load() == kThreads;
            });
            ASSERT_TRUE(all) << "call " << call;
        }
    }
}

#if defined(__linux__)
// A run started under taskset, or in a container with a share of the
// cores, takes as many threads as it has cores.
TEST(WorkerPoolTest, ThreadsFollowTheCoresThisProcessMayUse) {
    int seen = 0;
    std::thread probe([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) seen = sim::WorkerPool::MachineThreads();
    });
    probe.join();
    EXPECT_EQ(seen, 1);
}
#endif

}  // namespace
