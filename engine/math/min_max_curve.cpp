/*
 * Evaluates a MinMaxCurve by choosing its source from the mode.
 */
#include "engine/math/min_max_curve.h"

#include "engine/math/mathf.h"

namespace engine {

float MinMaxCurve::Evaluate(float time, float lerpFactor) const {
    switch (mode) {
    case MinMaxCurveMode::Constant:
        return constantMax;
    case MinMaxCurveMode::TwoConstants:
        return Mathf::Lerp(constantMin, constantMax, lerpFactor);
    case MinMaxCurveMode::Curve:
        return curveMax.Evaluate(time) * curveMultiplier;
    case MinMaxCurveMode::TwoCurves:
        // The blend comes first, then one multiplier scales the result.
        return Mathf::Lerp(curveMin.Evaluate(time), curveMax.Evaluate(time), lerpFactor) * curveMultiplier;
    }
    // Reached only if mode holds a value outside the four enumerators.
    return constantMax;
}

} // namespace engine
