#pragma once
// The records of the background worker pool: a task's arguments (sender, state object, cancel flag,
// finished callbacks and the context they are posted to) and its execution record (body, name,
// stamps, outcome).
//
// Choices:
// - Records are shared (std::shared_ptr): the caller, the queue and the worker hold the same one.
// - Wait blocks until the record is done (or the time-out passes) instead of returning at once; on the
//   main thread it first starts idle workers that have jobs, as the host's frame step would.
// - Stamps come from detail::CurrentMillisecond (wall-clock based, monotonic in between).

#include "engine/base/delegate.h"

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class SynchronizationContext;
}

namespace Kestrov::Utilities::Threading {

class BGTaskArguments;
using BGTaskStart = std::function<void(BGTaskArguments& args)>;
using BGTaskFinished = std::function<void(const std::any& stateObject, std::exception_ptr exception)>;

class BGTaskArguments {
public:
    // The context is the caller's current synchronisation context unless given.
    explicit BGTaskArguments(std::any sender = {}, std::any stateObject = {},
                             std::vector<BGTaskFinished> onFinish = {});
    BGTaskArguments(std::any sender, std::any stateObject, std::vector<BGTaskFinished> onFinish,
                    bool invokeCallbackOnCallerThread);
    BGTaskArguments(std::any sender, std::any stateObject, std::vector<BGTaskFinished> onFinish,
                    engine::SynchronizationContext* syncContext);

    const std::any& sender() const noexcept { return _sender; }
    const std::any& StateObject() const noexcept { return _stateObject; }
    const std::vector<BGTaskFinished>& OnFinishedCallBack() const noexcept { return _onFinishedCallBack; }
    engine::SynchronizationContext* SyncContext() const noexcept { return _syncContext; }
    bool signalCancel() const noexcept { return _signalCancel.load(std::memory_order_acquire); }
    void Cancel() noexcept { _signalCancel.store(true, std::memory_order_release); }

private:
    std::any _sender;
    std::any _stateObject;
    std::vector<BGTaskFinished> _onFinishedCallBack;
    engine::SynchronizationContext* _syncContext = nullptr;
    std::atomic<bool> _signalCancel{false};
};

class BGTaskExecutionInfo : public std::enable_shared_from_this<BGTaskExecutionInfo> {
public:
    BGTaskExecutionInfo() = default;
    explicit BGTaskExecutionInfo(BGTaskStart action, std::shared_ptr<BGTaskArguments> taskArgs = nullptr);

    std::string name;

    const BGTaskStart& action() const noexcept { return _action; }
    // The arguments; a record made with a body but none has its own (kept in the same allocation, and
    // the pointer shares the record's ownership). None for a record without a body.
    std::shared_ptr<BGTaskArguments> TaskArgs() const;

    double CreateTime() const;
    double StartTime() const;
    double EndTime() const;
    bool IsDone() const;
    bool IsStarted() const;
    bool IsFault() const;
    bool IsRunning() const;
    std::exception_ptr Exception() const;

    double ExecutionTime() const;
    double QueueTime() const;
    double TotalTaskTime() const;

    void ResetParameter();
    void Cancel();
    // Until done; false when the time-out passed first.
    bool Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt) const;

    // Runs the body on the calling thread, then the finished callbacks.
    void Start();
    // Ends a record that will never run (its worker was cancelled): faulted, callbacks told.
    void Abandon();

    static double GetCurrentMilisecond();

private:
    void Finish();

    BGTaskArguments* Args() const noexcept;

    BGTaskStart _action;
    std::shared_ptr<BGTaskArguments> _taskArgs;
    mutable BGTaskArguments _ownArgs;
    bool _usesOwnArgs = false;
    mutable std::mutex _mutex;
    mutable std::condition_variable _doneChanged;
    double _createTime = 0;
    double _startTime = 0;
    double _endTime = 0;
    bool _isDone = false;
    bool _isStarted = false;
    bool _isFault = false;
    std::exception_ptr _exception;
};

namespace BGTaskExecutionInfoExtension {
bool IsTaskValid(const BGTaskExecutionInfo* task);
bool IsTaskDone(const BGTaskExecutionInfo* task);
bool IsTaskStarted(const BGTaskExecutionInfo* task);
bool IsTaskFaulted(const BGTaskExecutionInfo* task);
// Waits for the task to end (a missing task returns at once).
void Join(const BGTaskExecutionInfo* task);
} // namespace BGTaskExecutionInfoExtension

} // namespace Kestrov::Utilities::Threading
