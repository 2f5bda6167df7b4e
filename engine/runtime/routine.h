#pragma once
// Routines: C++20 coroutines that a behaviour starts and the world resumes after the wait they ask
// for. A routine is a function returning `Routine`; `co_await` one of the waits below suspends it.
//
//     engine::Routine Blink(engine::Ref<Lamp> lamp) {
//         while (true) {
//             lamp->Toggle();
//             co_await engine::WaitSeconds{0.5f};
//         }
//     }
//
// Choices where engine.md is silent:
// - Every wait resumes at the earliest in the next frame (a zero or negative WaitSeconds too); an
//   EndOfFrame wait made before the drawing phase resumes in the same frame; a NextPhysicsStep wait
//   resumes after the next physics step, which may come in the same frame when asked before it.
// - A routine waiting for another routine (`co_await handle`) resumes in the routine phase once the
//   other has ended in any way (finished, stopped, its behaviour gone); waiters woken before or
//   during that phase resume in the same frame, so chains cascade within a frame.
// - WaitUntil / WaitWhile test their condition at once (no suspension when it already holds) and
//   then once per frame in the routine phase.
// - A nested routine (`co_await Child()`) runs its first step at once, inside the parent; an
//   exception it throws reaches the parent. An exception that leaves the outermost routine is
//   logged as an error and ends that routine.
// - Stopping a routine destroys its frames (locals' destructors run, nothing else of its body);
//   a routine stopped while running (itself, or from something it called) stops at its next wait.
// - A RoutineHandle is a main-thread value; it keeps a small state alive, never the frames.

#include "engine/runtime/async_operation.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class RoutineHandle;
class RoutineScheduler;

// Waits a routine may ask for.
struct NextFrame {};
struct WaitSeconds {
    float seconds = 0.0f;
};
struct WaitSecondsRealtime {
    float seconds = 0.0f;
};
struct EndOfFrame {};
struct NextPhysicsStep {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

namespace detail {

enum class RoutineWait : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    PhysicsStep,
    Until,
    While,
    Routine,
    Ready,
};

struct RoutineState;
inline void AddRef(RoutineState* state) noexcept;
inline void Release(RoutineState* state) noexcept;

// Intrusive, non-atomic pointer to a routine's state (routines live on the main thread).
class RoutineStatePtr {
public:
    RoutineStatePtr() noexcept = default;
    explicit RoutineStatePtr(RoutineState* state) noexcept : _state(state) {
        if (_state)
            AddRef(_state);
    }
    RoutineStatePtr(const RoutineStatePtr& other) noexcept : RoutineStatePtr(other._state) {}
    RoutineStatePtr(RoutineStatePtr&& other) noexcept : _state(std::exchange(other._state, nullptr)) {}
    RoutineStatePtr& operator=(RoutineStatePtr other) noexcept {
        std::swap(_state, other._state);
        return *this;
    }
    ~RoutineStatePtr() {
        if (_state)
            Release(_state);
    }
    RoutineState* get() const noexcept { return _state; }
    RoutineState* operator->() const noexcept { return _state; }
    explicit operator bool() const noexcept { return _state != nullptr; }
    friend bool operator==(const RoutineStatePtr& a, const RoutineStatePtr& b) noexcept { return a._state == b._state; }

private:
    RoutineState* _state = nullptr;
};

// Out of line, in routine_scheduler.cpp.
void SuspendRoutine(RoutineState* state, RoutineWait wait, double seconds, std::function<bool()> predicate);
void SetRoutineLeaf(RoutineState* state, std::coroutine_handle<> leaf) noexcept;
void MarkRoutineFinished(RoutineState* state) noexcept;
bool RoutineHasEnded(const RoutineState* state) noexcept;
// False when the target has already ended (the waiter goes on at once).
bool WaitForRoutine(RoutineState* waiter, RoutineState* target);

struct RoutineWaitAwaiter {
    RoutineWait wait;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const {
        if (wait == RoutineWait::Until)
            return predicate();
        if (wait == RoutineWait::While)
            return !predicate();
        return false;
    }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        SuspendRoutine(frame.promise().state, wait, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

} // namespace detail

// The coroutine type of a routine. Move-only; owns its frame until it is started.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // True while this holds a routine that has not been started.
    bool IsValid() const noexcept { return static_cast<bool>(_handle); }

private:
    friend class RoutineScheduler;
    friend struct NestedRoutineAwaiter;
    explicit Routine(Handle handle) noexcept : _handle(handle) {}
    void Reset() noexcept {
        if (_handle)
            std::exchange(_handle, {}).destroy();
    }
    Handle Release() noexcept { return std::exchange(_handle, {}); }

    Handle _handle;
};

// Runs a nested routine inside the awaiting one.
struct NestedRoutineAwaiter {
    Routine child;

    bool await_ready() const noexcept { return !child.IsValid(); }
    std::coroutine_handle<> await_suspend(Routine::Handle parent) noexcept;
    void await_resume();
};

// A started routine; default unset. Awaiting it in a routine waits until it has ended.
class RoutineHandle {
public:
    RoutineHandle() noexcept = default;

    bool IsSet() const noexcept { return static_cast<bool>(_state); }
    // Started and not yet ended.
    bool IsRunning() const noexcept { return _state && !detail::RoutineHasEnded(_state.get()); }
    // Stops the routine (see RoutineScheduler::Stop); nothing for an unset or ended one.
    void Stop() const;
    // The instance id of the behaviour that runs it (0 for none).
    std::uint32_t OwnerId() const noexcept;

    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) noexcept { return a._state == b._state; }

private:
    friend class RoutineScheduler;
    friend struct Routine::promise_type;
    explicit RoutineHandle(detail::RoutineStatePtr state) noexcept : _state(std::move(state)) {}
    detail::RoutineStatePtr _state;
};

struct RoutineHandleAwaiter {
    detail::RoutineStatePtr target;

    bool await_ready() const noexcept { return !target || detail::RoutineHasEnded(target.get()); }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> frame) {
        return detail::WaitForRoutine(frame.promise().state, target.get());
    }
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    detail::RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr exception;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle frame) noexcept {
            promise_type& promise = frame.promise();
            if (promise.parent) {
                detail::SetRoutineLeaf(promise.state, promise.parent);
                return promise.parent;
            }
            detail::MarkRoutineFinished(promise.state);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    detail::RoutineWaitAwaiter await_transform(NextFrame) const { return {detail::RoutineWait::NextFrame, 0.0, {}}; }
    detail::RoutineWaitAwaiter await_transform(WaitSeconds wait) const {
        return {detail::RoutineWait::Seconds, static_cast<double>(wait.seconds), {}};
    }
    detail::RoutineWaitAwaiter await_transform(WaitSecondsRealtime wait) const {
        return {detail::RoutineWait::SecondsRealtime, static_cast<double>(wait.seconds), {}};
    }
    detail::RoutineWaitAwaiter await_transform(EndOfFrame) const { return {detail::RoutineWait::EndOfFrame, 0.0, {}}; }
    detail::RoutineWaitAwaiter await_transform(NextPhysicsStep) const {
        return {detail::RoutineWait::PhysicsStep, 0.0, {}};
    }
    detail::RoutineWaitAwaiter await_transform(WaitUntil wait) const;
    detail::RoutineWaitAwaiter await_transform(WaitWhile wait) const;
    // Resumes in the routine phase of the frame in which the operation is done.
    detail::RoutineWaitAwaiter await_transform(const AsyncOperation& operation) const;
    NestedRoutineAwaiter await_transform(Routine&& child) const noexcept { return {std::move(child)}; }
    RoutineHandleAwaiter await_transform(const RoutineHandle& handle) const noexcept { return {handle._state}; }
};

namespace detail {

// The state behind a RoutineHandle (one per started outermost routine). Defined here so that the
// handles' reference counting inlines; only the scheduler changes it.
struct RoutineState {
    std::uint32_t refs = 0;
    RoutineScheduler* scheduler = nullptr; // none once ended
    Routine::Handle root;                  // owned while running
    std::coroutine_handle<> leaf;          // the innermost nested routine: the one to resume
    std::uint32_t ownerId = 0;
    RoutineWait wait = RoutineWait::None;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool ended = false;
    double due = 0.0;
    std::uint64_t frameStamp = 0;
    std::function<bool()> predicate;
    std::vector<RoutineStatePtr> waiters;
    // The scheduler's list of live routines (it holds one reference for each).
    RoutineState* prev = nullptr;
    RoutineState* next = nullptr;
};

inline void AddRef(RoutineState* state) noexcept {
    ++state->refs;
}

inline void Release(RoutineState* state) noexcept {
    if (--state->refs == 0)
        delete state;
}

} // namespace detail

} // namespace engine
