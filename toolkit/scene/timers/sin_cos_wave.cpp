/*
 * Computes one sample of a sine and cosine pair from a given time and sends it straight to the
 * caller's events. Nothing is kept between calls, so the same time and settings give the same
 * output.
 */
#include "toolkit/scene/timers/sin_cos_wave.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities {

float SinCosWave::MeanMagnitude() const {
    return std::abs(magnitudeRange.y - magnitudeRange.x) * 0.5f;
}

void SinCosWave::Emit(float time, FloatEvent& onSin, FloatEvent& onCos, BoolEvent& onSinPeak,
                      BoolEvent& onCosPeak) const {
    constexpr float kPi = 3.1415927f;
    // At a frequency of 1 and a time of 0.25 s this is π/2, so sine is 1 and cosine about 0.
    const float theta = 2.0f * time * (frequency * kPi);
    const float sin = std::sin(theta);
    const float cos = std::cos(theta);
    if (magnitudeMode == MagnitudeMode::Uniform) {
        onSin.Invoke(sin * magnitude);
        onCos.Invoke(cos * magnitude);
    } else if (magnitudeMode == MagnitudeMode::Range) {
        // The components may come in either order: {2, 0} gives half 1 and mid 1, so the output
        // spans 0 to 2.
        const float half = std::abs(magnitudeRange.y - magnitudeRange.x) / 2.0f;
        const float mid = std::min(magnitudeRange.x, magnitudeRange.y) + half;
        onSin.Invoke(mid + sin * half);
        onCos.Invoke(mid + cos * half);
    }
    onSinPeak.Invoke(std::abs(sin) >= 0.99f);
    onCosPeak.Invoke(std::abs(cos) >= 0.99f);
}

} // namespace Kestrov::Utilities
