/*
 * Builds routines in two layers: the public functions check their arguments and then move them
 * into a private coroutine that does the waiting. The layers are separate because a check written
 * in a coroutine's body would run with its first step, too late to throw at the builder's caller.
 * The coroutines share no state; what they need between steps lives in their own frames.
 */
#include "foundation/routines/routine_utils.h"

#include "engine/base/error.h"
#include "engine/runtime/time.h"

namespace Kestrov::EngineExtension::RoutineUtils {

namespace {

void RequireAction(const std::function<void()>& action) {
    if (!action)
        throw engine::ArgumentNullError("action");
}

// The coroutines take their arguments by value, so the frames own them.

engine::Routine ChainRoutine(engine::Ref<engine::Behaviour> receiver, std::vector<engine::Routine> actions) {
    // The vector lives in this frame and is never resized, so the reference stays good across the
    // wait. Routines not yet reached stay here unstarted and are destroyed with the frame if the
    // chain is stopped.
    for (engine::Routine& action : actions) {
        const engine::RoutineHandle handle = receiver->StartRoutine(std::move(action));
        co_await handle;
    }
}

engine::Routine DelayRoutine(float delay, std::function<void()> action) {
    co_await engine::WaitSeconds{delay};
    action();
}

engine::Routine DelayRealtimeRoutine(float delay, std::function<void()> action) {
    co_await engine::WaitSecondsRealtime{delay};
    action();
}

engine::Routine WaitSecondsRoutine(float time) {
    co_await engine::WaitSeconds{time};
}

engine::Routine WaitSecondsRealtimeRoutine(float time) {
    co_await engine::WaitSecondsRealtime{time};
}

// The wait after the action keeps the routine running past its first step, and it is also what
// makes this function a coroutine.
engine::Routine DoRoutine(std::function<void()> action) {
    action();
    co_await engine::NextFrame{};
}

engine::Routine NextFrameRoutine() {
    co_await engine::NextFrame{};
}

engine::Routine NextFrameThenRoutine(std::function<void()> action) {
    co_await engine::NextFrame{};
    action();
}

engine::Routine PhysicsStepThenRoutine(std::function<void()> action) {
    co_await engine::NextPhysicsStep{};
    action();
}

// With a timeOut of 2 and frames of 0.5 s, waited reaches 2 at the fourth end of frame and the
// routine returns before testing the condition again. Without a positive timeOut nothing is added
// up, and only the condition ends the loop.
engine::Routine WaitUntilRoutine(std::function<bool()> condition, std::function<void()> action, float timeOut) {
    float waited = 0.0f;
    while (!condition()) {
        co_await engine::EndOfFrame{};
        if (timeOut > 0.0f) {
            waited += engine::Time::unscaledDeltaTime();
            if (timeOut <= waited)
                co_return;
        }
    }
    action();
}

} // namespace

engine::Routine Chain(engine::Ref<engine::Behaviour> receiver, std::vector<engine::Routine> actions) {
    if (!receiver.IsSet())
        throw engine::ArgumentNullError("receiver");
    // The whole list is checked before any routine is moved or started, so an empty one at the end
    // keeps the first from running too.
    for (const engine::Routine& action : actions) {
        if (!action.IsValid())
            throw engine::ArgumentNullError("actions");
    }
    return ChainRoutine(std::move(receiver), std::move(actions));
}

engine::Routine DelaySeconds(float delay, std::function<void()> action) {
    RequireAction(action);
    return DelayRoutine(delay, std::move(action));
}

engine::Routine DelaySecondsRealtime(float delay, std::function<void()> action) {
    RequireAction(action);
    return DelayRealtimeRoutine(delay, std::move(action));
}

engine::Routine WaitForSeconds(float time) {
    return WaitSecondsRoutine(time);
}

engine::Routine WaitForSecondsRealtime(float time) {
    return WaitSecondsRealtimeRoutine(time);
}

engine::Routine Do(std::function<void()> action) {
    RequireAction(action);
    return DoRoutine(std::move(action));
}

engine::Routine WaitOneFrame() {
    return NextFrameRoutine();
}

engine::Routine WaitForEndOfFrame(std::function<void()> action) {
    RequireAction(action);
    return NextFrameThenRoutine(std::move(action));
}

engine::Routine WaitForEndOfPhysicsFrame(std::function<void()> action) {
    RequireAction(action);
    return PhysicsStepThenRoutine(std::move(action));
}

engine::Routine WaitUntil(std::function<bool()> condition, std::function<void()> action, float timeOut) {
    // The condition is checked first, so when both arguments are empty the error names the
    // condition.
    if (!condition)
        throw engine::ArgumentNullError("condition");
    RequireAction(action);
    return WaitUntilRoutine(std::move(condition), std::move(action), timeOut);
}

} // namespace Kestrov::EngineExtension::RoutineUtils
