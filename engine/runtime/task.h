#pragma once
// Task<T>: an asynchronous task on the main thread, in the managed runtime's async style.
//
//     engine::Task<int> LoadCount() {
//         co_await engine::WaitSecondsRealtime{1.0f};     // real-time delay
//         co_await engine::SceneManager::LoadSceneAsync("Gameplay");
//         co_return 3;
//     }
//
// Choices where engine.md is silent:
// - A task starts at once and runs synchronously until its first wait, as an async method does.
// - It may await NextFrame{}, WaitSecondsRealtime{s} (the real-time delay), WaitSeconds{s} (scaled),
//   an AsyncOperation, and another Task. Timed and frame waits resume in the world's task step
//   (phase 4, after the routines, before the dispatcher pump); an async operation resumes it
//   through the main context's pump; awaiting a task that has not finished resumes the awaiting
//   one directly when it finishes (on the main thread, where every task runs).
// - The Task object is a handle: dropping it does not cancel the work (fire and forget). A task
//   that ends in an exception nobody observed (no await, no Result) logs it as an error when both
//   the work has ended and the handle is gone.
// - When the world ends while a task waits, its frame is destroyed (locals' destructors run) and
//   the task counts as abandoned: IsDone stays false and Result throws InvalidOperationError; the
//   tasks awaiting it are abandoned too.
// - Tasks live on the main thread; their handles are not shared across threads.

#include "engine/base/error.h"
#include "engine/runtime/async_operation.h"
#include "engine/runtime/routine.h"
#include "engine/runtime/suspended_frame.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

template <class T = void>
class Task;

namespace detail {

enum class TaskStatus : std::uint8_t { Running, Succeeded, Faulted, Abandoned };

class TaskStateBase {
public:
    std::uint32_t refs = 0;
    TaskStatus status = TaskStatus::Running;
    bool detached = false;
    bool observed = false;
    std::exception_ptr exception;
    SuspendedFrame continuation;

    bool IsFinished() const noexcept { return status == TaskStatus::Succeeded || status == TaskStatus::Faulted; }
    // Logs a stray exception once the task has faulted, nobody observed it and the handle is gone.
    void ReportIfStray() noexcept;
    [[noreturn]] static void ThrowNotFinished();
    [[noreturn]] static void ThrowAbandoned();
    static void SuspendOnScheduler(std::coroutine_handle<> frame, RoutineWait wait, double seconds);

protected:
    ~TaskStateBase() = default;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
};

template <class T>
class TaskStatePtr {
public:
    TaskStatePtr() noexcept = default;
    explicit TaskStatePtr(TaskState<T>* state) noexcept : _state(state) {
        if (_state)
            ++_state->refs;
    }
    TaskStatePtr(const TaskStatePtr& other) noexcept : TaskStatePtr(other._state) {}
    TaskStatePtr(TaskStatePtr&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    TaskStatePtr& operator=(TaskStatePtr other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~TaskStatePtr() {
        if (_state && --_state->refs == 0)
            delete _state;
    }
    TaskState<T>* get() const noexcept { return _state; }
    TaskState<T>* operator->() const noexcept { return _state; }
    explicit operator bool() const noexcept { return _state != nullptr; }

private:
    TaskState<T>* _state = nullptr;
};

struct TaskWaitAwaiter {
    RoutineWait wait;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> frame) const { TaskStateBase::SuspendOnScheduler(frame, wait, seconds); }
    void await_resume() const noexcept {}
};

struct AsyncOperationAwaiter {
    AsyncOperation operation;
    bool await_ready() const noexcept { return !operation || operation.isDone(); }
    void await_suspend(std::coroutine_handle<> frame) const { operation.AddWaitingFrame(frame); }
    AsyncOperation await_resume() const noexcept { return operation; }
};

template <class T, bool Move>
struct TaskAwaiter {
    TaskStatePtr<T> state;

    bool await_ready() const noexcept { return !state || state->status != TaskStatus::Running; }
    void await_suspend(std::coroutine_handle<> frame) noexcept { state->continuation = SuspendedFrame(frame); }
    decltype(auto) await_resume() {
        if (!state)
            throw ArgumentNullError("task");
        if (state->status == TaskStatus::Abandoned)
            TaskStateBase::ThrowAbandoned();
        state->observed = true;
        if (state->status == TaskStatus::Faulted)
            std::rethrow_exception(state->exception);
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (Move) {
            return T(std::move(*state->value));
        } else {
            return T(*state->value);
        }
    }
};

template <class T>
struct TaskPromiseBase {
    TaskStatePtr<T> state{new TaskState<T>()};

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> frame) noexcept {
            // Locals only after destroy(): the frame and its promise are gone.
            TaskStatePtr<T> finished = std::move(frame.promise().state);
            std::coroutine_handle<> next = finished->continuation.Release();
            frame.destroy();
            finished->ReportIfStray();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept {
        state->exception = std::current_exception();
        state->status = TaskStatus::Faulted;
    }

    TaskWaitAwaiter await_transform(NextFrame) const noexcept { return {RoutineWait::NextFrame, 0.0}; }
    TaskWaitAwaiter await_transform(WaitSeconds wait) const noexcept {
        return {RoutineWait::Seconds, static_cast<double>(wait.seconds)};
    }
    TaskWaitAwaiter await_transform(WaitSecondsRealtime wait) const noexcept {
        return {RoutineWait::SecondsRealtime, static_cast<double>(wait.seconds)};
    }
    AsyncOperationAwaiter await_transform(const AsyncOperation& operation) const noexcept { return {operation}; }
    template <class U>
    TaskAwaiter<U, true> await_transform(Task<U>&& task) const noexcept;
    template <class U>
    TaskAwaiter<U, false> await_transform(Task<U>& task) const noexcept;

    ~TaskPromiseBase() {
        // Destroyed while waiting (its waiting queue was dropped): abandon it and whoever awaits it.
        if (state && state->status == TaskStatus::Running) {
            state->status = TaskStatus::Abandoned;
            state->continuation.Reset();
        }
    }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    Task<T> get_return_object() noexcept;
    template <class U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
        this->state->status = TaskStatus::Succeeded;
    }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {
        state->value.emplace(true);
        state->status = TaskStatus::Succeeded;
    }
};

} // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;

    Task() noexcept = default;
    Task(Task&& other) noexcept = default;
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Detach();
            _state = std::move(other._state);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Detach(); }

    bool IsSet() const noexcept { return static_cast<bool>(_state); }
    // Finished, successfully or with an exception.
    bool IsDone() const noexcept { return _state && _state->IsFinished(); }
    bool IsFaulted() const noexcept { return _state && _state->status == detail::TaskStatus::Faulted; }
    bool IsAbandoned() const noexcept { return _state && _state->status == detail::TaskStatus::Abandoned; }
    // The result: rethrows the task's exception; InvalidOperationError while it has not finished.
    decltype(auto) Result() {
        if (!_state)
            throw InvalidOperationError("The task is not set.");
        if (_state->status == detail::TaskStatus::Abandoned)
            detail::TaskStateBase::ThrowAbandoned();
        if (!_state->IsFinished())
            detail::TaskStateBase::ThrowNotFinished();
        _state->observed = true;
        if (_state->status == detail::TaskStatus::Faulted)
            std::rethrow_exception(_state->exception);
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            return static_cast<const T&>(*_state->value);
        }
    }
    // Lets the task run on without this handle (what dropping it does).
    void Forget() noexcept { Detach(); }

private:
    template <class U>
    friend struct detail::TaskPromise;
    template <class U>
    friend struct detail::TaskPromiseBase;
    explicit Task(detail::TaskStatePtr<T> state) noexcept : _state(std::move(state)) {}
    void Detach() noexcept {
        if (!_state)
            return;
        _state->detached = true;
        _state->ReportIfStray();
        _state = {};
    }

    detail::TaskStatePtr<T> _state;
};

namespace detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(this->state);
}

inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(this->state);
}

template <class T>
template <class U>
TaskAwaiter<U, true> TaskPromiseBase<T>::await_transform(Task<U>&& task) const noexcept {
    return {task._state};
}

template <class T>
template <class U>
TaskAwaiter<U, false> TaskPromiseBase<T>::await_transform(Task<U>& task) const noexcept {
    return {task._state};
}

} // namespace detail

} // namespace engine
