#pragma once
// An asynchronous engine operation (a scene load, later an asset load): a cheap handle over shared
// state, default unset, as the original hands out a reference or null.
//
// Choices:
// - `progress` runs from 0 to 1; an operation whose activation is held stays at 0.9 until
//   `allowSceneActivation` is set (the scene manager drives this).
// - `completed` is raised once, on the main thread, when the operation finishes; a listener added
//   after that is not called (OnCompleted calls at once in that case).
// - Awaiting tasks resume through the main thread's synchronisation context, so they run in the
//   dispatcher step of the frame in which the operation finished, never inside the operation's own
//   step; a routine waiting for it resumes in the routine step.

#include "engine/base/event.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation;

namespace detail {
struct AsyncOperationState;
}

class AsyncOperation {
public:
    AsyncOperation() noexcept = default;
    // A new pending operation (for the engine modules that run one).
    static AsyncOperation Create();

    bool IsSet() const noexcept { return _state != nullptr; }
    explicit operator bool() const noexcept { return IsSet(); }

    // The reads of an unset operation give the values of a finished one that never started: 0,
    // done false, activation allowed.
    float progress() const noexcept;
    bool isDone() const noexcept;
    bool allowSceneActivation() const noexcept;
    void SetAllowSceneActivation(bool allow) const;
    int priority() const noexcept;
    void SetPriority(int value) const;

    // InvalidOperationError when unset.
    Event<const AsyncOperation&>& completed() const;
    // Calls `callback` when the operation completes, or at once when it already has.
    void OnCompleted(std::function<void(const AsyncOperation&)> callback) const;

    // For the module driving the operation.
    void SetProgress(float value) const;
    // Sets progress 1 and done, raises `completed`, then releases awaiting tasks. Completing twice
    // does nothing.
    void Complete() const;

    friend bool operator==(const AsyncOperation& a, const AsyncOperation& b) noexcept { return a._state == b._state; }

    // co_await support for Task (engine/runtime/task.h): resumes the frame through the main context.
    void AddWaitingFrame(std::coroutine_handle<> frame) const;

private:
    std::shared_ptr<detail::AsyncOperationState> _state;
};

} // namespace engine
