#pragma once
// The system thread pool: work items queued from any thread run on background threads, in queue
// order of pick-up. The pool grows by one thread whenever an item is queued while no thread is idle,
// so an item never waits behind a long-running one (worker loops hold a pool thread for their run).
//
// Choices:
// - Threads are kept until the process ends (they wait idle); the pool's static destructor lets them
//   finish their current item and joins them.
// - An exception escaping a work item is logged as an error; the thread carries on.

#include <functional>

namespace engine {

class ThreadPool {
public:
    // ArgumentNullError("callBack") for an empty item.
    static void QueueUserWorkItem(std::function<void()> callBack);
    // Threads made so far (idle or busy).
    static int ThreadCount();
};

} // namespace engine
