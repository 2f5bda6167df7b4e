/*
 * Runs queued background tasks one after another on a pool thread and records what it is doing for
 * outside observers. AddJob only queues; RunWorkerAsync starts the loop, which fetches a task,
 * runs it, updates the status and goes round until it is cancelled or has been idle too long.
 * AutoCreateDoWork must come before the first start, or the start does nothing. One mutex guards
 * the queue and another the status, while atomics carry the flags that are read without a lock.
 * Tasks and suppliers are called with neither mutex held.
 */
#include "toolkit/data/threading/advanced_bg_worker.h"

#include "engine/base/log.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/thread_pool.h"
#include "toolkit/data/threading/milliseconds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace Kestrov::Utilities::Threading::detail {

namespace {
double Now() {
    return CurrentMillisecond();
}
} // namespace

AdvancedBGWorker::AdvancedBGWorker(float idleThreshold) {
    SetIdleThreshold(idleThreshold);
}

// The sleeping flag is read under the same lock that guards the push. A worker about to sleep
// therefore either sees the new job in its wait condition or is already marked as sleeping and
// gets notified.
void AdvancedBGWorker::AddJob(std::shared_ptr<BGTaskExecutionInfo> job) {
    bool sleeping = false;
    {
        std::lock_guard lock(_syncRoot);
        _jobs.push_back(std::move(job));
        _pending.store(_jobs.size(), std::memory_order_release);
        sleeping = _sleeping;
    }
    // A loop that is not asleep finds the job itself: no wake-up call for every job.
    if (sleeping)
        _jobAdded.notify_one();
}

// Empties the queue in one locked step and hands the jobs over in queue order, so two callers
// cannot receive the same job. A task already fetched by the loop is not included.
std::vector<std::shared_ptr<BGTaskExecutionInfo>> AdvancedBGWorker::DumpAllRemaingJob() {
    std::lock_guard lock(_syncRoot);
    std::vector<std::shared_ptr<BGTaskExecutionInfo>> jobs(_jobs.begin(), _jobs.end());
    _jobs.clear();
    _pending.store(0, std::memory_order_release);
    return jobs;
}

std::int32_t AdvancedBGWorker::JobsCount() const {
    std::lock_guard lock(_syncRoot);
    return static_cast<std::int32_t>(_jobs.size());
}

void AdvancedBGWorker::AutoCreateDoWork(TaskSupplier getTask) {
    {
        std::lock_guard lock(_syncRoot);
        // An empty function becomes a null pointer, which sends the loop back to the queue. The
        // shared pointer lets GetNextTask hold on to a supplier while this method replaces it.
        _getTaskDelegate = getTask ? std::make_shared<const TaskSupplier>(std::move(getTask)) : nullptr;
        _hasTaskSupplier.store(_getTaskDelegate != nullptr, std::memory_order_release);
    }
    _isSetDoWork.store(true, std::memory_order_release);
}

// Does not interrupt a running task; the loop looks at the flag after the task ends. The flag is
// not cleared again. A notification that just misses the wait costs little, since the wait times
// out after 1 ms.
void AdvancedBGWorker::CancelAsync() {
    _cancel.store(true, std::memory_order_release);
    _jobAdded.notify_all();
}

void AdvancedBGWorker::SetIdleThreshold(float value) {
    // Negative values become 0, with which the loop ends after a single pass.
    _idleThreshold.store(std::max(value, 0.0f));
}

void AdvancedBGWorker::RunWorkerAsync() {
    if (!_isSetDoWork.load(std::memory_order_acquire))
        return;
    bool expected = false;
    // Only one caller can change the flag from false to true, so two simultaneous starts queue one
    // loop.
    if (!_busy.compare_exchange_strong(expected, true))
        return;
    // The captured pointer keeps the worker alive until the loop returns, even if its other owners
    // let go. The worker must itself be owned by a shared_ptr.
    std::shared_ptr<AdvancedBGWorker> self = shared_from_this();
    engine::ThreadPool::QueueUserWorkItem([self] { self->Loop(); });
}

// Takes seconds and compares in milliseconds: 2 becomes 2000. Between tasks it judges the last
// finished task, so the answer can stay true while the worker is idle.
bool AdvancedBGWorker::IsExecutionTooLong(float timeOut) const {
    std::lock_guard lock(_statusMutex);
    const double elapsed = _executing ? Now() - _executionStart : _lastElapsed;
    return elapsed > static_cast<double>(timeOut) * 1000.0;
}

std::shared_ptr<BGTaskExecutionInfo> AdvancedBGWorker::CurrentTask() const {
    std::lock_guard lock(_statusMutex);
    return _currentTask;
}

std::string AdvancedBGWorker::CurrentTaskName() const {
    std::lock_guard lock(_statusMutex);
    return _currentTaskName;
}

AdvancedBGWorker::WorkerReport AdvancedBGWorker::GetReport() {
    std::lock_guard lock(_statusMutex);
    _report.threadID = _currentThreadID;
    _report.isBusy = IsBusy();
    _report.currentTaskName = _currentTaskName;
    _report.lastTaskName = _lastTaskName;
    // JobsCount takes the queue lock while the status lock is held. Code that holds the queue lock
    // must not take the status lock, or the two could deadlock.
    _report.jobCount = JobsCount();
    _report.idleTime = static_cast<float>((_idleRunning ? Now() - _idleStart : 0.0) / 1000.0);
    // The stored time was rounded down to whole milliseconds, so a task of 1234.7 ms is reported
    // as 1.234 seconds.
    _report.lastExecutionTime = static_cast<float>(_lastExecutionTime / 1000.0);
    return _report;
}

// With a supplier set, its answer is final: a null result means no task now, and the queue is not
// tried.
std::shared_ptr<BGTaskExecutionInfo> AdvancedBGWorker::GetNextTask() {
    if (_hasTaskSupplier.load(std::memory_order_acquire)) {
        std::shared_ptr<const TaskSupplier> supplier;
        {
            std::lock_guard lock(_syncRoot);
            supplier = _getTaskDelegate;
        }
        // Called outside the lock: the supplier may add jobs or read the count.
        if (supplier)
            return (*supplier)();
    }
    std::lock_guard lock(_syncRoot);
    if (_jobs.empty())
        return nullptr;
    std::shared_ptr<BGTaskExecutionInfo> job = std::move(_jobs.front());
    _jobs.pop_front();
    _pending.store(_jobs.size(), std::memory_order_release);
    return job;
}

// Each pass does at most one task. The current task and its name stay set after the task ends and
// are cleared only by a pass that finds nothing.
void AdvancedBGWorker::Loop() {
    {
        std::lock_guard lock(_statusMutex);
        _currentThreadID = engine::MainThread::CurrentThreadId();
        _idleStart = Now();
        _idleRunning = true;
    }
    for (;;) {
        std::shared_ptr<BGTaskExecutionInfo> task = GetNextTask();
        if (task) {
            // One status update before and one after the task, each with one clock reading.
            {
                std::lock_guard lock(_statusMutex);
                _currentTask = task;
                _currentTaskName = task->name;
                _idleRunning = false;
                _executing = true;
                _executionStart = Now();
            }
            // Runs without the status lock, so reports and timeout checks work while the task is
            // busy.
            task->Start();
            std::lock_guard lock(_statusMutex);
            const double end = Now();
            _executing = false;
            _lastElapsed = end - _executionStart;
            _lastExecutionTime = std::floor(_lastElapsed);
            _idleStart = end;
            _idleRunning = true;
            _lastTaskName = _currentTaskName;
        } else {
            std::lock_guard lock(_statusMutex);
            _currentTask = nullptr;
            _currentTaskName.clear();
        }
        // Checked after the fetch, so a start made after a cancel can still run one task before
        // the rest are abandoned.
        if (_cancel.load(std::memory_order_acquire)) {
            AbandonQueuedJobs();
            break;
        }
        const float threshold = _idleThreshold.load();
        double idle = 0;
        {
            std::lock_guard lock(_statusMutex);
            idle = Now() - _idleStart;
        }
        // The threshold is in seconds: at 1.0, an idle time of 1200 ms gives 1.2 and ends the
        // loop. A finished task has just restarted the idle clock.
        if (threshold <= 0.0f || idle / 1000.0 > threshold)
            break;
        // After a task the loop looks again at once; it waits only when the last look found
        // nothing.
        if (!task)
            AwaitJob();
    }
    {
        std::lock_guard lock(_statusMutex);
        _currentThreadID = -1;
        _idleRunning = false;
    }
    // Cleared after the status is reset, so a newly started loop cannot have its thread id
    // overwritten by this one.
    _busy.store(false, std::memory_order_release);
    // A cancel that came after the loop's last look still ends the queued jobs.
    if (_cancel.load(std::memory_order_acquire))
        AbandonQueuedJobs();
    // A job added after the last look waits for the next frame step, which starts the worker again.
}

// Looks for a new job for a short while before sleeping; sleeps at most 1 ms (the poll interval).
void AdvancedBGWorker::AwaitJob() {
    const auto ready = [this] {
        // Reads atomics only, so polling does not contend for the queue lock. Work from a supplier
        // does not show here; it is found on the next pass.
        return _pending.load(std::memory_order_acquire) != 0 || _cancel.load(std::memory_order_acquire);
    };
    // A short busy look first (no system call), then a few yields, then sleep.
    for (int spin = 0; spin < 8192; ++spin) {
        if (ready())
            return;
    }
    for (int spin = 0; spin < 16; ++spin) {
        if (ready())
            return;
        std::this_thread::yield();
    }
    std::unique_lock lock(_syncRoot);
    _sleeping = true;
    // The wait releases the lock while asleep, and its condition also covers a job queued just
    // before and spurious wake-ups.
    _jobAdded.wait_for(lock, std::chrono::milliseconds(1),
                       [this] { return !_jobs.empty() || _cancel.load(std::memory_order_acquire); });
    _sleeping = false;
}

// The jobs leave the queue first and are abandoned without a lock held, so Abandon may call back
// into this worker.
void AdvancedBGWorker::AbandonQueuedJobs() {
    const std::vector<std::shared_ptr<BGTaskExecutionInfo>> dropped = DumpAllRemaingJob();
    if (dropped.empty())
        return;
    if (BackgroundWorkerTask::DebugLogLevel() >= LogLevel::Normal)
        engine::Log::Warning(std::string("[") + BackgroundWorkerTask::kTypeName + "]A cancelled worker ended " +
                             std::to_string(dropped.size()) + " queued job(s) without running them.");
    for (const auto& job : dropped)
        job->Abandon();
}

} // namespace Kestrov::Utilities::Threading::detail
