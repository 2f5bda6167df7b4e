/*
 * Runs coroutines against a hand-stepped clock, scheduler and main context, all on the test
 * thread. Each test starts its tasks, which run at once to their first wait, then steps the parts
 * it needs and checks what has finished. Results, stored exceptions, log entries and the lifetime
 * of a shared object serve as evidence.
 */
#include "engine/base/log.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/routine_scheduler.h"
#include "engine/runtime/synchronization_context.h"
#include "engine/runtime/task.h"
#include "engine/runtime/time.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// The parts of a world a task needs: clock, scheduler and main context, stepped in phase order.
class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThread::SetToCurrentThread();
        FrameClock::SetCurrent(&clock);
        RoutineScheduler::SetCurrent(scheduler.get());
        SynchronizationContext::SetMain(context.get());
    }
    void TearDown() override {
        SynchronizationContext::SetMain(nullptr);
        RoutineScheduler::SetCurrent(nullptr);
        FrameClock::SetCurrent(nullptr);
        MainThread::Clear();
    }
    // The clock moves first, so waits are judged against the new time, and the pump comes last, so
    // it also runs what routines and tasks posted in this frame.
    void Frame(double dt = 0.25) {
        clock.BeginFrame(dt);
        scheduler->ResumeFrame();
        scheduler->ResumeTasks();
        context->Pump();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    FrameClock clock;
    // Declared after the clock it is built with, and therefore destroyed before it.
    std::unique_ptr<RoutineScheduler> scheduler = std::make_unique<RoutineScheduler>(clock);
    std::unique_ptr<SynchronizationContext> context = std::make_unique<SynchronizationContext>();
    std::vector<std::string> trace;
};

TEST_F(TaskTest, RunsAtOnceUntilItsFirstWaitThenResumesInTheTaskStep) {
    // The closure is a named local because the coroutine reaches its captures through it after
    // resuming; a temporary closure would be gone by then.
    auto work = [this]() -> Task<int> {
        trace.push_back("start");
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(clock.frameCount()));
        co_return 7;
    };
    Task<int> task = work();
    EXPECT_EQ(trace, (std::vector<std::string>{"start"}));
    EXPECT_FALSE(task.IsDone());
    EXPECT_THROW(task.Result(), InvalidOperationError);
    Frame();
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 7);
    // The clock had already begun frame 1 when the task step resumed the coroutine.
    EXPECT_EQ(trace.back(), "frame 1");
}

TEST_F(TaskTest, RealTimeDelaysRunWhileScaledTimeStandsStill) {
    clock.SetTimeScale(0.0f);
    // Two coroutines rather than one with a branch per wait: clang 14 crashes splitting that one at -O2.
    auto realDelay = [](float seconds) -> Task<> { co_await WaitSecondsRealtime{seconds}; };
    auto scaledDelay = [](float seconds) -> Task<> { co_await WaitSeconds{seconds}; };
    // 0.75 and the 0.25 s steps are exact in binary, so three frames add up to the delay with no
    // rounding: 0.5 after two, 0.75 after the third.
    Task<> realWait = realDelay(0.75f);
    Task<> scaledWait = scaledDelay(0.75f);
    Frames(2);
    EXPECT_FALSE(realWait.IsDone()) << "0.5 s of real time";
    Frame();
    EXPECT_TRUE(realWait.IsDone()) << "0.75 s of real time";
    // Eight frames in all make 2 s of real time, yet at scale 0 the scaled wait has not advanced
    // towards its 0.75 s.
    Frames(5);
    EXPECT_FALSE(scaledWait.IsDone());
}

TEST_F(TaskTest, AwaitingATaskGivesItsResultOrItsException) {
    auto inner = [](bool fail) -> Task<std::string> {
        co_await NextFrame{};
        if (fail)
            throw std::runtime_error("inner failed");
        co_return "value";
    };
    auto outer = [&inner](bool fail) -> Task<std::string> {
        try {
            // A failure of the inner task is rethrown by this await, inside the try, so the
            // handler below sees it like an ordinary exception.
            std::string got = co_await inner(fail);
            co_return "got " + got;
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
    };
    Task<std::string> good = outer(false);
    Task<std::string> bad = outer(true);
    // One frame is enough for both levels: when the inner task finishes, its final suspend
    // transfers straight to the outer one within the same task step.
    Frame();
    ASSERT_TRUE(good.IsDone());
    ASSERT_TRUE(bad.IsDone());
    EXPECT_EQ(good.Result(), "got value");
    EXPECT_EQ(bad.Result(), "caught inner failed");

    // An already finished task is awaited without suspending.
    Task<std::string> ready = [&good]() -> Task<std::string> { co_return co_await good; }();
    // This coroutine never suspends, so it has ended before its temporary closure is destroyed.
    EXPECT_EQ(ready.Result(), "got value");
}

TEST_F(TaskTest, OnlyUnobservedExceptionsOfForgottenTasksAreLogged) {
    LogCapture log;
    auto failing = []() -> Task<> {
        co_await NextFrame{};
        throw std::runtime_error("lost");
    };
    failing().Forget();      // fire and forget: logged when it fails
    Task<> kept = failing(); // observed through Result: not logged
    // Both tasks throw in this frame. The first is already detached, so its final suspend logs the
    // error; the second still has a handle, so its exception stays stored for Result.
    Frame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "lost"));
    EXPECT_THROW(kept.Result(), std::runtime_error);
    // This detaches a faulted task, but Result has already marked the exception as observed, so
    // the count stays at 1.
    kept = Task<>();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    // Failing synchronously and dropped unobserved: logged when the handle goes.
    [[maybe_unused]] auto immediate = []() -> Task<> {
        throw std::runtime_error("at once");
        // Never reached; its presence is what makes the lambda a coroutine.
        co_return;
    };
    { Task<> dropped = immediate(); }
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(TaskTest, AwaitingAnAsyncOperationResumesInTheDispatcherPump) {
    AsyncOperation op = AsyncOperation::Create();
    auto wait = [this](AsyncOperation operation) -> Task<> {
        co_await operation;
        trace.push_back("resumed");
    };
    Task<> task = wait(op);
    op.Complete();
    EXPECT_TRUE(trace.empty()) << "not inside the operation's own step";
    // Pumps the context alone, without a scheduler step, which shows that the resumption came
    // through the dispatcher.
    context->Pump();
    EXPECT_EQ(trace, (std::vector<std::string>{"resumed"}));
    EXPECT_TRUE(task.IsDone());
}

TEST_F(TaskTest, TasksWaitingWhenTheWorldEndsAreAbandoned) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    auto inner = [](std::shared_ptr<int> local) -> Task<int> {
        co_await WaitSecondsRealtime{10.0f};
        co_return *local;
    };
    auto outer = [&inner](std::shared_ptr<int> local) -> Task<int> { co_return co_await inner(std::move(local)); };
    // Ownership of the integer moves into the outer frame and on into the inner one, so the weak
    // pointer expires only if the waiting frame is really destroyed.
    Task<int> task = outer(std::move(held));
    // Dropping the scheduler destroys the inner frame. Its promise marks the inner task abandoned
    // and destroys the outer frame waiting on it, whose promise then marks `task` abandoned.
    scheduler.reset();
    RoutineScheduler::SetCurrent(nullptr);
    EXPECT_TRUE(watch.expired()) << "the waiting frames were destroyed";
    EXPECT_TRUE(task.IsAbandoned());
    EXPECT_FALSE(task.IsDone());
    EXPECT_THROW(task.Result(), InvalidOperationError);
}

TEST_F(TaskTest, WaitingWithoutAWorldFailsTheTask) {
    RoutineScheduler::SetCurrent(nullptr);
    auto wait = []() -> Task<> { co_await NextFrame{}; };
    // The call itself does not throw: the scheduler lookup fails inside the co_await, and the
    // promise stores the exception in the returned task.
    Task<> task = wait();
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), InvalidOperationError);
}

} // namespace
} // namespace engine
