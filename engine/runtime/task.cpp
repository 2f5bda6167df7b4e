/*
 * Holds the parts of a task's state that do not depend on its result type: reporting a failure
 * nobody took, refusing a result that is not there, and handing a suspended frame to the current
 * scheduler.
 */
#include "engine/runtime/task.h"

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/runtime/routine_scheduler.h"

#include <string>

namespace engine::detail {

void TaskStateBase::ReportIfStray() noexcept {
    // Runs both when the work ends and when the handle goes; whichever comes second finds the
    // conditions met.
    if (status != TaskStatus::Faulted || observed || !detached)
        return;
    observed = true;
    const std::string text = "[Task] Unobserved exception: " + ExceptionText(exception);
    try {
        Log::Error(text);
    } catch (...) {
        // A failing log sink must not take the frame loop down.
    }
}

void TaskStateBase::ThrowNotFinished() {
    throw InvalidOperationError("The task has not finished.");
}

void TaskStateBase::ThrowAbandoned() {
    throw InvalidOperationError("The task was abandoned: its world ended while it waited.");
}

void TaskStateBase::SuspendOnScheduler(std::coroutine_handle<> frame, RoutineWait wait, double seconds) {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    // Thrown while suspending, this resumes the coroutine with the exception, which faults the
    // task unless its body catches it.
    if (scheduler == nullptr)
        throw InvalidOperationError("A task can only wait while a world is current.");
    scheduler->SuspendTask(frame, wait, seconds);
}

} // namespace engine::detail
