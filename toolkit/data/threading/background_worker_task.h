#pragma once
// A process-wide pool of background workers that runs short tasks off the main thread: one worker
// per processor (the load hook), each with its own queue, fed round robin. A worker's loop runs on a
// system pool thread until it has been idle longer than its threshold; every frame the host
// component "BackgroundWorkerTask" starts idle workers that have jobs and moves the queued jobs of a
// worker stuck in a long task to free workers, with two warnings. All state is static.
//
// Choices:
// - The worker list, the count and the round-robin cursor share one lock, so concurrent StartTask
//   calls and count changes never pick a worker outside the list.
// - A worker's loop runs queued tasks back to back (no sleep after a task); with an empty queue it
//   looks again for a short while, then sleeps until a job is added or 1 ms has passed.
// - A cancelled worker's queued jobs are not dropped silently: each ends faulted with
//   InvalidOperationError (finished callbacks told) and a warning names the count.
// - Durations (idle, execution) use the stamp source of milliseconds.h, monotonic and replaceable
//   in tests.

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "toolkit/data/threading/bg_task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kestrov::Utilities::Threading {

namespace detail {
class AdvancedBGWorker;
}

class BackgroundWorkerTask : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "BackgroundWorkerTask";

    enum class LogLevel { None = 0, Normal = 1, Deep = 2 };

    struct WorkerReport {
        bool isBusy = false;
        std::string currentTaskName;
        std::string lastTaskName;
        std::int32_t jobCount = 0;
        std::int32_t threadID = -1;
        float idleTime = 0;
        float lastExecutionTime = 0;
    };

    BackgroundWorkerTask() = default;

    static std::int32_t TaskPoolCount();
    static void SetTaskPoolCount(std::int32_t value);
    static float WorkerIdleThreshold();
    static void SetWorkerIdleThreshold(float value);
    static float LongRunningThreshold();
    static void SetLongRunningThreshold(float value);
    static std::int32_t WorkerCount();
    static LogLevel DebugLogLevel();
    static void SetDebugLogLevel(LogLevel value);

    static engine::Ref<BackgroundWorkerTask> Instance();
    static bool HasInstance();

    static std::shared_ptr<BGTaskExecutionInfo> StartTask(BGTaskStart action, std::string name = {});
    static std::shared_ptr<BGTaskExecutionInfo> StartTask(BGTaskStart action, std::shared_ptr<BGTaskArguments> taskArgs,
                                                          std::string name = {});
    static std::shared_ptr<BGTaskExecutionInfo> StartTask(BGTaskStart action, BGTaskFinished onFinishedCallBack,
                                                          std::string name = {});
    // A named delegate: without a name the task takes the delegate's method name.
    static std::shared_ptr<BGTaskExecutionInfo> StartTask(const engine::Delegate<void(BGTaskArguments&)>& action,
                                                          std::shared_ptr<BGTaskArguments> taskArgs = nullptr,
                                                          std::string name = {});
    static std::shared_ptr<BGTaskExecutionInfo> StartTask(std::shared_ptr<BGTaskExecutionInfo> task);

    static std::vector<WorkerReport> GetWorkerReport();
    static void GetWorkerReportNoAlloc(std::vector<WorkerReport>& output);

    // Starts every idle worker that has jobs (the frame step's second half).
    static void StartIdleWorkers();

    // Registers InitStatic to run after the first scene has loaded (once per run).
    static void RegisterLoadHook();
    // Cancels every worker and restores the type's initial settings.
    static void ResetForTesting();

    static void Reflect(engine::TypeBuilder<BackgroundWorkerTask>& type);

protected:
    void Update() override;
    void OnDisable() override;

private:
    static void InitStatic();
    static void AdjustWorkerCount();
    static void ReSchedulingTasks();
    static void CancelAllWorkers();
};

} // namespace Kestrov::Utilities::Threading
