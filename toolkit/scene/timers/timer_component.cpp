/*
 * Forwards engine clock readings to events without keeping any time of its own. Update sends the
 * per-frame values and FixedUpdate the physics ones, each behind the same ShouldUpdate gate. The
 * derived component runs the base broadcast first and then emits its wave, so in a frame its wave
 * listeners are called after the clock listeners.
 */
#include "toolkit/scene/timers/timer_component.h"

#include "engine/audio/audio_settings.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/runtime/time.h"

namespace Kestrov::Utilities {

TimerComponent::TimerComponent() = default;
TimerComponent::~TimerComponent() = default;

void TimerComponent::Reflect(engine::TypeBuilder<TimerComponent>& type) {
    type.Base<engine::Behaviour>()
        .Field("_updateInEditor", &TimerComponent::_updateInEditor)
        .Field("deltaTimeFactor", &TimerComponent::deltaTimeFactor)
        .Field("onTime", &TimerComponent::onTime)
        .Field("onTimePrecise", &TimerComponent::onTimePrecise)
        .Field("onTimeDeltaTime", &TimerComponent::onTimeDeltaTime)
        .Field("onTimeFixedDeltaTime", &TimerComponent::onTimeFixedDeltaTime)
        .Field("onTimeUnscaledDeltaTime", &TimerComponent::onTimeUnscaledDeltaTime)
        .Field("onTimeFixedUnscaleDeltaTime", &TimerComponent::onTimeFixedUnscaleDeltaTime)
        .Field("onFrame", &TimerComponent::onFrame)
        .Field("onRenderedFrame", &TimerComponent::onRenderedFrame);
}

// Shared by both update paths and by the derived class, so the clocks and the wave switch on and
// off together.
bool TimerComponent::ShouldUpdate() const {
    return engine::PlayMode::IsPlaying() || _updateInEditor;
}

void TimerComponent::Update() {
    if (!ShouldUpdate())
        return;
    onTime.Invoke(engine::Time::time());
    // The audio clock is sent through a double event, which keeps precision that a float would
    // lose as the value grows.
    onTimePrecise.Invoke(engine::AudioSettings::dspTime());
    onFrame.Invoke(engine::Time::frameCount());
    onRenderedFrame.Invoke(engine::Time::renderedFrameCount());
    // The factor scales only the delta events; the times and frame counters above go out
    // unchanged.
    onTimeDeltaTime.Invoke(engine::Time::deltaTime() * deltaTimeFactor);
    onTimeUnscaledDeltaTime.Invoke(engine::Time::unscaledDeltaTime() * deltaTimeFactor);
}

void TimerComponent::FixedUpdate() {
    if (!ShouldUpdate())
        return;
    // Raised once per physics step, so a frame with two steps sends it twice and a frame with none
    // does not send it.
    onTimeFixedDeltaTime.Invoke(engine::Time::fixedDeltaTime() * deltaTimeFactor);
    onTimeFixedUnscaleDeltaTime.Invoke(engine::Time::fixedUnscaledDeltaTime() * deltaTimeFactor);
}

void SinCosTimerComponent::Reflect(engine::TypeBuilder<SinCosTimerComponent>& type) {
    using S = SinCosTimerComponent;
    type.Base<TimerComponent>();
    // Registers the inherited wave settings between the base type and this class's own events.
    ReflectSettings(type);
    type.Field("onSinTimeRad", &S::onSinTimeRad)
        .Field("onCosTimeRad", &S::onCosTimeRad)
        .Field("onSinBoolean", &S::onSinBoolean)
        .Field("onCosBoolean", &S::onCosBoolean);
}

void SinCosTimerComponent::Update() {
    TimerComponent::Update();
    // The gate is checked again because the early return in the base Update ends only that call,
    // not this one.
    if (!ShouldUpdate())
        return;
    // Uses scaled time, so the wave holds its value while the time scale is zero.
    Wave().Emit(engine::Time::time(), onSinTimeRad, onCosTimeRad, onSinBoolean, onCosBoolean);
}

} // namespace Kestrov::Utilities
