/*
 * Checks that each mode reads only its own fields and that the single-value accessors work on the
 * max side.
 */
#include "engine/math/min_max_curve.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MinMaxCurveTest, EachModeEvaluatesItsOwnSource) {
    EXPECT_EQ(MinMaxCurve().Evaluate(0.3f), 0.0f);
    // A factor of 0 must not pull a single constant towards constantMin.
    EXPECT_EQ(MinMaxCurve(5.0f).Evaluate(0.3f, 0.0f), 5.0f);

    const MinMaxCurve twoConstants(2.0f, 6.0f);
    // 2 + (6 - 2) * 0.25 = 3.
    EXPECT_EQ(twoConstants.Evaluate(0.3f, 0.25f), 3.0f);
    EXPECT_EQ(twoConstants.Evaluate(0.3f), 6.0f); // the lerp factor defaults to 1
    // The factor is clamped, so 5 acts as 1.
    EXPECT_EQ(twoConstants.Evaluate(0.3f, 5.0f), 6.0f);

    const MinMaxCurve curve(3.0f, AnimationCurve::Linear(0, 0, 1, 2));
    EXPECT_NEAR(curve.Evaluate(0.5f), 3.0f, 1e-6f); // 1 x multiplier 3
    EXPECT_NEAR(curve.Evaluate(0.5f, 0.0f), 3.0f, 1e-6f);

    const MinMaxCurve twoCurves(2.0f, AnimationCurve::Constant(0, 1, 1), AnimationCurve::Constant(0, 1, 3));
    EXPECT_NEAR(twoCurves.Evaluate(0.5f, 0.5f), 4.0f, 1e-6f); // lerp(1, 3, 0.5) x 2
    EXPECT_NEAR(twoCurves.Evaluate(0.5f, 0.0f), 2.0f, 1e-6f);
}

TEST(MinMaxCurveTest, SingleValueAccessorsAreTheMaxSide) {
    MinMaxCurve c;
    c.SetConstant(4.0f);
    EXPECT_EQ(c.constantMax, 4.0f);
    EXPECT_EQ(c.Evaluate(0.0f), 4.0f);
    // Changing the mode leaves constantMax at 4, but Evaluate now reads curveMax with the default
    // multiplier 1.
    c.mode = MinMaxCurveMode::Curve;
    c.SetCurve(AnimationCurve::Constant(0, 1, 7));
    EXPECT_EQ(c.Evaluate(0.5f), 7.0f);
    EXPECT_EQ(c.curve(), c.curveMax);
}

} // namespace
} // namespace engine
