#pragma once
// A countdown of a set length with running, remaining-time, started and ended events. It takes at
// most one step per frame, of the length its update mode picks (the frame delta, the physics step, or
// the unscaled frame delta), once enough frame time has been carried to make up a whole step.

#include "engine/anim/animator.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/typed_events.h"

namespace Kestrov::Utilities {

class CountDownTimer : public engine::Behaviour {
public:
    CountDownTimer();
    ~CountDownTimer() override;
    static void Reflect(engine::TypeBuilder<CountDownTimer>& type);

    engine::AnimatorUpdateMode UpdateMode() const noexcept { return _updateMode; }
    void SetUpdateMode(engine::AnimatorUpdateMode value) noexcept { _updateMode = value; }
    float Timer() const noexcept { return _timer; }
    void SetTimer(float value) noexcept { _timer = value; }
    bool StartWhenEnabled() const noexcept { return _startWhenEnabled; }
    void SetStartWhenEnabled(bool value) noexcept { _startWhenEnabled = value; }
    bool ResetTimerWhenDisabled() const noexcept { return _resetTimerWhenDisabled; }
    void SetResetTimerWhenDisabled(bool value) noexcept { _resetTimerWhenDisabled = value; }

    BoolEvent& OnIsRunning() noexcept { return _OnIsRunning; }
    BoolEvent& OnIsRunningInverse() noexcept { return _OnIsRunningInverse; }
    FloatEvent& OnRunning() noexcept { return _onRunning; }
    engine::SceneEvent<>& OnStarted() noexcept { return _OnStarted; }
    engine::SceneEvent<>& OnEnded() noexcept { return _OnEnded; }

    bool IsRunning() const noexcept { return _isRunning; }
    // A change is stored, then raises OnIsRunning, OnIsRunningInverse and (when true) OnStarted.
    void SetIsRunning(bool value);
    float CountDown() const noexcept { return countDown; }

    void Reset();
    void Restart();
    void StartTimer();
    void StopTimer();
    void EndNow();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::AnimatorUpdateMode _updateMode = engine::AnimatorUpdateMode::Normal;
    float _timer = 5.0f;
    bool _startWhenEnabled = true;
    bool _resetTimerWhenDisabled = true;
    BoolEvent _OnIsRunning;
    BoolEvent _OnIsRunningInverse;
    FloatEvent _onRunning;
    engine::SceneEvent<> _OnStarted;
    engine::SceneEvent<> _OnEnded;

    float deltaTime = 0.0f;
    float countDown = 0.0f;
    bool _isRunning = false;
};

} // namespace Kestrov::Utilities
