#include "sim/worker_pool.h"

#include <chrono>

#if defined(__linux__)
#include <sched.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sim {

namespace {

// The caller waits for the threads of its call this long before it sleeps.
constexpr auto kWatch = std::chrono::microseconds(20);
// A thread watches for the next call this long: the calling thread's work
// between two timesteps, its statistics and rows, takes far less, but may
// be held up by the machine. Past kWatch the thread offers its core to
// whatever else waits for it between looks, so that on a busy machine it
// does not hold up the calling thread or other programs.
constexpr auto kWatchNext = std::chrono::milliseconds(1);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

template <class Ready>
bool SpinFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (;;) {
        for (int k = 0; k < 64; ++k) {
            if (ready()) return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
    }
}

template <class Ready>
bool WatchFor(Ready ready) {
    if (SpinFor(ready)) return true;
    const auto until = std::chrono::steady_clock::now() + kWatchNext;
    for (;;) {
        std::this_thread::yield();
        for (int k = 0; k < 64; ++k) {
            if (ready()) return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= until) return ready();
    }
}

}  // namespace

WorkerPool::WorkerPool(int jobs) {
    for (int k = 1; k < jobs; ++k) threads_.emplace_back([this, k] { Work(k); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_.store(true);
    }
    start_.notify_all();
    for (auto& t : threads_) t.join();
}

int WorkerPool::MachineThreads() {
#if defined(__linux__)
    // The cores this process may run on (taskset, a container's share),
    // not every core of the machine: more threads than that only wait.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n ? int(n) : 1;
}

void WorkerPool::RunCall(CallFn fn, void* job) {
    if (threads_.empty()) {
        fn(job, 0);
        return;
    }
    uint64_t call;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fn_ = fn;
        job_ = job;
        call = generation_.fetch_add(1, std::memory_order_release) + 1;
    }
    start_.notify_all();
    fn(job, 0);
    // The call is over for a thread that has not begun it yet: one the
    // machine left waiting must not hold up the next timestep. Those that
    // have begun are waited for.
    closed_.store(call, std::memory_order_seq_cst);
    const auto idle = [this] { return active_.load(std::memory_order_seq_cst) == 0; };
    if (!SpinFor(idle)) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, idle);
    }
}

void WorkerPool::Work(int index) {
    uint64_t seen = 0;
    for (;;) {
        const auto next = [&] {
            return stop_.load(std::memory_order_acquire) || generation_.load(std::memory_order_acquire) != seen;
        };
        if (!WatchFor(next)) {
            std::unique_lock<std::mutex> lock(mutex_);
            start_.wait(lock, next);
        }
        if (stop_.load(std::memory_order_acquire)) return;
        seen = generation_.load(std::memory_order_acquire);
        // Counted in before looking whether the call is still open, so that
        // the caller either sees this thread inside or this thread sees the
        // call closed.
        active_.fetch_add(1, std::memory_order_seq_cst);
        if (closed_.load(std::memory_order_seq_cst) < seen) fn_(job_, index);
        // The lock orders this wake-up after the caller's check of the count.
        if (active_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }
}

}  // namespace sim
