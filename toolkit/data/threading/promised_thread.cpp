/*
 * Runs a stored action on the thread pool and reports its end through an optional callback. Run
 * checks the state and queues WorkProcess, which goes through StartAction, the action and
 * CompleteAction in that order on the pool thread; with no action, or when queueing throws, Run
 * calls CompleteAction on the caller's thread instead. State, fault, exception and stamps are
 * shared between threads and guarded by _syncRoot, while the action, callback, arguments and
 * context are not reassigned after construction and are read without it.
 */
#include "toolkit/data/threading/promised_thread.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/synchronization_context.h"
#include "engine/runtime/thread_pool.h"
#include "toolkit/data/threading/milliseconds.h"

#include <algorithm>

namespace Kestrov::Utilities::Threading {

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
constexpr const char* kFullTypeName = "Kestrov.Utilities.Threading.PromisedThread";
} // namespace

PromisedThread::PromisedThread(PassKey, ActionType action, CompletionDelegate onCompleted, std::any args,
                               engine::SynchronizationContext* context)
    : _action(std::move(action)), _onCompleted(std::move(onCompleted)), _args(std::move(args)), _context(context),
      _creationTimeStamp(GetCurrentMilisecond()) {}

std::shared_ptr<PromisedThread> PromisedThread::Create(ActionType action, CompletionDelegate onCompleted, std::any args,
                                                       engine::SynchronizationContext* context) {
    return std::make_shared<PromisedThread>(PassKey{}, std::move(action), std::move(onCompleted), std::move(args),
                                            context);
}

// With true the context is read here, so this must be called on the thread that is to get the
// callback; with false it stays null and the callback is called directly.
std::shared_ptr<PromisedThread> PromisedThread::Create(ActionType action, CompletionDelegate onCompleted, std::any args,
                                                       bool callCompleteOnCreationThread) {
    return Create(std::move(action), std::move(onCompleted), std::move(args),
                  callCompleteOnCreationThread ? engine::SynchronizationContext::Current() : nullptr);
}

std::shared_ptr<PromisedThread> PromisedThread::Create(ActionType action, CompletionDelegate onCompleted,
                                                       bool callCompleteOnCreationThread) {
    return Create(std::move(action), std::move(onCompleted), std::any(), callCompleteOnCreationThread);
}

std::shared_ptr<PromisedThread> PromisedThread::Create(ActionType action) {
    return Create(std::move(action), {}, std::any(), engine::SynchronizationContext::Current());
}

// The arguments must be passed as a std::any object: a bare number such as 5 converts to bool more
// readily and picks the overload with callCompleteOnCreationThread.
std::shared_ptr<PromisedThread> PromisedThread::Create(ActionType action, CompletionDelegate onCompleted,
                                                       std::any args) {
    return Create(std::move(action), std::move(onCompleted), std::move(args),
                  engine::SynchronizationContext::Current());
}

double PromisedThread::GetCurrentMilisecond() {
    return detail::CurrentMillisecond();
}

std::shared_ptr<PromisedThread> PromisedThread::Run() {
    std::shared_ptr<PromisedThread> self = shared_from_this();
    {
        Lock lock(_syncRoot);
        // Started lasts until CompleteAction has ended, so a Run made from a callback called
        // directly on the pool thread returns without queueing. Once the state is Done the object
        // can be run again.
        if (_currentState == ThreadState::Started || _queued)
            return self;
        if (!_action) {
            _exception = std::make_exception_ptr(engine::NullReferenceError("No Action to execute..."));
            _isFault = true;
        } else {
            _queued = true;
        }
    }
    // Tested again after the lock is released, so that the callback is not called with _syncRoot
    // held.
    if (!_action) {
        CompleteAction();
        return self;
    }
    try {
        engine::ThreadPool::QueueUserWorkItem([self] { self->WorkProcess(); });
    } catch (...) {
        {
            Lock lock(_syncRoot);
            // Left set, this mark would make each later Run return at its first check.
            _queued = false;
            _exception = std::current_exception();
            _isFault = true;
        }
        CompleteAction();
    }
    return self;
}

void PromisedThread::StartAction() {
    Lock lock(_syncRoot);
    // Dropping the mark and setting Started under one lock leaves no moment in which Run could
    // find neither and queue the work twice.
    _queued = false;
    _currentState = ThreadState::Started;
    _isFault = false;
    _exception = nullptr;
    _startedTimeStamp = GetCurrentMilisecond();
    _endTimeStamp = -1;
}

void PromisedThread::WorkProcess() {
    StartAction();
    try {
        // Called without the lock, so other threads can read the state and stamps while the work
        // runs.
        _action(_args);
    } catch (...) {
        Lock lock(_syncRoot);
        _exception = std::current_exception();
        _isFault = true;
    }
    CompleteAction();
}

void PromisedThread::CompleteAction() {
    if (_onCompleted) {
        try {
            // Copied once and captured by value, so a posted callback reports this run's result
            // even if a rerun has cleared _exception by then.
            const std::exception_ptr exception = Exception();
            engine::SynchronizationContext* context = _context;
            if (context != nullptr && context == engine::SynchronizationContext::Main()) {
                std::shared_ptr<PromisedThread> self = shared_from_this();
                context->Post([self, exception] { self->_onCompleted(self->_args, exception); });
            } else {
                _onCompleted(_args, exception);
            }
        } catch (...) {
            engine::Log::Error(std::string("[") + kFullTypeName +
                               "] Cannot call complete: " + engine::ExceptionText(std::current_exception()));
        }
    }
    // Done is set after the callback was called or posted. A direct callback on the pool thread
    // therefore still reads IsStarted as true and its time counts into the end stamp, while a
    // posted one is not waited for.
    Lock lock(_syncRoot);
    _endTimeStamp = GetCurrentMilisecond();
    _currentState = ThreadState::Done;
}

bool PromisedThread::IsStarted() const {
    Lock lock(_syncRoot);
    return _currentState == ThreadState::Started;
}
bool PromisedThread::IsDone() const {
    Lock lock(_syncRoot);
    return _currentState == ThreadState::Done;
}
bool PromisedThread::IsFault() const {
    Lock lock(_syncRoot);
    return _isFault;
}
std::exception_ptr PromisedThread::Exception() const {
    Lock lock(_syncRoot);
    return _exception;
}
double PromisedThread::CreationTimeStamp() const {
    Lock lock(_syncRoot);
    return _creationTimeStamp;
}
double PromisedThread::StartedTimeStamp() const {
    Lock lock(_syncRoot);
    return _startedTimeStamp;
}
double PromisedThread::EndTimeStamp() const {
    Lock lock(_syncRoot);
    return _endTimeStamp;
}
double PromisedThread::WaitedTime() const {
    Lock lock(_syncRoot);
    if (_currentState != ThreadState::Created)
        return _startedTimeStamp - _creationTimeStamp;
    return GetCurrentMilisecond() - _creationTimeStamp;
}
double PromisedThread::ExectionTime() const {
    Lock lock(_syncRoot);
    // While the work runs the end stamp is -1: with a start of 1040 the difference is -1041, which
    // the max turns into 0.
    return std::max(_endTimeStamp - _startedTimeStamp, 0.0);
}
double PromisedThread::TotalExecutionTime() const {
    Lock lock(_syncRoot);
    // Counts from creation, not from the start: created at 1000, started at 1040 and ended at 1100
    // gives 100, where ExectionTime gives 60.
    return _currentState == ThreadState::Done ? _endTimeStamp - _creationTimeStamp : 0.0;
}

namespace PromisedThreadUtils {
// These helpers accept null and answer false for it, so a false from IsThreadDone does not prove
// that work is still going on.
bool IsThreadValid(const PromisedThread* thread) {
    return thread != nullptr && thread->IsValid();
}
bool IsThreadDone(const PromisedThread* thread) {
    return thread != nullptr && thread->IsDone();
}
bool IsThreadStarted(const PromisedThread* thread) {
    return thread != nullptr && thread->IsStarted();
}
bool IsThreadFault(const PromisedThread* thread) {
    return thread != nullptr && thread->IsFault();
}
} // namespace PromisedThreadUtils

} // namespace Kestrov::Utilities::Threading
