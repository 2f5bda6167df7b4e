#pragma once
// Ready-made routines for the common waits: run routines one after another, act after a delay in
// scaled or real time, act at the next frame or after the next physics step, and act once a
// condition holds. A builder only makes the routine; the caller starts it on a behaviour of its own
// (engine::Behaviour::StartRoutine runs the first step at once), and it stops with that behaviour.
//
// Choices:
// - Builders check their arguments when called, before any routine exists: an empty action or
//   condition, an unset receiver or an empty routine is ArgumentNullError naming the parameter.
// - An engine::Routine is a move-only coroutine that StartRoutine consumes, so a built routine can be
//   neither reset nor started twice; build a new one to run again.
// - Chain takes its routines as a vector or as arguments. It starts each on `receiver` as a routine of
//   the receiver's own and awaits its handle, so the next starts in the frame phase in which the
//   previous one ended and two never overlap. A receiver that cannot start a routine (its scene
//   object inactive: the engine logs it and gives an unset handle) makes Chain go on to the next
//   one; a destroyed receiver ends Chain with the engine's logged MissingReferenceError.
// - DelaySeconds and WaitForSeconds wait scaled time, so they stand still at time scale 0 and go on
//   where they stood when it returns; the real-time forms count the world's real clock.
// - WaitUntil's time-out adds Time::unscaledDeltaTime (the whole real frame time, not clamped) at
//   each end of frame into a 32-bit float, so it runs on at time scale 0.

#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

namespace Kestrov::EngineExtension::RoutineUtils {

engine::Routine Chain(engine::Ref<engine::Behaviour> receiver, std::vector<engine::Routine> actions);

// Chain(receiver, First(), Second()): the routines as arguments (rvalues; no arguments is an empty chain).
template <std::same_as<engine::Routine>... Routines>
engine::Routine Chain(engine::Ref<engine::Behaviour> receiver, Routines&&... actions) {
    std::vector<engine::Routine> list;
    list.reserve(sizeof...(actions));
    (list.push_back(std::move(actions)), ...);
    return Chain(std::move(receiver), std::move(list));
}

engine::Routine DelaySeconds(float delay, std::function<void()> action);
engine::Routine DelaySecondsRealtime(float delay, std::function<void()> action);
engine::Routine WaitForSeconds(float time);
engine::Routine WaitForSecondsRealtime(float time);
// Invokes action in the first step, then ends one frame later.
engine::Routine Do(std::function<void()> action);
engine::Routine WaitOneFrame();
// Waits for the next frame (the frame wait, not the end-of-frame wait), then invokes action.
engine::Routine WaitForEndOfFrame(std::function<void()> action);
// Waits until after the next physics step, then invokes action.
engine::Routine WaitForEndOfPhysicsFrame(std::function<void()> action);
// Invokes action once condition holds: tested in the first step, then after each end of frame. With
// timeOut > 0 it gives up silently at the first end of frame at which timeOut seconds of real time
// have been added, testing the time-out before the condition.
engine::Routine WaitUntil(std::function<bool()> condition, std::function<void()> action, float timeOut = -1.0f);

} // namespace Kestrov::EngineExtension::RoutineUtils
