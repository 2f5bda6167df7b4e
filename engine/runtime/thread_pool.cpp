/*
 * Runs queued callables on background threads that are started on demand and then kept. One mutex
 * guards the queue, the thread list and the idle count, while the items themselves run unlocked.
 * The single pool is built on first use and joins its threads when it is destroyed.
 */
#include "engine/runtime/thread_pool.h"

#include "engine/base/error.h"
#include "engine/base/log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

class Pool {
public:
    ~Pool() {
        {
            std::lock_guard lock(_mutex);
            // Set under the lock, so a worker between testing its condition and going to sleep
            // cannot miss the wake.
            _stopping = true;
        }
        _wake.notify_all();
        for (std::thread& thread : _threads)
            thread.join();
    }

    void Queue(std::function<void()> item) {
        {
            std::lock_guard lock(_mutex);
            _items.push_back(std::move(item));
            // With two idle threads, two waiting items start nothing, but a third makes 2 < 3 and
            // adds a thread. Items therefore need not wait for a busy worker.
            if (_idle < static_cast<int>(_items.size()))
                _threads.emplace_back([this] { Run(); });
        }
        _wake.notify_one();
    }

    int Count() {
        std::lock_guard lock(_mutex);
        // Threads are not removed when idle, so this counts all those started so far.
        return static_cast<int>(_threads.size());
    }

private:
    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            ++_idle;
            _wake.wait(lock, [this] { return _stopping || !_items.empty(); });
            --_idle;
            // An empty queue here means the pool is stopping; items still queued at that point are
            // run first.
            if (_items.empty())
                return;
            std::function<void()> item = std::move(_items.front());
            _items.pop_front();
            lock.unlock();
            // An exception leaving a thread's function would terminate the process.
            try {
                item();
            } catch (...) {
                Log::Error("[ThreadPool] Unhandled exception in a work item: " +
                           ExceptionText(std::current_exception()));
            }
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _items;
    std::vector<std::thread> _threads;
    int _idle = 0;
    bool _stopping = false;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

} // namespace

void ThreadPool::QueueUserWorkItem(std::function<void()> callBack) {
    if (!callBack)
        throw ArgumentNullError("callBack");
    ThePool().Queue(std::move(callBack));
}

int ThreadPool::ThreadCount() {
    return ThePool().Count();
}

} // namespace engine
