/*
 * Moves work from other threads onto the one that pumps. Post and an off-main Send append to a
 * queue under a mutex; Pump swaps the queue out and runs the items unlocked, so an action may post
 * or pump again. An off-main Send also shares a wait record with its queue item and sleeps on it
 * until Pump or the destructor fills it in. A global atomic pointer publishes the main context.
 */
#include "engine/runtime/synchronization_context.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/main_thread.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The outcome of one blocked Send, owned jointly by the sender and its queue item. `finished`
// covers both a spurious wakeup and a finish that comes before the sender starts waiting.
struct SynchronizationContext::SendWait {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool disposed = false;
    std::exception_ptr error;

    void Finish(std::exception_ptr e, bool wasDisposed) {
        {
            std::lock_guard lock(mutex);
            finished = true;
            disposed = wasDisposed;
            error = std::move(e);
        }
        // The item's shared pointer keeps this object alive through the notify, even if the sender
        // has already woken and returned.
        done.notify_all();
    }
};

namespace {
std::atomic<SynchronizationContext*> g_main{nullptr};
} // namespace

SynchronizationContext::SynchronizationContext() = default;

SynchronizationContext::~SynchronizationContext() {
    std::vector<Item> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_queue);
    }
    for (Item& item : dropped) {
        if (item.wait)
            item.wait->Finish(nullptr, true);
    }
    SynchronizationContext* self = this;
    // Clears the global pointer only while it still names this context, so ending an old one
    // leaves its successor in place.
    g_main.compare_exchange_strong(self, nullptr);
}

void SynchronizationContext::Post(std::function<void()> action) {
    if (!action)
        throw ArgumentNullError("action");
    std::lock_guard lock(_mutex);
    _queue.push_back({std::move(action), nullptr});
}

void SynchronizationContext::Send(std::function<void()> action) {
    if (!action)
        throw ArgumentNullError("action");
    // Queueing here would deadlock, as this thread would wait for a pump that it has to run
    // itself. Inline, the action overtakes whatever is already queued and its exception goes
    // straight to the caller.
    if (MainThread::IsMainThread()) {
        action();
        return;
    }
    auto wait = std::make_shared<SendWait>();
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({std::move(action), wait});
    }
    std::unique_lock lock(wait->mutex);
    wait->done.wait(lock, [&] { return wait->finished; });
    if (wait->disposed)
        throw ObjectDisposedError("The main thread's synchronisation context has ended.");
    if (wait->error)
        std::rethrow_exception(wait->error);
}

void SynchronizationContext::Pump() {
    // The batch keeps its capacity from frame to frame, so an idle pump allocates nothing. A pump from inside an
    // action (the batch is in use) takes a batch of its own.
    std::vector<Item> nested;
    std::vector<Item>& batch = _pumping ? nested : _batch;
    const bool outer = !_pumping;
    _pumping = true;
    {
        std::lock_guard lock(_mutex);
        if (_queue.empty()) {
            if (outer)
                _pumping = false;
            return;
        }
        batch.swap(_queue);
    }
    // Cleans up even when the loop is left by an exception, for instance from logging. A flag left
    // set would make later pumps look nested and allocate a batch each.
    struct Finish {
        std::vector<Item>& batch;
        SynchronizationContext& context;
        bool outer;
        ~Finish() {
            batch.clear();
            if (outer)
                context._pumping = false;
        }
    } finish{batch, *this, outer};
    for (Item& slot : batch) {
        // Moved out so that the action and its captures die at the end of this iteration, not with
        // the whole batch.
        Item item = std::move(slot);
        std::exception_ptr error;
        try {
            item.action();
        } catch (...) {
            error = std::current_exception();
        }
        if (item.wait) {
            item.wait->Finish(error, false);
        } else if (error) {
            Log::Error("[SynchronizationContext] Exception in a posted action: " + ExceptionText(error));
        }
    }
}

int SynchronizationContext::PendingCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_queue.size());
}

SynchronizationContext* SynchronizationContext::Current() noexcept {
    return MainThread::IsMainThread() ? g_main.load(std::memory_order_acquire) : nullptr;
}

SynchronizationContext* SynchronizationContext::Main() noexcept {
    return g_main.load(std::memory_order_acquire);
}

void SynchronizationContext::SetMain(SynchronizationContext* context) noexcept {
    g_main.store(context, std::memory_order_release);
}

} // namespace engine
