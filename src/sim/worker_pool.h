#pragma once
// A fixed set of threads that run the numbered jobs of one call together;
// the calling thread takes job 0. Kept for a whole run, so a timestep pays
// for a hand-over, not for starting threads. A timestep's jobs last tens of
// microseconds and a thread woken from sleep takes about as long to start,
// so the threads watch for the next call, giving their core to anyone
// waiting for it, for a millisecond before they sleep.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace sim {

class WorkerPool {
public:
    // jobs - 1 threads; with jobs <= 1 Run calls job 0 on the caller.
    explicit WorkerPool(int jobs);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int jobs() const { return int(threads_.size()) + 1; }
    // Runs job(0) on the caller and job(k) on each thread k that starts
    // before job(0) is done; returns when all that started are done. A job
    // must not throw, and must finish the work of the call whichever of
    // them run (threads take their parts from a shared list).
    template <class Job>
    void Run(Job&& job) {
        RunCall(&Call<std::remove_reference_t<Job>>, const_cast<void*>(static_cast<const void*>(&job)));
    }

    // The cores this process may run on (at least 1).
    static int MachineThreads();

private:
    using CallFn = void (*)(void*, int);
    template <class Job>
    static void Call(void* job, int index) {
        (*static_cast<Job*>(job))(index);
    }
    void RunCall(CallFn fn, void* job);
    void Work(int index);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable start_, done_;
    // The call's job, set before generation_ moves on.
    CallFn fn_ = nullptr;
    void* job_ = nullptr;
    std::atomic<uint64_t> generation_{0};
    std::atomic<uint64_t> closed_{0};    // the last call no thread may begin
    std::atomic<int> active_{0};         // threads inside a call
    std::atomic<bool> stop_{false};
};

}  // namespace sim
