/*
 * Carries one task from creation to completion. ResetParameter stamps the creation time, Start
 * runs the action and keeps any exception, and Abandon marks a task that will not run. Both end in
 * Finish, which deals with the callbacks first, then sets the done flag and wakes the waiters. The
 * flags, stamps and exception are shared between threads under one non-recursive mutex, which is
 * never held while an action or a callback runs.
 */
#include "toolkit/data/threading/bg_task.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/main_thread.h"
#include "engine/runtime/synchronization_context.h"
#include "toolkit/data/threading/background_worker_task.h"
#include "toolkit/data/threading/milliseconds.h"

namespace Kestrov::Utilities::Threading {

namespace {
using Lock = std::lock_guard<std::mutex>;
}

// Captures the context of the constructing thread, so the arguments have to be built on the thread
// where the callbacks should arrive.
BGTaskArguments::BGTaskArguments(std::any sender, std::any stateObject, std::vector<BGTaskFinished> onFinish)
    : BGTaskArguments(std::move(sender), std::move(stateObject), std::move(onFinish),
                      engine::SynchronizationContext::Current()) {}

BGTaskArguments::BGTaskArguments(std::any sender, std::any stateObject, std::vector<BGTaskFinished> onFinish,
                                 bool invokeCallbackOnCallerThread)
    : BGTaskArguments(std::move(sender), std::move(stateObject), std::move(onFinish),
                      invokeCallbackOnCallerThread ? engine::SynchronizationContext::Current() : nullptr) {}

BGTaskArguments::BGTaskArguments(std::any sender, std::any stateObject, std::vector<BGTaskFinished> onFinish,
                                 engine::SynchronizationContext* syncContext)
    : _sender(std::move(sender)), _stateObject(std::move(stateObject)), _onFinishedCallBack(std::move(onFinish)),
      _syncContext(syncContext) {}

BGTaskExecutionInfo::BGTaskExecutionInfo(BGTaskStart action, std::shared_ptr<BGTaskArguments> taskArgs)
    : _action(std::move(action)), _taskArgs(std::move(taskArgs)) {
    // Tests the members, since the parameters have been moved from. A record without an action
    // gets no arguments object.
    _usesOwnArgs = _action && !_taskArgs;
    ResetParameter();
}

BGTaskArguments* BGTaskExecutionInfo::Args() const noexcept {
    return _usesOwnArgs ? &_ownArgs : _taskArgs.get();
}

std::shared_ptr<BGTaskArguments> BGTaskExecutionInfo::TaskArgs() const {
    if (!_usesOwnArgs)
        return _taskArgs;
    std::shared_ptr<const BGTaskExecutionInfo> self = weak_from_this().lock();
    // Points at the inner arguments but shares ownership of the whole record, so holding them
    // keeps the record alive. If no shared pointer owns the record, the result is a plain pointer
    // without ownership.
    return std::shared_ptr<BGTaskArguments>(std::const_pointer_cast<BGTaskExecutionInfo>(self), &_ownArgs);
}

double BGTaskExecutionInfo::GetCurrentMilisecond() {
    return detail::CurrentMillisecond();
}

// Runs at construction and again in StartTask, so the creation time of a queued task is the moment
// it was scheduled.
void BGTaskExecutionInfo::ResetParameter() {
    Lock lock(_mutex);
    _exception = nullptr;
    _createTime = GetCurrentMilisecond();
    _startTime = 0;
    _endTime = 0;
    _isDone = false;
    _isStarted = false;
    _isFault = false;
}

double BGTaskExecutionInfo::CreateTime() const {
    Lock lock(_mutex);
    return _createTime;
}
double BGTaskExecutionInfo::StartTime() const {
    Lock lock(_mutex);
    return _startTime;
}
double BGTaskExecutionInfo::EndTime() const {
    Lock lock(_mutex);
    return _endTime;
}
bool BGTaskExecutionInfo::IsDone() const {
    Lock lock(_mutex);
    return _isDone;
}
bool BGTaskExecutionInfo::IsStarted() const {
    Lock lock(_mutex);
    return _isStarted;
}
bool BGTaskExecutionInfo::IsFault() const {
    Lock lock(_mutex);
    return _isFault;
}
bool BGTaskExecutionInfo::IsRunning() const {
    Lock lock(_mutex);
    return _isStarted && !_isDone;
}
std::exception_ptr BGTaskExecutionInfo::Exception() const {
    Lock lock(_mutex);
    return _exception;
}
// Milliseconds in three cases: fixed once done, 0 before the start, and still growing while
// running. Started at 1,000,000 and read at 1,001,500, it gives 1500. The flags are read directly
// because IsDone would lock the mutex a second time.
double BGTaskExecutionInfo::ExecutionTime() const {
    Lock lock(_mutex);
    if (_isDone)
        return _endTime - _startTime;
    if (!_isStarted)
        return 0;
    return GetCurrentMilisecond() - _startTime;
}
double BGTaskExecutionInfo::QueueTime() const {
    Lock lock(_mutex);
    return _startTime - _createTime;
}
double BGTaskExecutionInfo::TotalTaskTime() const {
    Lock lock(_mutex);
    return _endTime - _createTime;
}

// Only passes the request to the arguments. The record's own flags do not change, so nobody in
// Wait is woken by this.
void BGTaskExecutionInfo::Cancel() {
    if (BGTaskArguments* args = Args())
        args->Cancel();
}

bool BGTaskExecutionInfo::Wait(std::optional<std::chrono::milliseconds> timeout) const {
    // Workers are started by the host's frame step, which cannot run while the main thread waits here.
    if (engine::MainThread::IsMainThread())
        BackgroundWorkerTask::StartIdleWorkers();
    std::unique_lock lock(_mutex);
    if (!timeout) {
        // The flag is tested under the lock before sleeping, so a task that finished earlier
        // returns at once. Without a timeout the result is always true; with one, false means the
        // time ran out first.
        _doneChanged.wait(lock, [this] { return _isDone; });
        return true;
    }
    return _doneChanged.wait_for(lock, *timeout, [this] { return _isDone; });
}

void BGTaskExecutionInfo::Start() {
    if (_action) {
        {
            // Released before the action runs, so other threads can read the state of a running
            // task.
            Lock lock(_mutex);
            _isStarted = true;
            _startTime = GetCurrentMilisecond();
        }
        std::exception_ptr failure;
        try {
            _action(*Args());
        } catch (...) {
            // Kept for Exception and the callbacks, so a throwing action does not unwind into the
            // worker loop.
            failure = std::current_exception();
        }
        Lock lock(_mutex);
        if (failure) {
            _exception = failure;
            _isFault = true;
        }
        _endTime = GetCurrentMilisecond();
    } else {
        Lock lock(_mutex);
        _isFault = true;
        _exception = std::make_exception_ptr(engine::NullReferenceError("No action specified. Nothing to run..."));
    }
    Finish();
}

// The started flag stays false and both run stamps stay 0, which tells an abandoned job from one
// that ran and failed.
void BGTaskExecutionInfo::Abandon() {
    {
        Lock lock(_mutex);
        _isFault = true;
        _exception = std::make_exception_ptr(
            engine::InvalidOperationError("The task was cancelled with its worker before it started."));
    }
    Finish();
}

void BGTaskExecutionInfo::Finish() {
    if (Args() != nullptr && !Args()->OnFinishedCallBack().empty()) {
        // Shared ownership matters for the posted case: the round may run after every other holder
        // has let go of the task.
        const std::shared_ptr<BGTaskArguments> args = TaskArgs();
        const std::exception_ptr exception = Exception();
        const auto round = [args, exception](std::vector<std::exception_ptr>* failures) {
            for (const BGTaskFinished& callback : args->OnFinishedCallBack()) {
                // Caught separately for each callback, so one that throws does not keep the rest
                // from being told.
                try {
                    if (callback)
                        callback(args->StateObject(), exception);
                } catch (...) {
                    if (failures != nullptr)
                        failures->push_back(std::current_exception());
                }
            }
        };
        engine::SynchronizationContext* context = args->SyncContext();
        // Only the main context is posted to. Any other context, or none, has the callbacks run
        // here on the finishing thread.
        if (context != nullptr && context == engine::SynchronizationContext::Main()) {
            context->Post([round] { round(nullptr); });
        } else {
            std::vector<std::exception_ptr> failures;
            round(&failures);
            for (const std::exception_ptr& failure : failures)
                engine::Log::Error("[BGTaskExecutionInfo] Cannot invoke all end-task call back: " +
                                   engine::ExceptionText(failure));
        }
    }
    {
        Lock lock(_mutex);
        // Set after the callbacks, so those run on this thread have ended when Wait returns, while
        // posted ones may still be pending. A callback run here must not wait for its own task, as
        // the flag could then never be set.
        _isDone = true;
    }
    _doneChanged.notify_all();
}

namespace BGTaskExecutionInfoExtension {
// These helpers accept null and treat it as not valid, done, started or faulted, so the null that
// StartTask returns for an empty action can be passed straight in.
bool IsTaskValid(const BGTaskExecutionInfo* task) {
    return task != nullptr;
}
bool IsTaskDone(const BGTaskExecutionInfo* task) {
    return task != nullptr && task->IsDone();
}
bool IsTaskStarted(const BGTaskExecutionInfo* task) {
    return task != nullptr && task->IsStarted();
}
bool IsTaskFaulted(const BGTaskExecutionInfo* task) {
    return task != nullptr && task->IsFault();
}
void Join(const BGTaskExecutionInfo* task) {
    // Null returns at once; otherwise this waits without a time limit.
    if (task != nullptr)
        task->Wait();
}
} // namespace BGTaskExecutionInfoExtension

} // namespace Kestrov::Utilities::Threading
