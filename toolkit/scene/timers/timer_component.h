#pragma once
// TimerComponent broadcasts the engine's clocks every frame (time, the audio clock, the frame
// counters, the frame deltas times a factor) and the fixed deltas in each physics step.
// SinCosTimerComponent also emits a sine and a cosine wave of the scaled time and two peak flags.
// Outside play they act only while updateInEditor is set.

#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/typed_events.h"
#include "toolkit/scene/timers/sin_cos_wave.h"

namespace Kestrov::Utilities {

class TimerComponent : public engine::Behaviour {
public:
    class OnTimeFloat : public FloatEvent {};
    class OnFrame : public IntEvent {};
    class OnTimeDouble : public engine::SceneEvent<double> {};

    TimerComponent();
    ~TimerComponent() override;
    static void Reflect(engine::TypeBuilder<TimerComponent>& type);

    float DeltaTimeFactor() const noexcept { return deltaTimeFactor; }
    void SetDeltaTimeFactor(float value) noexcept { deltaTimeFactor = value; }
    bool updateInEditor() const noexcept { return _updateInEditor; }
    void SetUpdateInEditor(bool value) noexcept { _updateInEditor = value; }

    bool _updateInEditor = false;
    float deltaTimeFactor = 1.0f;
    OnTimeFloat onTime;
    OnTimeDouble onTimePrecise;
    OnTimeFloat onTimeDeltaTime;
    OnTimeFloat onTimeFixedDeltaTime;
    OnTimeFloat onTimeUnscaledDeltaTime;
    OnTimeFloat onTimeFixedUnscaleDeltaTime;
    OnFrame onFrame;
    OnFrame onRenderedFrame;

protected:
    bool ShouldUpdate() const;
    void Update() override;
    void FixedUpdate() override;
    virtual void OnValidateEvent() {}
    void OnValidate() override { OnValidateEvent(); }
};

class SinCosTimerComponent : public TimerComponent, public SinCosWaveSettings {
public:
    class OnWaveValueBool : public BoolEvent {};

    static void Reflect(engine::TypeBuilder<SinCosTimerComponent>& type);

    OnTimeFloat onSinTimeRad;
    OnTimeFloat onCosTimeRad;
    OnWaveValueBool onSinBoolean;
    OnWaveValueBool onCosBoolean;

protected:
    void Update() override;
};

} // namespace Kestrov::Utilities
