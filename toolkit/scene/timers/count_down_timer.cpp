/*
 * Keeps a remaining time that Update shortens and the control methods refill or zero. OnEnable
 * goes through Restart, which chains SetIsRunning, Reset and StartTimer; when a step brings the
 * remainder to zero or below, Update hands over to EndNow. The running flag changes only in
 * SetIsRunning, so its events fire on real changes alone. The flag and the remainder are separate:
 * Update needs both a set flag and a positive remainder to move.
 */
#include "toolkit/scene/timers/count_down_timer.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"

#include <cmath>

namespace Kestrov::Utilities {

CountDownTimer::CountDownTimer() = default;
CountDownTimer::~CountDownTimer() = default;

void CountDownTimer::Reflect(engine::TypeBuilder<CountDownTimer>& type) {
    type.Base<engine::Behaviour>()
        .Field("_updateMode", &CountDownTimer::_updateMode)
        .Field("_timer", &CountDownTimer::_timer)
        .Field("_startWhenEnabled", &CountDownTimer::_startWhenEnabled)
        .Field("_resetTimerWhenDisabled", &CountDownTimer::_resetTimerWhenDisabled)
        .Field("_OnIsRunning", &CountDownTimer::_OnIsRunning)
        .Field("_OnIsRunningInverse", &CountDownTimer::_OnIsRunningInverse)
        .Field("_onRunning", &CountDownTimer::_onRunning)
        .Field("_OnStarted", &CountDownTimer::_OnStarted)
        .Field("_OnEnded", &CountDownTimer::_OnEnded)
        .Method("Reset", &CountDownTimer::Reset)
        .Method("Restart", &CountDownTimer::Restart)
        .Method("StartTimer", &CountDownTimer::StartTimer)
        .Method("StopTimer", &CountDownTimer::StopTimer)
        .Method("EndNow", &CountDownTimer::EndNow);
}

void CountDownTimer::SetIsRunning(bool value) {
    if (value == _isRunning)
        return;
    // Stored before the events, so a listener that reads IsRunning gets the new value and one that
    // sets the same value again returns at once.
    _isRunning = value;
    _OnIsRunning.Invoke(value);
    _OnIsRunningInverse.Invoke(!value);
    if (value)
        _OnStarted.Invoke();
}

void CountDownTimer::Reset() {
    deltaTime = 0.0f;
    countDown = _timer;
}

void CountDownTimer::StopTimer() {
    SetIsRunning(false);
    Reset();
}

// Does not refill the remainder. After EndNow has left it at zero, this sets the flag but Update
// stays idle until a Reset or Restart.
void CountDownTimer::StartTimer() {
    if (_timer > 0.0f && isActiveAndEnabled())
        SetIsRunning(true);
}

void CountDownTimer::Restart() {
    // Clearing the flag first makes the later start a real change, so restarting a running timer
    // raises the stopped and started events again.
    SetIsRunning(false);
    Reset();
    StartTimer();
}

void CountDownTimer::EndNow() {
    if (!_isRunning)
        return;
    // Zeroed before the ended event, so its listeners read 0 and not a negative overshoot. They
    // still see the timer as running, because the flag drops afterwards.
    countDown = 0.0f;
    _OnEnded.Invoke();
    SetIsRunning(false);
}

void CountDownTimer::Awake() {
    Reset();
}

void CountDownTimer::OnEnable() {
    if (_startWhenEnabled)
        Restart();
}

// Refills the remainder but leaves the running flag as it is, so a timer that was running carries
// on when enabled again.
void CountDownTimer::OnDisable() {
    if (_resetTimerWhenDisabled)
        Reset();
}

void CountDownTimer::Update() {
    if (!(countDown > 0.0f) || !_isRunning)
        return;
    float step = 0.0f;
    switch (_updateMode) {
    case engine::AnimatorUpdateMode::AnimatePhysics:
        step = engine::Time::fixedDeltaTime();
        deltaTime += engine::Time::deltaTime();
        break;
    case engine::AnimatorUpdateMode::UnscaledTime:
        step = engine::Time::unscaledDeltaTime();
        deltaTime += engine::Time::unscaledDeltaTime();
        break;
    default:
        step = engine::Time::deltaTime();
        deltaTime += engine::Time::deltaTime();
        break;
    }
    // A zero step, as when scaled time is frozen, must stop here because fmod by zero gives NaN.
    // Only physics mode can wait for more time; the other modes have just added a full step.
    if (!(step > 0.0f) || deltaTime < step)
        return;
    countDown -= step;
    // Keeps only the part below one step. A 0.05 s frame with a 0.02 s step takes 0.02 off the
    // countdown, carries 0.01 and drops the other 0.02.
    deltaTime = std::fmod(deltaTime, step);
    _onRunning.Invoke(countDown);
    if (countDown <= 0.0f)
        EndNow();
}

} // namespace Kestrov::Utilities
