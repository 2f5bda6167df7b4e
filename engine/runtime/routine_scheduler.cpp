/*
 * Runs coroutine routines from a set of wait lists and resumes a list when the matching Resume
 * step is called. Start links a state into the live list and runs it to its first wait; Suspend
 * files the state under the kind of that wait. Resume carries a state on to its next wait, its end
 * or a requested stop, and End unlinks it, readies its waiters and destroys its frames. The lists
 * hold counted references, so an ended state stays valid there until a later pass drops it. Task
 * frames use a separate list, with no stop or owner.
 */
#include "engine/runtime/routine_scheduler.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/time.h"

#include <string>
#include <utility>

namespace engine {

namespace {
RoutineScheduler* g_current = nullptr;
} // namespace

namespace detail {

void SuspendRoutine(RoutineState* state, RoutineWait wait, double seconds, std::function<bool()> predicate) {
    state->scheduler->Suspend(state, wait, seconds, std::move(predicate));
}

// Returns false when the target has already ended, as there is nothing left to wait for. A waiter
// already told to stop is not registered with the target; Resume ends it once control returns
// there.
bool WaitForRoutine(RoutineState* waiter, RoutineState* target) {
    if (waiter == target)
        throw InvalidOperationError("A routine cannot wait for itself.");
    if (target->ended)
        return false;
    if (waiter->stopRequested) {
        waiter->wait = RoutineWait::None;
        return true;
    }
    waiter->wait = RoutineWait::Routine;
    target->waiters.emplace_back(waiter);
    return true;
}

} // namespace detail

using detail::RoutineState;
using detail::RoutineStatePtr;
using detail::RoutineWait;

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : _clock(clock) {}

RoutineScheduler::~RoutineScheduler() {
    // Set before StopAll, so a local's destructor that calls Start gets an empty handle instead of
    // adding to the list being emptied.
    _closing = true;
    StopAll();
    // Dropping the entries destroys the waiting task frames (and, through them, what they await).
    std::vector<TaskWait> tasks = std::move(_taskWaits);
    tasks.clear();
    if (g_current == this)
        g_current = nullptr;
}

RoutineHandle RoutineScheduler::Start(Routine routine, std::uint32_t ownerId) {
    if (!routine.IsValid())
        throw ArgumentNullError("routine");
    if (_closing)
        return {};
    auto* state = new RoutineState();
    state->scheduler = this;
    state->root = routine.Release();
    state->leaf = state->root;
    state->ownerId = ownerId;
    state->root.promise().state = state;
    // The live list holds one reference.
    detail::AddRef(state);
    state->next = _liveHead;
    if (_liveHead)
        _liveHead->prev = state;
    _liveHead = state;
    ++_liveCount;
    // Taken before Resume: a routine that ends in its first step loses the live list's reference,
    // and the handle's own then keeps the state valid.
    RoutineHandle handle{RoutineStatePtr(state)};
    Resume(state); // the handle holds it
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    RoutineState* state = handle._state.get();
    if (state == nullptr || state->ended || state->scheduler != this)
        return;
    // A frame cannot be destroyed while it is executing, so the flag is set and Resume ends the
    // routine at its next suspension.
    if (state->running) {
        state->stopRequested = true;
        return;
    }
    End(state);
}

void RoutineScheduler::StopAll() {
    // Ending one routine may start or stop others (destructors of its locals); restart from the head.
    RoutineState* state = _liveHead;
    while (state != nullptr) {
        if (state->running) {
            state->stopRequested = true;
            state = state->next;
            continue;
        }
        End(state);
        state = _liveHead;
        while (state != nullptr && state->running)
            state = state->next;
    }
}

// The caller holds a reference to `state` throughout.
void RoutineScheduler::Resume(RoutineState* state) {
    // Cleared before resuming, because the body may reach its next wait inside resume() and
    // Suspend then stores new values here.
    state->wait = RoutineWait::None;
    state->predicate = nullptr;
    state->running = true;
    state->leaf.resume();
    state->running = false;
    if (state->ended)
        return;
    // The failure is logged before End, since the exception lives in the root's promise and goes
    // with the frame.
    if (state->finished) {
        if (state->root.promise().exception)
            LogFailure(state, state->root.promise().exception);
        End(state);
    } else if (state->stopRequested) {
        End(state);
    }
}

// Marks the state ended before anything else, so a second End reached from a local's destructor
// returns at once. The live list and count are settled before the frames go, which lets such a
// destructor start or stop other routines.
void RoutineScheduler::End(RoutineState* state) {
    if (state->ended)
        return;
    // The live list's reference, released last, keeps the state alive through the frame destruction.
    state->ended = true;
    state->scheduler = nullptr;
    state->wait = RoutineWait::None;
    state->predicate = nullptr;
    if (state->prev)
        state->prev->next = state->next;
    if (state->next)
        state->next->prev = state->prev;
    if (_liveHead == state)
        _liveHead = state->next;
    state->prev = state->next = nullptr;
    --_liveCount;
    // Waiters are queued rather than resumed, so their bodies do not run inside End; ResumeReady
    // picks them up.
    for (RoutineStatePtr& waiter : std::exchange(state->waiters, {})) {
        if (!waiter->ended && waiter->wait == RoutineWait::Routine) {
            waiter->wait = RoutineWait::Ready;
            _ready.push_back(std::move(waiter));
        }
    }
    Routine::Handle root = std::exchange(state->root, {});
    state->leaf = {};
    // Destroying the outermost frame destroys the nested ones it holds.
    if (root)
        root.destroy();
    detail::Release(state); // the live list's reference
}

void RoutineScheduler::Suspend(RoutineState* state, RoutineWait wait, double seconds, std::function<bool()> predicate) {
    // With a stop requested the state is filed nowhere; control returns to Resume, which ends it.
    if (state->stopRequested) {
        state->wait = RoutineWait::None;
        return;
    }
    state->wait = wait;
    state->frameStamp = _clock.Frame();
    switch (wait) {
    case RoutineWait::Seconds:
        state->due = _clock.timeAsDouble() + seconds;
        _frameWaits.emplace_back(state);
        break;
    case RoutineWait::SecondsRealtime:
        state->due = _clock.realtimeSinceStartupAsDouble() + seconds;
        _frameWaits.emplace_back(state);
        break;
    case RoutineWait::Until:
    case RoutineWait::While:
        state->predicate = std::move(predicate);
        _frameWaits.emplace_back(state);
        break;
    case RoutineWait::EndOfFrame:
        _endOfFrame.emplace_back(state);
        break;
    case RoutineWait::PhysicsStep:
        _physics.emplace_back(state);
        break;
    default:
        _frameWaits.emplace_back(state);
        break;
    }
}

bool RoutineScheduler::IsDue(RoutineState* state) {
    // A wait cannot finish in the frame that began it. A zero-second wait begun in frame 1's
    // update has stamp 1, so ResumeFrame refuses it in frame 1 and takes it in frame 2.
    if (state->frameStamp >= _clock.Frame())
        return false;
    switch (state->wait) {
    case RoutineWait::NextFrame:
        return true;
    case RoutineWait::Seconds:
        return _clock.timeAsDouble() >= state->due;
    case RoutineWait::SecondsRealtime:
        return _clock.realtimeSinceStartupAsDouble() >= state->due;
    case RoutineWait::Until:
        return state->predicate();
    case RoutineWait::While:
        return !state->predicate();
    default:
        return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Ping-pong between two buffers: no allocation per frame once they have grown.
    std::vector<RoutineStatePtr>& current = _frameScratch;
    // After the swap, routines that wait again go into the emptied _frameWaits, so the vector
    // being walked does not grow and they are not visited again in this pass.
    current.swap(_frameWaits);
    for (RoutineStatePtr& state : current) {
        if (state->ended)
            continue;
        bool due = false;
        try {
            due = IsDue(state.get());
        } catch (...) {
            // A throwing condition ends its routine, as an exception in its body would.
            LogFailure(state.get(), std::current_exception());
            End(state.get());
            continue;
        }
        if (due) {
            Resume(state.get());
        } else {
            _frameWaits.push_back(std::move(state));
        }
    }
    current.clear();
    ResumeReady();
}

void RoutineScheduler::ResumeWaiting(std::vector<RoutineStatePtr>& waiting, std::vector<RoutineStatePtr>& scratch,
                                     RoutineWait wait) {
    // The two buffers trade places, so both keep their capacity; a resumed routine that waits again lands in the
    // emptied list, for the next round.
    std::vector<RoutineStatePtr> nested;
    // A scratch that is not empty is being walked by an outer call, so a nested call uses a local
    // vector and leaves those elements alone.
    std::vector<RoutineStatePtr>& current = scratch.empty() ? scratch : nested;
    current.swap(waiting);
    for (RoutineStatePtr& state : current) {
        if (!state->ended && state->wait == wait)
            Resume(state.get());
    }
    current.clear();
}

void RoutineScheduler::ResumeReady() {
    // Repeats because a waiter that ends can ready its own waiters: if A waits for B and B for C,
    // the end of C readies B, and the end of B readies A for the next round.
    while (!_ready.empty())
        ResumeWaiting(_ready, _readyScratch, RoutineWait::Ready);
}

void RoutineScheduler::ResumePhysicsStep() {
    ResumeWaiting(_physics, _physicsScratch, RoutineWait::PhysicsStep);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeWaiting(_endOfFrame, _endOfFrameScratch, RoutineWait::EndOfFrame);
}

void RoutineScheduler::SuspendTask(std::coroutine_handle<> frame, RoutineWait wait, double seconds) {
    double due = 0.0;
    if (wait == RoutineWait::Seconds)
        due = _clock.timeAsDouble() + seconds;
    if (wait == RoutineWait::SecondsRealtime)
        due = _clock.realtimeSinceStartupAsDouble() + seconds;
    _taskWaits.push_back({detail::SuspendedFrame(frame), wait, due, _clock.Frame()});
}

void RoutineScheduler::ResumeTasks() {
    std::vector<TaskWait> current = std::move(_taskWaits);
    // A moved-from vector has unspecified contents; clearing makes it empty before tasks append to
    // it.
    _taskWaits.clear();
    const std::uint64_t frame = _clock.Frame();
    for (TaskWait& entry : current) {
        // A task that waits again while this loop runs is stamped with the current frame and
        // appended to _taskWaits, so it is next looked at in a later call.
        bool due = entry.stamp < frame;
        if (due && entry.wait == RoutineWait::Seconds)
            due = _clock.timeAsDouble() >= entry.due;
        if (due && entry.wait == RoutineWait::SecondsRealtime)
            due = _clock.realtimeSinceStartupAsDouble() >= entry.due;
        if (due) {
            entry.frame.Resume();
        } else {
            _taskWaits.push_back(std::move(entry));
        }
    }
}

void RoutineScheduler::LogFailure(RoutineState* state, const std::exception_ptr& error) {
    const std::string text = "[Routine] Exception: " + ExceptionText(error);
    if (_ownerNamer && state->ownerId != 0) {
        Log::Error(text, _ownerNamer(state->ownerId));
    } else {
        Log::Error(text);
    }
}

RoutineScheduler* RoutineScheduler::Current() noexcept {
    return g_current;
}

void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) noexcept {
    g_current = scheduler;
}

} // namespace engine
