#pragma once
// The sine and cosine wave the wave timers emit: θ = 2 t (f π) in single precision, scaled uniformly
// or fitted into a range, and two peak flags (|sin| ≥ 0.99, |cos| ≥ 0.99) of the unit wave.

#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"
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

} // namespace Kestrov::Utilities
