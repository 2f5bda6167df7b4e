#pragma once
// A one-shot work item run on the system thread pool, with a guarded state (created, started, done),
// millisecond stamps, fault capture and a completion callback posted to the synchronisation context
// of the creating thread (or called on the pool thread when there is none).
//
// Choices:
// - Made through Create (the queued work keeps the thread alive); Run returns the same object.
// - A second Run while the work is queued but not yet started is refused like one while it runs.
// - The start step clears the previous run's exception, so a clean rerun reports none.
// - Stamps come from detail::CurrentMillisecond (wall-clock based, monotonic in between).
// - A context that is no longer the world's main context is not posted to; the callback is then
//   called on the pool thread.

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {
class SynchronizationContext;
}

namespace Kestrov::Utilities::Threading {

class PromisedThread : public std::enable_shared_from_this<PromisedThread> {
    struct PassKey {};

public:
    using ActionType = std::function<void(const std::any& args)>;
    using CompletionDelegate = std::function<void(const std::any& args, std::exception_ptr exception)>;

    PromisedThread(PassKey, ActionType action, CompletionDelegate onCompleted, std::any args,
                   engine::SynchronizationContext* context);

    static std::shared_ptr<PromisedThread> Create(ActionType action, CompletionDelegate onCompleted, std::any args,
                                                  engine::SynchronizationContext* context);
    static std::shared_ptr<PromisedThread> Create(ActionType action, CompletionDelegate onCompleted, std::any args,
                                                  bool callCompleteOnCreationThread);
    static std::shared_ptr<PromisedThread> Create(ActionType action, CompletionDelegate onCompleted,
                                                  bool callCompleteOnCreationThread = true);
    static std::shared_ptr<PromisedThread> Create(ActionType action);
    static std::shared_ptr<PromisedThread> Create(ActionType action, CompletionDelegate onCompleted, std::any args);

    std::shared_ptr<PromisedThread> Run();

    const ActionType& Action() const noexcept { return _action; }
    const CompletionDelegate& OnCompleted() const noexcept { return _onCompleted; }
    const std::any& Args() const noexcept { return _args; }

    bool IsValid() const noexcept { return static_cast<bool>(_action); }
    bool IsStarted() const;
    bool IsDone() const;
    bool IsFault() const;
    std::exception_ptr Exception() const;

    double CreationTimeStamp() const;
    double StartedTimeStamp() const;
    double EndTimeStamp() const;
    double WaitedTime() const;
    double ExectionTime() const;
    double TotalExecutionTime() const;

    static double GetCurrentMilisecond();

private:
    enum class ThreadState { Created = 0, Started = 1, Done = 2 };

    void WorkProcess();
    void StartAction();
    void CompleteAction();

    ActionType _action;
    CompletionDelegate _onCompleted;
    std::any _args;
    engine::SynchronizationContext* _context = nullptr;
    mutable std::recursive_mutex _syncRoot;
    ThreadState _currentState = ThreadState::Created;
    bool _queued = false;
    double _creationTimeStamp = 0;
    double _startedTimeStamp = -1;
    double _endTimeStamp = -1;
    bool _isFault = false;
    std::exception_ptr _exception;
};

namespace PromisedThreadUtils {
bool IsThreadValid(const PromisedThread* thread);
bool IsThreadDone(const PromisedThread* thread);
bool IsThreadStarted(const PromisedThread* thread);
bool IsThreadFault(const PromisedThread* thread);
} // namespace PromisedThreadUtils

} // namespace Kestrov::Utilities::Threading
