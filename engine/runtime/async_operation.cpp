/*
 * Implements a handle whose copies share one state block, so whoever drives an operation and
 * whoever waits for it see the same progress. Reads on an unset handle fall back to defaults,
 * while changes and registrations throw. Waiters come in two kinds, listeners and suspended
 * coroutine frames, and both are released by the single transition to done in `Complete`.
 */
#include "engine/runtime/async_operation.h"

#include "engine/base/error.h"
#include "engine/runtime/suspended_frame.h"
#include "engine/runtime/synchronization_context.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace detail {
struct AsyncOperationState {
    float progress = 0.0f;
    bool done = false;
    bool allowSceneActivation = true;
    int priority = 0;
    Event<const AsyncOperation&> completed;
    std::vector<SuspendedFrame> waiting;
};
} // namespace detail

AsyncOperation AsyncOperation::Create() {
    AsyncOperation op;
    op._state = std::make_shared<detail::AsyncOperationState>();
    return op;
}

float AsyncOperation::progress() const noexcept {
    return _state ? _state->progress : 0.0f;
}
bool AsyncOperation::isDone() const noexcept {
    return _state && _state->done;
}
bool AsyncOperation::allowSceneActivation() const noexcept {
    // Unset counts as allowed, matching the default of a new state.
    return !_state || _state->allowSceneActivation;
}
int AsyncOperation::priority() const noexcept {
    return _state ? _state->priority : 0;
}

void AsyncOperation::SetAllowSceneActivation(bool allow) const {
    if (!_state)
        throw InvalidOperationError("The operation is not set.");
    _state->allowSceneActivation = allow;
}

void AsyncOperation::SetPriority(int value) const {
    if (!_state)
        throw InvalidOperationError("The operation is not set.");
    _state->priority = value;
}

Event<const AsyncOperation&>& AsyncOperation::completed() const {
    if (!_state)
        throw InvalidOperationError("The operation is not set.");
    return _state->completed;
}

void AsyncOperation::OnCompleted(std::function<void(const AsyncOperation&)> callback) const {
    // The callback is checked before the state, so an empty one is reported even on an unset
    // handle.
    if (!callback)
        throw ArgumentNullError("callback");
    if (!_state)
        throw InvalidOperationError("The operation is not set.");
    if (_state->done) {
        callback(*this);
        return;
    }
    // Still pending: the callback joins the same event that `Complete` raises.
    _state->completed.AddListener(std::move(callback));
}

void AsyncOperation::SetProgress(float value) const {
    if (!_state)
        throw InvalidOperationError("The operation is not set.");
    // Values outside the range are clamped, so 1.5 is stored as 1. Once done, the value is frozen
    // at the 1 set by `Complete`.
    if (!_state->done)
        _state->progress = std::clamp(value, 0.0f, 1.0f);
}

void AsyncOperation::Complete() const {
    if (!_state)
        throw InvalidOperationError("The operation is not set.");
    if (_state->done)
        return;
    _state->progress = 1.0f;
    // Set before the listeners run: one that calls `Complete` again returns early, and one that
    // calls `OnCompleted` is served at once.
    _state->done = true;
    // Keep the state alive through the listeners: one of them may drop the last other handle.
    const AsyncOperation self = *this;
    // Taken out before the listeners run, so the loop below works on a local list and need not
    // touch `_state`, whose handle may be gone by then.
    std::vector<detail::SuspendedFrame> waiting = std::move(_state->waiting);
    _state->waiting.clear();
    self._state->completed.Invoke(self);
    SynchronizationContext* context = SynchronizationContext::Main();
    for (detail::SuspendedFrame& frame : waiting) {
        // Without a main context there is nowhere to post, so the frame resumes right here, inside
        // this call.
        if (context == nullptr) {
            frame.Resume();
            continue;
        }
        // Shared ownership keeps the lambda copyable and the frame alive until the posted callback
        // is released.
        auto owned = std::make_shared<detail::SuspendedFrame>(std::move(frame));
        context->Post([owned] { owned->Resume(); });
    }
}

void AsyncOperation::AddWaitingFrame(std::coroutine_handle<> frame) const {
    if (!_state)
        throw InvalidOperationError("The operation is not set.");
    _state->waiting.emplace_back(frame);
}

} // namespace engine
