/*
 * Holds the parts of the routine machinery that need the scheduler's definition or are kept out of
 * the header. Nested routines share the state of the outermost one, and its `leaf` names the frame
 * to resume next. Condition and operation waits are turned into predicates here.
 */
#include "engine/runtime/routine.h"

#include "engine/base/error.h"
#include "engine/runtime/routine_scheduler.h"

namespace engine {

namespace detail {

void SetRoutineLeaf(RoutineState* state, std::coroutine_handle<> leaf) noexcept {
    state->leaf = leaf;
}

void MarkRoutineFinished(RoutineState* state) noexcept {
    state->finished = true;
}

bool RoutineHasEnded(const RoutineState* state) noexcept {
    return state->ended;
}

} // namespace detail

std::coroutine_handle<> NestedRoutineAwaiter::await_suspend(Routine::Handle parent) noexcept {
    Routine::promise_type& childPromise = child._handle.promise();
    // With the shared state, a wait inside the child suspends the whole routine; `parent` is where
    // the child's final suspend returns to.
    childPromise.state = parent.promise().state;
    childPromise.parent = parent;
    detail::SetRoutineLeaf(childPromise.state, child._handle);
    // Returning the handle starts the child at once, without growing the stack.
    return child._handle;
}

void NestedRoutineAwaiter::await_resume() {
    // An empty child was not run and has no promise to read.
    if (child._handle && child._handle.promise().exception)
        std::rethrow_exception(child._handle.promise().exception);
}

void RoutineHandle::Stop() const {
    // An ended routine has no scheduler to ask, so stopping it again does nothing.
    if (_state && !_state->ended && _state->scheduler != nullptr)
        _state->scheduler->Stop(*this);
}

std::uint32_t RoutineHandle::OwnerId() const noexcept {
    return _state ? _state->ownerId : 0;
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) const {
    if (!wait.predicate)
        throw ArgumentNullError("predicate");
    return {detail::RoutineWait::Until, 0.0, std::move(wait.predicate)};
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(WaitWhile wait) const {
    if (!wait.predicate)
        throw ArgumentNullError("predicate");
    return {detail::RoutineWait::While, 0.0, std::move(wait.predicate)};
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(const AsyncOperation& operation) const {
    if (!operation)
        throw ArgumentNullError("operation");
    // The captured copy keeps the operation's state alive while waiting. If it is already done,
    // the first test holds and the routine does not suspend.
    return {detail::RoutineWait::Until, 0.0, [operation] { return operation.isDone(); }};
}

} // namespace engine
