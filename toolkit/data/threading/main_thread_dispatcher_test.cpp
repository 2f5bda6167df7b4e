#include "engine/runtime/main_thread.h"
#include "engine/scene/object_delegate.h"
#include "engine/scene/scene_object.h"
#include "toolkit/data/threading/main_thread_dispatcher.h"
#include "toolkit/data/threading/threading_test_fixture.h"

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kestrov::Utilities::Threading::MainThreadDispatcher;

class MainThreadDispatcherTest : public Kestrov::testing::ThreadingFixture {};

TEST_F(MainThreadDispatcherTest, MainThreadRunsAtOnceOtherThreadsInTheNextFrame) {
    RunStartUpHooks();
    bool ran = false;
    MainThreadDispatcher::Dispatch([&] { ran = true; });
    EXPECT_TRUE(ran);

    // The first dispatch from a worker creates the persistent host once.
    std::atomic<bool> onMain{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        MainThreadDispatcher::Dispatch([&] { onMain = engine::MainThread::IsMainThread(); });
        MainThreadDispatcher::Dispatch([&] { done = true; });
    });
    EXPECT_TRUE(StepUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(engine::SceneObject::Find("MainThreadDispatcher").IsAlive());
    EXPECT_EQ(log().Count(engine::LogLevel::Info), 1);
    EXPECT_TRUE(log().ContainsLine("[MainThreadDispatcher] Created instance. Managed Thread id is " +
                                   std::to_string(engine::MainThread::CurrentThreadId())));
}

TEST_F(MainThreadDispatcherTest, ActionsFromSeveralThreadsKeepEachThreadsOrder) {
    RunStartUpHooks();
    MainThreadDispatcher::CreateDefaultDispatcher();
    ASSERT_EQ(MainThreadDispatcher::EnabledCount(), 1);
    constexpr int kThreads = 3, kEach = 200;
    std::vector<std::pair<int, int>> seen; // touched on the main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                MainThreadDispatcher::Dispatch([&seen, t, i] { seen.emplace_back(t, i); });
            ++finished;
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(seen.empty()); // nothing runs before the frame
    Step();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& [t, i] : seen)
        EXPECT_EQ(i, next[t]++);
}

TEST_F(MainThreadDispatcherTest, WaitFormsReturnTheResultOrTellItWasNotRun) {
    RunStartUpHooks();
    MainThreadDispatcher::CreateDefaultDispatcher();
    std::atomic<int> value{0};
    std::atomic<bool> wrongType{true}, failed{true}, done{false};
    std::thread worker([&] {
        value = MainThreadDispatcher::Dispatch<int>([] { return 42; });
        wrongType = MainThreadDispatcher::TryDispatch<int>([] { return std::string("x"); }).has_value();
        failed = MainThreadDispatcher::TryDispatch<int>([]() -> int { throw std::runtime_error("boom"); }).has_value();
        done = true;
    });
    EXPECT_TRUE(StepUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(wrongType);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(log().ContainsLine("[MainThreadDispatcher] Exception: boom"));
}

// Before the hook no thread counts as main: everything queues, and the first drain runs it in order.
TEST_F(MainThreadDispatcherTest, BeforeStartUpEverythingQueuesUntilADispatcherDrains) {
    std::vector<int> order;
    MainThreadDispatcher::Dispatch([&] { order.push_back(1); });
    std::thread worker([&] { MainThreadDispatcher::Dispatch([&] { order.push_back(2); }); });
    worker.join();
    Step();
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(engine::SceneObject::Find("MainThreadDispatcher").IsSet());
    engine::SceneObject::Create("Scene dispatcher")->AddComponent<MainThreadDispatcher>();
    Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Waiting on the main thread before start-up would block the thread that drains: it drains instead.
TEST_F(MainThreadDispatcherTest, WaitOnTheMainThreadBeforeStartUpDoesNotHang) {
    engine::SceneObject::Create("Scene dispatcher")->AddComponent<MainThreadDispatcher>();
    std::vector<int> order;
    MainThreadDispatcher::Dispatch([&] { order.push_back(1); });
    EXPECT_EQ(MainThreadDispatcher::Dispatch<int>([&] {
                  order.push_back(2);
                  return 7;
              }),
              7);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// A waiter whose action no dispatcher drains gives up after the time-out; the action stays queued.
TEST_F(MainThreadDispatcherTest, WaitWithoutADrainingDispatcherTimesOut) {
    RunStartUpHooks();
    MainThreadDispatcher::CreateDefaultDispatcher();
    MainThreadDispatcher::SetWaitTimeout(std::chrono::milliseconds(30));
    bool ran = false;
    std::optional<int> result = 1;
    std::thread worker([&] {
        result = MainThreadDispatcher::TryDispatch<int>([&] {
            ran = true;
            return 5;
        });
    });
    worker.join(); // the main thread does not step meanwhile
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "[MainThreadDispatcher] No dispatcher ran the action"));
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(MainThreadDispatcherTest, WithoutAnyDispatcherTheWaitReturnsAtOnce) {
    // No hook: no main context, so no host can be made.
    std::optional<int> result = 1;
    std::thread worker([&] { result = MainThreadDispatcher::TryDispatch<int>([] { return 5; }); });
    worker.join();
    EXPECT_FALSE(result.has_value());
}

// A delegate bound to an engine object names it as the context of its action's log entries; the
// wrapper the dispatcher builds around the caller's function does not hide it.
TEST_F(MainThreadDispatcherTest, DelegateActionsNameTheirTargetObjectInTheLog) {
    RunStartUpHooks();
    MainThreadDispatcher::CreateDefaultDispatcher();
    engine::Ref<engine::SceneObject> till = engine::SceneObject::Create("Till");
    const auto throws = [](const char* text) { return [text] { throw std::runtime_error(text); }; };
    MainThreadDispatcher::Dispatch(engine::BindDelegate<void()>("Explode", till, throws("on main")));
    MainThreadDispatcher::Dispatch(engine::Delegate<void()>("Free", throws("no target")));
    std::atomic<bool> done{false};
    std::optional<int> result = 1;
    std::thread worker([&] {
        const engine::Delegate<int()> count =
            engine::BindDelegate<int()>("Count", till, []() -> int { throw std::runtime_error("from worker"); });
        result = MainThreadDispatcher::TryDispatch<int>(count);
        done = true;
    });
    EXPECT_TRUE(StepUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_FALSE(result.has_value());
    const std::vector<engine::LogEntry> expected = {
        {engine::LogLevel::Error, "[MainThreadDispatcher] Exception: on main", "Till"},
        {engine::LogLevel::Error, "[MainThreadDispatcher] Exception: no target", ""},
        {engine::LogLevel::Error, "[MainThreadDispatcher] Exception: from worker", "Till"},
    };
    std::vector<engine::LogEntry> errors;
    for (const engine::LogEntry& entry : log().Entries())
        if (entry.level == engine::LogLevel::Error)
            errors.push_back(entry);
    EXPECT_EQ(errors, expected);
    // A token made outside the scene layer is never read as an engine object.
    EXPECT_FALSE(engine::TargetObject(std::make_shared<int>(1)).IsSet());
}

} // namespace
