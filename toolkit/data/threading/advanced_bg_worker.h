#pragma once
// One worker of the background pool: a job queue with its own lock and a loop that runs on a system
// pool thread per start and reports busy meanwhile. The loop takes its tasks from the queue, or, once
// a task supplier is set (AutoCreateDoWork), from the supplier instead; the pool sets none.
// Private to the pool (BackgroundWorkerTask); a header of its own so its tests can reach it.

#include "toolkit/data/threading/background_worker_task.h"
#include "toolkit/data/threading/bg_task.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kestrov::Utilities::Threading::detail {

class AdvancedBGWorker : public std::enable_shared_from_this<AdvancedBGWorker> {
public:
    using WorkerReport = BackgroundWorkerTask::WorkerReport;
    using LogLevel = BackgroundWorkerTask::LogLevel;
    // Returns the next task, or none when there is nothing to run now.
    using TaskSupplier = std::function<std::shared_ptr<BGTaskExecutionInfo>()>;

    explicit AdvancedBGWorker(float idleThreshold);

    void AddJob(std::shared_ptr<BGTaskExecutionInfo> job);
    std::vector<std::shared_ptr<BGTaskExecutionInfo>> DumpAllRemaingJob();
    std::int32_t JobsCount() const;

    // Sets the task supplier (none: the queue) and attaches the loop as the work handler, once. A
    // worker without the loop attached does nothing when started.
    void AutoCreateDoWork(TaskSupplier getTask = {});

    bool IsBusy() const noexcept { return _busy.load(std::memory_order_acquire); }
    void CancelAsync();
    float IdleThreshold() const noexcept { return _idleThreshold.load(); }
    void SetIdleThreshold(float value);

    // Starts the loop on a pool thread unless it runs already.
    void RunWorkerAsync();

    bool IsExecutionTooLong(float timeOut) const;
    std::shared_ptr<BGTaskExecutionInfo> CurrentTask() const;
    std::string CurrentTaskName() const;
    WorkerReport GetReport();

private:
    std::shared_ptr<BGTaskExecutionInfo> GetNextTask();
    void Loop();
    void AwaitJob();
    void AbandonQueuedJobs();

    mutable std::mutex _syncRoot;
    std::condition_variable _jobAdded;
    std::deque<std::shared_ptr<BGTaskExecutionInfo>> _jobs;
    std::atomic<std::size_t> _pending{0}; // _jobs.size(), readable without the lock
    bool _sleeping = false;               // guarded by _syncRoot
    std::atomic<bool> _busy{false};
    std::atomic<bool> _cancel{false};
    std::atomic<float> _idleThreshold{1.0f};
    // The supplier is guarded by _syncRoot; the flag lets the queue path skip it without the lock.
    std::shared_ptr<const TaskSupplier> _getTaskDelegate;
    std::atomic<bool> _hasTaskSupplier{false};
    std::atomic<bool> _isSetDoWork{false};

    mutable std::mutex _statusMutex;
    WorkerReport _report;
    std::int32_t _currentThreadID = -1;
    std::shared_ptr<BGTaskExecutionInfo> _currentTask;
    std::string _currentTaskName;
    std::string _lastTaskName;
    double _lastExecutionTime = 0;
    double _idleStart = 0;
    bool _idleRunning = false;
    double _executionStart = 0;
    double _lastElapsed = 0;
    bool _executing = false;
};

} // namespace Kestrov::Utilities::Threading::detail
