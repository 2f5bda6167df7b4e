#pragma once
// The per-world scheduler of routines and of task waits. The world calls its Resume... steps in the
// frame phases of engine.md: ResumePhysicsStep after each physics step (phase 2), ResumeFrame then
// ResumeTasks in phase 4 (before the dispatcher pump), ResumeEndOfFrame after drawing (phase 6).
// Behaviours start routines through Behaviour::StartRoutine, which passes their instance id as the
// owner and stops their routines on deactivation and destruction.

#include "engine/runtime/routine.h"
#include "engine/runtime/suspended_frame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FrameClock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock);
    // Stops every routine and drops every waiting task frame.
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first step at once and returns its handle (not running when it ended in
    // that step). ArgumentNullError("routine") for an empty routine.
    RoutineHandle Start(Routine routine, std::uint32_t ownerId = 0);
    // Ends the routine without running the rest; one that is running stops at its next wait.
    void Stop(const RoutineHandle& handle);
    void StopAll();
    int RunningCount() const noexcept { return _liveCount; }

    void ResumePhysicsStep();
    void ResumeFrame();
    void ResumeTasks();
    void ResumeEndOfFrame();

    // Names the owner in the log line of a routine that throws (the world looks up the object).
    void SetOwnerNamer(std::function<std::string(std::uint32_t)> namer) { _ownerNamer = std::move(namer); }

    // Task support (engine/runtime/task.h): resumes the frame in ResumeTasks once the wait is over.
    // Only NextFrame, Seconds and SecondsRealtime apply.
    void SuspendTask(std::coroutine_handle<> frame, detail::RoutineWait wait, double seconds);
    int WaitingTaskCount() const noexcept { return static_cast<int>(_taskWaits.size()); }

    // The current world's scheduler; none without a world.
    static RoutineScheduler* Current() noexcept;
    static void SetCurrent(RoutineScheduler* scheduler) noexcept;

private:
    friend void detail::SuspendRoutine(detail::RoutineState*, detail::RoutineWait, double, std::function<bool()>);
    friend bool detail::WaitForRoutine(detail::RoutineState*, detail::RoutineState*);

    struct TaskWait {
        detail::SuspendedFrame frame;
        detail::RoutineWait wait;
        double due;
        std::uint64_t stamp;
    };

    void Resume(detail::RoutineState* state);
    void End(detail::RoutineState* state);
    void Suspend(detail::RoutineState* state, detail::RoutineWait wait, double seconds,
                 std::function<bool()> predicate);
    bool IsDue(detail::RoutineState* state);
    void LogFailure(detail::RoutineState* state, const std::exception_ptr& error);
    void ResumeReady();
    void ResumeWaiting(std::vector<detail::RoutineStatePtr>& waiting, std::vector<detail::RoutineStatePtr>& scratch,
                       detail::RoutineWait wait);

    const FrameClock& _clock;
    detail::RoutineState* _liveHead = nullptr;
    int _liveCount = 0;
    bool _closing = false;
    std::vector<detail::RoutineStatePtr> _frameWaits;
    std::vector<detail::RoutineStatePtr> _frameScratch;
    std::vector<detail::RoutineStatePtr> _endOfFrame;
    std::vector<detail::RoutineStatePtr> _physics;
    std::vector<detail::RoutineStatePtr> _ready;
    std::vector<detail::RoutineStatePtr> _endOfFrameScratch;
    std::vector<detail::RoutineStatePtr> _physicsScratch;
    std::vector<detail::RoutineStatePtr> _readyScratch;
    std::vector<TaskWait> _taskWaits;
    std::function<std::string(std::uint32_t)> _ownerNamer;
};

} // namespace engine
