/*
 * Exercises the pool through its public static calls, with frames advanced by hand. Queued tasks
 * start only in a host frame, so a test can look at the queues before its first step and then step
 * until the workers have caught up. Together the tests cover clamping, dealing in turn, callbacks
 * on the main thread, inline runs without workers, cancellation, and moving jobs away from a long
 * task.
 */
#include "engine/base/delegate.h"
#include "engine/base/error.h"
#include "engine/runtime/main_thread.h"
#include "engine/scene/scene_object.h"
#include "toolkit/data/threading/background_worker_task.h"
#include "toolkit/data/threading/threading_test_fixture.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

using Kestrov::Utilities::Threading::BackgroundWorkerTask;
using Kestrov::Utilities::Threading::BGTaskArguments;
using Kestrov::Utilities::Threading::BGTaskExecutionInfo;
namespace Ext = Kestrov::Utilities::Threading::BGTaskExecutionInfoExtension;
using Task = std::shared_ptr<BGTaskExecutionInfo>;

using Kestrov::testing::Gate;

// The start-up hooks run before each test, so the pool already has its workers when the test body
// begins.
class BackgroundWorkerTaskTest : public Kestrov::testing::ThreadingFixture {
protected:
    void SetUp() override {
        ThreadingFixture::SetUp();
        RunStartUpHooks();
    }
    // Queue lengths in list order, which is also the order in which StartTask deals.
    static std::vector<std::int32_t> JobCounts() {
        std::vector<std::int32_t> counts;
        for (const auto& report : BackgroundWorkerTask::GetWorkerReport())
            counts.push_back(report.jobCount);
        return counts;
    }
};

TEST_F(BackgroundWorkerTaskTest, SettingsAreClamped) {
    EXPECT_GE(BackgroundWorkerTask::TaskPoolCount(), 1); // one per processor after start-up
    BackgroundWorkerTask::SetTaskPoolCount(0);
    EXPECT_EQ(BackgroundWorkerTask::TaskPoolCount(), 1);
    // No worker has jobs yet, so the list can shrink all the way to the one worker left by the
    // clamp.
    EXPECT_EQ(BackgroundWorkerTask::WorkerCount(), 1);
    BackgroundWorkerTask::SetTaskPoolCount(-4);
    EXPECT_EQ(BackgroundWorkerTask::TaskPoolCount(), 1);
    BackgroundWorkerTask::SetLongRunningThreshold(0.2f);
    EXPECT_EQ(BackgroundWorkerTask::LongRunningThreshold(), 1.0f);
    BackgroundWorkerTask::SetWorkerIdleThreshold(-1.0f);
    EXPECT_EQ(BackgroundWorkerTask::WorkerIdleThreshold(), 0.0f);
}

TEST_F(BackgroundWorkerTaskTest, TasksAreDealtRoundRobinAndRunAfterTheHostsFrame) {
    BackgroundWorkerTask::SetTaskPoolCount(1);
    // Three empty workers, whatever the number of processors.
    BackgroundWorkerTask::SetTaskPoolCount(3);
    std::atomic<int> ran{0};
    std::vector<Task> tasks;
    for (int i = 0; i < 4; ++i)
        tasks.push_back(BackgroundWorkerTask::StartTask([&](BGTaskArguments&) { ++ran; }));
    // Tasks 1 to 4 go to workers 0, 1, 2 and 0.
    EXPECT_EQ(JobCounts(), (std::vector<std::int32_t>{2, 1, 1}));
    // No frame has run since the tasks were queued, so no worker loop has been started.
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(engine::SceneObject::Find("BackgroundWorkerTask").IsAlive());

    // Lowering the count while every worker has jobs removes none.
    BackgroundWorkerTask::SetTaskPoolCount(1);
    EXPECT_EQ(BackgroundWorkerTask::WorkerCount(), 3);
    EXPECT_TRUE(StepUntil([&] { return ran.load() == 4; }));
    for (const Task& task : tasks)
        EXPECT_TRUE(task->Wait(std::chrono::seconds(10)));
}

TEST_F(BackgroundWorkerTaskTest, FinishedCallbackComesBackToTheMainThreadInALaterFrame) {
    BackgroundWorkerTask::SetTaskPoolCount(2);
    std::atomic<bool> called{false}, onMain{false};
    std::any state;
    // Starts out non-null, so the null checked at the end can only have come from the callback.
    std::exception_ptr reported = std::make_exception_ptr(1);
    // Built on the main thread, so the arguments capture its context, and Finish posts the
    // callback there instead of calling it on the worker.
    auto args = std::make_shared<BGTaskArguments>(
        std::any(), std::any(std::string("state")),
        std::vector<Kestrov::Utilities::Threading::BGTaskFinished>{[&](const std::any& s, std::exception_ptr e) {
            state = s;
            reported = e;
            onMain = engine::MainThread::IsMainThread();
            // Set last, because the stepping below stops as soon as it is true and the other
            // values must be in place by then.
            called = true;
        }});
    Task task = BackgroundWorkerTask::StartTask([](BGTaskArguments&) {}, args, "work");
    EXPECT_TRUE(StepUntil([&] { return called.load(); }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(std::any_cast<std::string>(state), "state");
    EXPECT_EQ(reported, nullptr);
    EXPECT_TRUE(Ext::IsTaskDone(task.get()));
}

TEST_F(BackgroundWorkerTaskTest, MissingActionsNamesAndInlineRuns) {
    EXPECT_EQ(BackgroundWorkerTask::StartTask(Kestrov::Utilities::Threading::BGTaskStart()), nullptr);
    const engine::Delegate<void(BGTaskArguments&)> named("LoadLevel", [](BGTaskArguments&) {});
    Task task = BackgroundWorkerTask::StartTask(named);
    EXPECT_EQ(task->name, "LoadLevel");

    // Without the host the pool has no workers: tasks run at once on the caller.
    engine::Object::DestroyImmediate(engine::SceneObject::Find("BackgroundWorkerTask"));
    EXPECT_EQ(BackgroundWorkerTask::WorkerCount(), 0);
    std::thread::id runner;
    const BGTaskArguments* seen = nullptr;
    // StartTask creates a new host but no workers, so the body has already run when it returns.
    // That is why the locals can be checked without waiting.
    Task inlineTask = BackgroundWorkerTask::StartTask([&](BGTaskArguments& args) {
        runner = std::this_thread::get_id();
        seen = &args;
    });
    EXPECT_TRUE(inlineTask->IsDone());
    EXPECT_EQ(runner, std::this_thread::get_id());
    // A body started without arguments gets an arguments record of its own.
    ASSERT_NE(inlineTask->TaskArgs(), nullptr);
    // The same object, not a copy: the body and TaskArgs both refer to the arguments held inside
    // the record.
    EXPECT_EQ(seen, inlineTask->TaskArgs().get());

    // Without an action the record gets no arguments of its own, and starting it stores an error
    // instead of throwing to the caller.
    Task empty = BackgroundWorkerTask::StartTask(std::make_shared<BGTaskExecutionInfo>());
    EXPECT_TRUE(empty->IsFault());
    EXPECT_EQ(empty->TaskArgs(), nullptr);
    try {
        std::rethrow_exception(empty->Exception());
    } catch (const engine::NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "No action specified. Nothing to run...");
    }
}

// Jobs of a cancelled worker end faulted and tell their callbacks instead of vanishing.
TEST_F(BackgroundWorkerTaskTest, CancelledWorkersReportTheirQueuedJobs) {
    // One worker puts both jobs in the same queue, so a single warning reports 2.
    BackgroundWorkerTask::SetTaskPoolCount(1);
    std::atomic<int> told{0};
    std::vector<Task> tasks;
    for (int i = 0; i < 2; ++i)
        tasks.push_back(BackgroundWorkerTask::StartTask(
            [](BGTaskArguments&) { ADD_FAILURE() << "ran"; },
            Kestrov::Utilities::Threading::BGTaskFinished([&](const std::any&, std::exception_ptr e) {
                // Counts only calls that carry an exception, so a callback told of success would
                // leave the total short.
                if (e)
                    ++told;
            })));
    // Disabling the host cancels all the workers. No frame has run, so the worker is not looping
    // and its jobs are ended right here.
    BackgroundWorkerTask::Instance()->SetEnabled(false);
    for (const Task& task : tasks) {
        EXPECT_TRUE(task->IsDone());
        EXPECT_TRUE(task->IsFault());
        EXPECT_FALSE(task->IsStarted());
    }
    // The callbacks were posted to the main thread, so they need a frame even though the tasks are
    // already done.
    EXPECT_TRUE(StepUntil([&] { return told.load() == 2; }));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning,
                               "[BackgroundWorkerTask]A cancelled worker ended 2 queued job(s) without running them."));
}

// A worker stuck in a long task hands its queued jobs to a free worker, with two warnings.
TEST_F(BackgroundWorkerTaskTest, JobsBehindALongTaskMoveToAFreeWorker) {
    // A clock that moves only when the test moves it. Until then the long task has an execution
    // time of 0, and stepping cannot trigger the rescheduling early.
    std::atomic<double> now{1'000'000.0};
    Kestrov::Utilities::Threading::detail::SetMillisecondSourceForTesting([&] { return now.load(); });
    BackgroundWorkerTask::SetWorkerIdleThreshold(0.0f); // one pass per start
    BackgroundWorkerTask::SetTaskPoolCount(1);
    BackgroundWorkerTask::SetTaskPoolCount(2);
    // The first gate tells that the long task is running; the second holds it there until the test
    // lets go.
    Gate started, release;
    std::atomic<int> quick{0};
    Task a = BackgroundWorkerTask::StartTask(
        [&](BGTaskArguments&) {
            started.Open();
            release.WaitOpen();
        },
        "Long");
    // Dealing in turn over two workers puts Long, B and C on the first, D and E on the second.
    Task d = BackgroundWorkerTask::StartTask([&](BGTaskArguments&) { ++quick; }, "D");
    Task b = BackgroundWorkerTask::StartTask([&](BGTaskArguments&) { ++quick; }, "B");
    Task e = BackgroundWorkerTask::StartTask([&](BGTaskArguments&) { ++quick; }, "E");
    Task c = BackgroundWorkerTask::StartTask([&](BGTaskArguments&) { ++quick; }, "C");
    Step();
    ASSERT_TRUE(started.WaitOpen());
    // With D and E done the second worker has nothing left, which makes it the free one.
    EXPECT_TRUE(StepUntil([&] { return d->IsDone() && e->IsDone(); }));
    EXPECT_FALSE(b->IsStarted());

    // 1500 ms pass for the running task, against a threshold of 1.0 s, giving the "actual 1.5" in
    // the warning.
    now = now.load() + 1500.0;
    // One frame moves B and C and starts the worker that received them.
    Step();
    EXPECT_TRUE(log().ContainsLine("[BackgroundWorkerTask]A task has exceeded execution time threshold (actual 1.5, "
                                   "expected 1.0). All the remaining 2 job(s) will be rescheduled on another "
                                   "workers."));
    EXPECT_TRUE(log().ContainsLine("[BackgroundWorkerTask]Delayed Tasks name: \n* (Current)Long\n* B\n* C\n"));
    EXPECT_TRUE(StepUntil([&] { return b->IsDone() && c->IsDone(); }));
    // Long is still held, so B and C can only have finished on the other worker.
    EXPECT_FALSE(a->IsDone());
    release.Open();
    EXPECT_TRUE(a->Wait(std::chrono::seconds(10)));
    // Each quick task ran exactly once, the moved ones included.
    EXPECT_EQ(quick, 4);
}

} // namespace
