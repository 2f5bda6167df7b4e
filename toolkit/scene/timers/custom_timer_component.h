#pragma once
// A ticker with its own fixed step (1/60 s by default) that raises onDeltaTime once for every whole
// step elapsed, all in the frame they complete; the wave variant also emits the sine and cosine wave
// once in every frame that has at least one step. All instances read the frame deltas through one
// class-wide cache refreshed once per frame.
//
// Choices:
// - _maxUpdatePerFrame is stored and exposed but caps nothing: every elapsed step is processed.

#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "foundation/events/typed_events.h"
#include "toolkit/scene/timers/sin_cos_wave.h"

#include <cstdint>

namespace Kestrov::Utilities {

class CustomTimerComponent : public engine::Behaviour {
public:
    CustomTimerComponent();
    ~CustomTimerComponent() override;
    static void Reflect(engine::TypeBuilder<CustomTimerComponent>& type);

    bool updateInEditor() const noexcept { return _updateInEditor; }
    void SetUpdateInEditor(bool value) noexcept { _updateInEditor = value; }
    bool useUnscaledDeltaTime() const noexcept { return _useUnscaledDeltaTime; }
    void SetUseUnscaledDeltaTime(bool value) noexcept { _useUnscaledDeltaTime = value; }
    // Reading clamps the stored value to at least 0 and stores it back.
    float customDeltaTime();
    void SetCustomDeltaTime(float value) noexcept { _customDeltaTime = value; }
    std::int32_t maxUpdatePerFrame();
    void SetMaxUpdatePerFrame(std::int32_t value) noexcept { _maxUpdatePerFrame = value; }

    static void ResetStatics();

    bool _updateInEditor = false;
    float _customDeltaTime = 1.0f / 60.0f;
    std::int32_t _maxUpdatePerFrame = 2;
    bool _useUnscaledDeltaTime = false;
    FloatEvent onDeltaTime;

protected:
    bool ShouldUpdate() const;
    static float DeltaTime();
    static float UnscaledDeltaTime();
    virtual void ProcessEvents(int updateCount);
    void Update() override;
    void OnDisable() override;

private:
    static void RefreshFrameCache();
    float internalDeltaTime = 0.0f;
};

class CustomSinCosTimerComponent : public CustomTimerComponent, public SinCosWaveSettings {
public:
    static void Reflect(engine::TypeBuilder<CustomSinCosTimerComponent>& type);

    FloatEvent onSinTimeRad;
    FloatEvent onCosTimeRad;
    BoolEvent onSinBoolean;
    BoolEvent onCosBoolean;

protected:
    void ProcessEvents(int updateCount) override;
};

} // namespace Kestrov::Utilities
