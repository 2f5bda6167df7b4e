#pragma once
// The sine and cosine wave the wave timers emit: θ = 2 t (f π) in single precision, scaled uniformly
// or fitted into a range, and two peak flags (|sin| ≥ 0.99, |cos| ≥ 0.99) of the unit wave.
// SinCosWaveSettings holds the wave's stored settings for both wave timers.

#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "foundation/events/typed_events.h"

namespace Kestrov::Utilities {

ENGINE_ENUM(MagnitudeMode, Uniform = 0, Range = 1)

struct SinCosWave {
    MagnitudeMode magnitudeMode = MagnitudeMode::Uniform;
    float magnitude = 1.0f;
    engine::Vector2 magnitudeRange{-1.0f, 1.0f};
    float frequency = 1.0f;

    // Half the absolute difference of the range's components.
    float MeanMagnitude() const;
    void Emit(float time, FloatEvent& onSin, FloatEvent& onCos, BoolEvent& onSinPeak, BoolEvent& onCosPeak) const;
};

class SinCosWaveSettings {
public:
    using MagnitudeMode = Utilities::MagnitudeMode;

    float Magnitude() const noexcept { return _magnitude; }
    void SetMagnitude(float value) noexcept { _magnitude = value; }
    engine::Vector2 MagnitudeRange() const noexcept { return _magnitudeRange; }
    void SetMagnitudeRange(engine::Vector2 value) noexcept { _magnitudeRange = value; }
    float Frequency() const noexcept { return _frequency; }
    void SetFrequency(float value) noexcept { _frequency = value; }
    float MeanMagnitude() const { return Wave().MeanMagnitude(); }
    SinCosWave Wave() const { return {magnitudeMode, _magnitude, _magnitudeRange, _frequency}; }

    // The settings' fields, in their stored order, for a component's Reflect.
    template <class T>
    static void ReflectSettings(engine::TypeBuilder<T>& type) {
        type.Field("magnitudeMode", &SinCosWaveSettings::magnitudeMode)
            .Field("_magnitude", &SinCosWaveSettings::_magnitude)
            .Field("_magnitudeRange", &SinCosWaveSettings::_magnitudeRange)
            .Field("_frequency", &SinCosWaveSettings::_frequency);
    }

    MagnitudeMode magnitudeMode = MagnitudeMode::Uniform;
    float _magnitude = 1.0f;
    engine::Vector2 _magnitudeRange{-1.0f, 1.0f};
    float _frequency = 1.0f;
};

} // namespace Kestrov::Utilities
