// Task throughput of the background worker pool on 8 workers against two plain pools of 8 threads fed
// from the same producer: one mutex-and-condition-variable queue, and moodycamel's lock-free
// BlockingConcurrentQueue. Each round submits the same small tasks and waits until all have run.
// "ratio_vs_best" is our throughput over the better baseline's.
#include "engine/runtime/load_hooks.h"
#include "engine/scene/world.h"
#include "toolkit/data/data_types.h"
#include "toolkit/data/threading/background_worker_task.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <concurrentqueue/blockingconcurrentqueue.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Kestrov::Utilities::Threading::BackgroundWorkerTask;
using Kestrov::Utilities::Threading::BGTaskArguments;
using Clock = std::chrono::steady_clock;

// One benchmark sends the same batch of tasks through three pools in turn and times each from the
// first submission to the last completion. Tasks report through the shared counter `done`, on
// which WaitAll spins. The counter may be reset between pools only because WaitAll has by then
// seen each task of the previous one. The two plain pools start their threads once, before the
// timing, and join them in their destructors.
constexpr int kWorkers = 8;
constexpr int kTasks = 20000;

// A small task: a few hundred nanoseconds of arithmetic.
std::uint64_t Work(std::uint64_t seed) {
    // Each step needs the result of the one before, so the loop cannot be split up. Unsigned
    // overflow wraps, which is well defined.
    std::uint64_t x = seed;
    for (int i = 0; i < 64; ++i)
        x = x * 6364136223846793005ull + 1442695040888963407ull;
    return x;
}

// The acquire load pairs with the release increments in the tasks: once the target is reached,
// whatever the tasks wrote before counting is visible here.
void WaitAll(const std::atomic<int>& done, int target) {
    while (done.load(std::memory_order_acquire) < target)
        std::this_thread::yield();
}

class MutexPool {
public:
    MutexPool() {
        // Threads start in the constructor body, when all members are initialised. Starting them
        // in the initialiser of `_threads` would let Run read `_stop`, declared later, too early.
        for (int i = 0; i < kWorkers; ++i)
            _threads.emplace_back([this] { Run(); });
    }
    ~MutexPool() {
        {
            // Set under the mutex, so a worker that has just tested the condition and is about to
            // sleep cannot miss the wake-up.
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        for (auto& t : _threads)
            t.join();
    }
    void Push(std::function<void()> task) {
        {
            std::lock_guard lock(_mutex);
            _tasks.push_back(std::move(task));
        }
        // Called after the lock is released, so the woken worker does not at once block on it.
        _wake.notify_one();
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_tasks.empty(); });
            // The wait ended with an empty queue, so `_stop` must be set. Tasks still queued at
            // shutdown are run before the workers leave.
            if (_tasks.empty())
                return;
            auto task = std::move(_tasks.front());
            _tasks.pop_front();
            // The task runs unlocked so that other workers can take theirs meanwhile. The lock is
            // taken again afterwards because the wait needs it held.
            lock.unlock();
            task();
            lock.lock();
        }
    }
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    std::vector<std::thread> _threads;
    bool _stop = false;
};

class LockFreePool {
public:
    LockFreePool() {
        for (int i = 0; i < kWorkers; ++i)
            _threads.emplace_back([this] { Run(); });
    }
    ~LockFreePool() {
        // An empty function tells a worker to stop. Each worker takes exactly one and returns, so
        // there must be as many as there are threads.
        for (int i = 0; i < kWorkers; ++i)
            _queue.enqueue({});
        for (auto& t : _threads)
            t.join();
    }
    void Push(std::function<void()> task) { _queue.enqueue(std::move(task)); }

private:
    void Run() {
        std::function<void()> task;
        for (;;) {
            _queue.wait_dequeue(task);
            // Pushing an empty function as a task would therefore end a worker early.
            if (!task)
                return;
            task();
        }
    }
    moodycamel::BlockingConcurrentQueue<std::function<void()>> _queue;
    std::vector<std::thread> _threads;
};

void BM_WorkerPoolThroughput(benchmark::State& state) {
    // Created before the load hooks run and stepped in each round below.
    engine::World world;
    Kestrov::RegisterDataLoadHooks();
    engine::LoadHooks::Run(engine::LoadStage::AfterFirstScene);
    BackgroundWorkerTask::SetTaskPoolCount(kWorkers);
    BackgroundWorkerTask::SetWorkerIdleThreshold(3.0f);
    MutexPool mutexPool;
    LockFreePool lockFreePool;
    std::atomic<std::uint64_t> sink{0};
    double ours = 0, mutexTime = 0, lockFreeTime = 0;
    for (auto _ : state) {
        std::atomic<int> done{0};
        auto t0 = Clock::now();
        for (int i = 0; i < kTasks; ++i) {
            // `i` is captured by value because it changes while tasks wait; `done` and `sink` are
            // captured by reference. `done` belongs to this iteration, so the iteration must not
            // end before WaitAll returns.
            BackgroundWorkerTask::StartTask([&, i](BGTaskArguments&) {
                // Relaxed order is enough, since only the final sum matters and the release on
                // `done` publishes it.
                sink.fetch_add(Work(static_cast<std::uint64_t>(i)), std::memory_order_relaxed);
                done.fetch_add(1, std::memory_order_release);
            });
        }
        world.Step(0.0); // the host's frame starts idle workers
        // Must follow the step above: this thread is held here and could not step the world again.
        WaitAll(done, kTasks);
        auto t1 = Clock::now();
        done = 0;
        for (int i = 0; i < kTasks; ++i) {
            mutexPool.Push([&, i] {
                sink.fetch_add(Work(static_cast<std::uint64_t>(i)), std::memory_order_relaxed);
                done.fetch_add(1, std::memory_order_release);
            });
        }
        WaitAll(done, kTasks);
        auto t2 = Clock::now();
        done = 0;
        for (int i = 0; i < kTasks; ++i) {
            lockFreePool.Push([&, i] {
                sink.fetch_add(Work(static_cast<std::uint64_t>(i)), std::memory_order_relaxed);
                done.fetch_add(1, std::memory_order_release);
            });
        }
        WaitAll(done, kTasks);
        auto t3 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        mutexTime += std::chrono::duration<double>(t2 - t1).count();
        lockFreeTime += std::chrono::duration<double>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t3 - t0).count());
    }
    benchmark::DoNotOptimize(sink.load());
    const double n = static_cast<double>(kTasks) * static_cast<double>(state.iterations());
    state.counters["ours_tasks_per_s"] = n / ours;
    state.counters["mutex_tasks_per_s"] = n / mutexTime;
    state.counters["lockfree_tasks_per_s"] = n / lockFreeTime;
    // The higher baseline rate is the divisor: 2 million tasks per second against 1 and 4 million
    // gives 0.5.
    state.counters["ratio_vs_best"] = (n / ours) / std::max(n / mutexTime, n / lockFreeTime);
    // Runs while `world` and both plain pools still exist, since locals are destroyed after it.
    BackgroundWorkerTask::ResetForTesting();
}
BENCHMARK(BM_WorkerPoolThroughput)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
