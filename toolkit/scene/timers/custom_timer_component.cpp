/*
 * Turns uneven frame times into ticks of a fixed length. Update adds the frame's delta to a
 * carried remainder, works out how many whole steps fit, passes that count to the virtual
 * ProcessEvents and keeps the rest. The derived class extends ProcessEvents to emit its wave after
 * the ticks, so it inherits the gating and the carry. Frame deltas come from a static cache keyed
 * by frame number.
 */
#include "toolkit/scene/timers/custom_timer_component.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/runtime/time.h"

#include <algorithm>

namespace Kestrov::Utilities {

namespace {

struct FrameCache {
    // Starts at -1 so that the first read on a frame numbered zero or above fills the cache.
    std::int32_t frameNum = -1;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
};

FrameCache& Cache() {
    static FrameCache cache;
    return cache;
}

} // namespace

CustomTimerComponent::CustomTimerComponent() = default;
CustomTimerComponent::~CustomTimerComponent() = default;

void CustomTimerComponent::Reflect(engine::TypeBuilder<CustomTimerComponent>& type) {
    using C = CustomTimerComponent;
    type.Base<engine::Behaviour>()
        .Field("_updateInEditor", &C::_updateInEditor)
        .Field("_customDeltaTime", &C::_customDeltaTime)
        .Field("_maxUpdatePerFrame", &C::_maxUpdatePerFrame)
        .Field("_useUnscaledDeltaTime", &C::_useUnscaledDeltaTime)
        .Field("onDeltaTime", &C::onDeltaTime);
}

// Puts the frame number back to -1, so the next read fetches fresh deltas even if the frame count
// has returned to a number cached before.
void CustomTimerComponent::ResetStatics() {
    Cache() = FrameCache();
}

float CustomTimerComponent::customDeltaTime() {
    _customDeltaTime = std::max(_customDeltaTime, 0.0f);
    return _customDeltaTime;
}

std::int32_t CustomTimerComponent::maxUpdatePerFrame() {
    _maxUpdatePerFrame = std::max(_maxUpdatePerFrame, 0);
    return _maxUpdatePerFrame;
}

bool CustomTimerComponent::ShouldUpdate() const {
    return engine::PlayMode::IsPlaying() || _updateInEditor;
}

void CustomTimerComponent::RefreshFrameCache() {
    FrameCache& cache = Cache();
    const std::int32_t frame = engine::Time::frameCount();
    if (cache.frameNum != frame) {
        cache.frameNum = frame;
        cache.deltaTime = engine::Time::deltaTime();
        cache.unscaledDeltaTime = engine::Time::unscaledDeltaTime();
    }
}

float CustomTimerComponent::DeltaTime() {
    RefreshFrameCache();
    return Cache().deltaTime;
}

float CustomTimerComponent::UnscaledDeltaTime() {
    RefreshFrameCache();
    return Cache().unscaledDeltaTime;
}

// The step is read again for each tick, so a listener that changes it alters the value the later
// ticks carry, but not how many there are.
void CustomTimerComponent::ProcessEvents(int updateCount) {
    for (int i = 0; i < updateCount; ++i)
        onDeltaTime.Invoke(customDeltaTime());
}

void CustomTimerComponent::Update() {
    if (!ShouldUpdate())
        return;
    const float step = customDeltaTime();
    // Guards the division below. Dropping the carry also means that time from before the pause
    // does not count once a positive step is set again.
    if (step == 0.0f) {
        internalDeltaTime = 0.0f;
        return;
    }
    internalDeltaTime += _useUnscaledDeltaTime ? UnscaledDeltaTime() : DeltaTime();
    if (internalDeltaTime >= step) {
        // Truncation gives the whole steps: 0.04 s over a 1/60 s step is 2.4, so two ticks run and
        // about 0.0067 s stays for the next frame.
        const int count = static_cast<int>(internalDeltaTime / step);
        ProcessEvents(count);
        internalDeltaTime -= step * static_cast<float>(count);
    }
}

// Without this, a partial step from before the disable would bring the first tick after enabling
// forward.
void CustomTimerComponent::OnDisable() {
    internalDeltaTime = 0.0f;
}

void CustomSinCosTimerComponent::Reflect(engine::TypeBuilder<CustomSinCosTimerComponent>& type) {
    using S = CustomSinCosTimerComponent;
    type.Base<CustomTimerComponent>();
    ReflectSettings(type);
    type.Field("onSinTimeRad", &S::onSinTimeRad)
        .Field("onCosTimeRad", &S::onCosTimeRad)
        .Field("onSinBoolean", &S::onSinBoolean)
        .Field("onCosBoolean", &S::onCosBoolean);
}

void CustomSinCosTimerComponent::ProcessEvents(int updateCount) {
    CustomTimerComponent::ProcessEvents(updateCount);
    // The wave follows the engine clock, not the sum of ticks, so several ticks in one frame still
    // give one sample. The clock matches the kind of delta the ticker accumulates.
    const float time = _useUnscaledDeltaTime ? engine::Time::unscaledTime() : engine::Time::time();
    Wave().Emit(time, onSinTimeRad, onCosTimeRad, onSinBoolean, onCosBoolean);
}

} // namespace Kestrov::Utilities
