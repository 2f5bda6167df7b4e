/*
 * Checks the three ways a run can complete: posted to the main thread, called on the pool thread,
 * or called inside Run when there is no action. Gates stop pool work at a known point, and
 * StepUntil steps frames while it waits, since a posted callback needs the main thread to keep
 * going. Callbacks capture locals by reference, so a test has to wait for them before it returns.
 */
#include "engine/base/error.h"
#include "engine/runtime/main_thread.h"
#include "toolkit/data/threading/promised_thread.h"
#include "toolkit/data/threading/threading_test_fixture.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Kestrov::Utilities::Threading::PromisedThread;
namespace Utils = Kestrov::Utilities::Threading::PromisedThreadUtils;

using Kestrov::testing::Gate;

class PromisedThreadTest : public Kestrov::testing::ThreadingFixture {};

TEST_F(PromisedThreadTest, CompletionComesBackToTheCreatingMainThreadInALaterFrame) {
    std::atomic<int> completions{0};
    std::atomic<bool> onMain{false};
    int argument = 0;
    // Starts non-null, so the null checked below can only have come from the callback.
    std::exception_ptr reported = std::make_exception_ptr(1);
    auto thread = PromisedThread::Create([](const std::any&) {},
                                         [&](const std::any& args, std::exception_ptr exception) {
                                             onMain = engine::MainThread::IsMainThread();
                                             argument = std::any_cast<int>(args);
                                             reported = exception;
                                             // Counted last, so the wait below ends only after the
                                             // other values have been written.
                                             ++completions;
                                         },
                                         std::any(5));
    EXPECT_EQ(thread->Run(), thread);
    EXPECT_TRUE(StepUntil([&] { return completions.load() == 1; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(argument, 5);
    EXPECT_EQ(reported, nullptr);
    EXPECT_TRUE(thread->IsDone());
    EXPECT_GE(thread->TotalExecutionTime(), 0.0);
}

TEST_F(PromisedThreadTest, WithoutAContextTheCompletionRunsOnThePoolThread) {
    Gate completed;
    std::thread::id creator, runner, completer;
    std::shared_ptr<PromisedThread> thread;
    // Create runs on a plain std::thread, where no main context is expected, so CompleteAction
    // calls the callback directly and both ids must match. The join makes the shared pointer
    // visible here, and the gate's mutex does the same for the ids.
    std::thread maker([&] {
        creator = std::this_thread::get_id();
        thread = PromisedThread::Create([&](const std::any&) { runner = std::this_thread::get_id(); },
                                        [&](const std::any&, std::exception_ptr) {
                                            completer = std::this_thread::get_id();
                                            completed.Open();
                                        });
        thread->Run();
    });
    maker.join();
    ASSERT_TRUE(completed.WaitOpen());
    EXPECT_EQ(completer, runner);
    EXPECT_NE(completer, creator);
}

TEST_F(PromisedThreadTest, RunWithoutWorkEndsFaultedAtOnce) {
    std::exception_ptr reported;
    auto thread = PromisedThread::Create(
        {}, [&](const std::any&, std::exception_ptr e) { reported = e; }, false);
    // The callback is called before Run returns, so reported can be read without a wait.
    thread->Run();
    EXPECT_TRUE(thread->IsFault());
    EXPECT_TRUE(thread->IsDone());
    // StartAction is never reached without an action, so the stamp keeps its initial -1.
    EXPECT_EQ(thread->StartedTimeStamp(), -1);
    EXPECT_FALSE(Utils::IsThreadValid(thread.get()));
    EXPECT_FALSE(Utils::IsThreadDone(nullptr));
    try {
        std::rethrow_exception(reported);
    } catch (const engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "No Action to execute...");
    }
}

TEST_F(PromisedThreadTest, RunWhileStartedDoesNotQueueAgainAndFaultsAreCaptured) {
    Gate started, release, completed;
    std::atomic<int> runs{0};
    auto thread = PromisedThread::Create(
        [&](const std::any&) {
            ++runs;
            started.Open();
            release.WaitOpen();
            throw std::runtime_error("work failed");
        },
        [&](const std::any&, std::exception_ptr) { completed.Open(); }, false);
    thread->Run();
    // From here until release opens, the pool thread is held inside the action, which makes the
    // second Run and the checks of the running state repeatable.
    ASSERT_TRUE(started.WaitOpen());
    EXPECT_EQ(thread->Run(), thread);
    EXPECT_TRUE(thread->IsStarted());
    EXPECT_EQ(thread->ExectionTime(), 0.0);
    EXPECT_EQ(thread->TotalExecutionTime(), 0.0);
    release.Open();
    ASSERT_TRUE(completed.WaitOpen());
    // The gate opens inside the callback, before CompleteAction sets Done, so the state needs a
    // wait of its own.
    EXPECT_TRUE(StepUntil([&] { return thread->IsDone(); }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Utils::IsThreadFault(thread.get()));
}

TEST_F(PromisedThreadTest, CompletionFailureIsLoggedAndTheThreadStillEnds) {
    auto thread = PromisedThread::Create(
        [](const std::any&) {}, [](const std::any&, std::exception_ptr) { throw std::runtime_error("late"); }, false);
    thread->Run();
    EXPECT_TRUE(StepUntil([&] { return thread->IsDone(); }));
    // The line is logged before Done is set, so it must be there once the wait has ended.
    EXPECT_TRUE(log().ContainsLine("[Kestrov.Utilities.Threading.PromisedThread] Cannot call complete: late"));
}

} // namespace
