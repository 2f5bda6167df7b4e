#pragma once
// The main thread's synchronisation context: the engine's dispatcher of work for the main thread.
// `Post` queues an action from any thread; `Send` runs it and waits (inline when called on the main
// thread). The world pumps the queue once a frame, in the routine phase after the routines, so work
// posted from another thread runs in the main thread's next frame.
//
// Choices:
// - A pump runs the actions queued when it starts; actions they post wait for the next pump.
// - An exception thrown by a posted action is logged as an error and the pump goes on; an exception
//   thrown by a sent action reaches the sending thread.
// - When the context ends (the world is torn down), queued actions are dropped unrun and threads
//   blocked in Send are released with ObjectDisposedError.
// - `Current()` is the main context on the main thread and none elsewhere, as the managed runtime's
//   SynchronizationContext.Current is for threads that have none.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class SynchronizationContext {
public:
    SynchronizationContext();
    ~SynchronizationContext();
    SynchronizationContext(const SynchronizationContext&) = delete;
    SynchronizationContext& operator=(const SynchronizationContext&) = delete;

    // ArgumentNullError("action") for an empty action.
    void Post(std::function<void()> action);
    void Send(std::function<void()> action);
    // Runs the actions queued so far; main thread only.
    void Pump();
    int PendingCount() const;

    // The main context on the main thread, else none.
    static SynchronizationContext* Current() noexcept;
    // The main thread's context, from any thread; none without a world.
    static SynchronizationContext* Main() noexcept;
    static void SetMain(SynchronizationContext* context) noexcept;

private:
    struct SendWait;
    struct Item {
        std::function<void()> action;
        // Set for Send: the sender waits on it.
        std::shared_ptr<SendWait> wait;
    };

    mutable std::mutex _mutex;
    std::vector<Item> _queue;
    // Main thread only: the actions of the running pump.
    std::vector<Item> _batch;
    bool _pumping = false;
};

} // namespace engine
