/*
 * Drives one worker directly, without the pool, through its three ways of starting: no loop
 * attached, a loop fed by a supplier, and a loop over the worker's own queue. The tasks append
 * their names to a shared list, so order and origin can be checked once the loop has ended.
 */
#include "engine/runtime/main_thread.h"
#include "toolkit/data/threading/advanced_bg_worker.h"
#include "toolkit/data/threading/threading_test_fixture.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kestrov::Utilities::Threading::BGTaskArguments;
using Kestrov::Utilities::Threading::BGTaskExecutionInfo;
using Kestrov::Utilities::Threading::detail::AdvancedBGWorker;
using Task = std::shared_ptr<BGTaskExecutionInfo>;

class AdvancedBGWorkerTest : public Kestrov::testing::ThreadingFixture {
protected:
    Task Named(const std::string& name) {
        auto task = std::make_shared<BGTaskExecutionInfo>([this, name](BGTaskArguments&) {
            std::lock_guard lock(mutex);
            ran.push_back(name);
            // Sticky: one run on the main thread is enough to leave it true for the final check.
            onMain = onMain || engine::MainThread::IsMainThread();
        });
        task->name = name;
        return task;
    }
    std::vector<std::string> Ran() {
        std::lock_guard lock(mutex);
        return ran;
    }
    // Bounded: the loop ends 20 ms after its last task.
    static bool WaitIdle(const AdvancedBGWorker& worker) {
        // The deadline turns a loop that never ends into a failed assertion instead of a hung
        // test.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (worker.IsBusy() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        return !worker.IsBusy();
    }

    std::mutex mutex;
    std::vector<std::string> ran;
    bool onMain = false;
};

// With a supplier the loop takes its tasks from it, in its order, and leaves the queue alone; without
// one it serves the queue again; without the loop attached a start does nothing.
TEST_F(AdvancedBGWorkerTest, TheTaskSupplierReplacesTheQueue) {
    auto worker = std::make_shared<AdvancedBGWorker>(0.02f);
    const Task queued = Named("queued");
    worker->AddJob(queued);
    worker->RunWorkerAsync();
    EXPECT_FALSE(worker->IsBusy());

    std::deque<Task> supplied = {Named("a"), Named("b"), Named("c")};
    std::mutex suppliedMutex;
    worker->AutoCreateDoWork([&]() -> Task {
        std::lock_guard lock(suppliedMutex);
        // A null task means nothing to do now. After "c" the loop gets only nulls, stays idle past
        // 0.02 s and ends.
        if (supplied.empty())
            return nullptr;
        Task next = supplied.front();
        supplied.pop_front();
        return next;
    });
    worker->RunWorkerAsync();
    ASSERT_TRUE(WaitIdle(*worker));
    EXPECT_EQ(Ran(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(queued->IsStarted());
    // Still 1: the job added before the supplier was set has waited untouched.
    EXPECT_EQ(worker->JobsCount(), 1);

    // Called without a supplier, this switches the same worker back to its queue, and "queued"
    // runs last.
    worker->AutoCreateDoWork();
    worker->RunWorkerAsync();
    ASSERT_TRUE(WaitIdle(*worker));
    EXPECT_EQ(Ran(), (std::vector<std::string>{"a", "b", "c", "queued"}));
    EXPECT_TRUE(queued->IsDone());
    EXPECT_EQ(worker->JobsCount(), 0);
    EXPECT_FALSE(onMain);
}

} // namespace
