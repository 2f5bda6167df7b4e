#pragma once
// MinMaxCurve: a value that is a constant, a random pick between two constants, a curve, or a pick between two
// curves, as particle and value-mover settings use it. The "pick" is the caller's lerp factor in [0, 1].
//
// Choices:
// - Evaluate(time) is Evaluate(time, 1): the max constant or the max curve.
// - curveMultiplier scales the curve modes only; the constant modes return the constants as they are.
// - A default MinMaxCurve is the constant 0 with multiplier 1.

#include "engine/math/animation_curve.h"

#include <utility>

namespace engine {

enum class MinMaxCurveMode : int {
    Constant = 0,
    Curve = 1,
    TwoCurves = 2,
    TwoConstants = 3,
};

struct MinMaxCurve {
    MinMaxCurveMode mode = MinMaxCurveMode::Constant;
    float curveMultiplier = 1.0f;
    AnimationCurve curveMin;
    AnimationCurve curveMax;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    MinMaxCurve() = default;
    // Constant.
    explicit MinMaxCurve(float constant) : constantMax(constant) {}
    // TwoConstants.
    MinMaxCurve(float min, float max) : mode(MinMaxCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
    // Curve.
    MinMaxCurve(float multiplier, AnimationCurve curve)
        : mode(MinMaxCurveMode::Curve), curveMultiplier(multiplier), curveMax(std::move(curve)) {}
    // TwoCurves.
    MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
        : mode(MinMaxCurveMode::TwoCurves), curveMultiplier(multiplier), curveMin(std::move(min)),
          curveMax(std::move(max)) {}

    // The single constant (constantMax) and the single curve (curveMax).
    float constant() const noexcept { return constantMax; }
    void SetConstant(float value) noexcept { constantMax = value; }
    const AnimationCurve& curve() const noexcept { return curveMax; }
    void SetCurve(AnimationCurve value) { curveMax = std::move(value); }

    float Evaluate(float time) const { return Evaluate(time, 1.0f); }
    // lerpFactor picks between min (0) and max (1) in the two-value modes.
    float Evaluate(float time, float lerpFactor) const;

    friend bool operator==(const MinMaxCurve& a, const MinMaxCurve& b) = default;
};

} // namespace engine
