/*
 * Checks the curve through its public interface: interpolation, stepped segments, wrap modes,
 * degenerate curves, key edits and rejected arguments. Each test builds its own curves, so none
 * depends on another, but inside a test later expectations can rest on earlier edits. Expected
 * values are small enough to work by hand; EXPECT_NEAR leaves room for rounding in the cubic
 * blend, while a key's value returned directly can be compared exactly.
 */
#include "engine/base/error.h"
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, LinearCurveIsExactBetweenAndAtItsKeys) {
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 4);
    struct Case {
        float time;
        float value;
    };
    // The last two times lie outside the keys and hold the end values 0 and 4, because a new curve
    // clamps on both sides.
    const Case cases[] = {{0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {2, 4}, {-1, 0}, {5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f);
    }
    EXPECT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[1].inTangent, 2.0f);
}

TEST(AnimationCurveTest, HermiteSegmentsUseTheTangents) {
    // Worked by hand: s = 0.5 gives h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125.
    const AnimationCurve curve({Keyframe(0, 0, 0, 0), Keyframe(1, 1, 2, 2), Keyframe(3, 1, 0, 0)});
    // The first segment has dt = 1 and only its right tangent is non-zero, so the result is 0.5 -
    // 0.25 = 0.25.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f - 0.125f * 2.0f, 1e-6f);
    // Second segment (dt = 2, s = 0.5): 0.5 * 1 + 0.125 * 2 * 2 + 0.5 * 1 - 0.125 * 2 * 0 = 1.5.
    EXPECT_NEAR(curve.Evaluate(2.0f), 1.5f, 1e-6f);
    // A time on the middle key falls in the second segment with s = 0, where h00 is 1 and the
    // other weights are 0.
    EXPECT_EQ(curve.Evaluate(1.0f), 1.0f);
    // EaseInOut is the smoothstep polynomial.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    EXPECT_NEAR(ease.Evaluate(0.25f), 0.15625f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurveTest, InfiniteTangentsMakeASteppedSegment) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve curve({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
    EXPECT_EQ(curve.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.99f), 1.0f);
    // At the last key the end test answers before the tangents are looked at, so the step lands on
    // 5.
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, WrapModesApplyOutsideTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_EQ(curve.Evaluate(1.25f), 1.0f);
    EXPECT_EQ(curve.Evaluate(-3.0f), 0.0f);

    curve.SetPostWrapMode(WrapMode::Loop);
    curve.SetPreWrapMode(WrapMode::Loop);
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(3.5f), 0.5f, 1e-6f);
    // A quarter before the start wraps to a quarter before the end.
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.75f, 1e-6f);

    curve.SetPostWrapMode(WrapMode::PingPong);
    curve.SetPreWrapMode(WrapMode::PingPong);
    // 0.25 past the end runs back to 0.75; 2.25 is one full trip there and back (2) plus 0.25.
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(2.25f), 0.25f, 1e-6f);
    EXPECT_NEAR(curve.Evaluate(-0.25f), 0.25f, 1e-6f);

    // A curve that starts later loops over its own range.
    AnimationCurve late = AnimationCurve::Linear(2, 10, 4, 20);
    late.SetPostWrapMode(WrapMode::Loop);
    // Time 5 is 3 past the first key; over a range of 2 that leaves 1, so the curve is read at
    // time 3, halfway from 10 to 20.
    EXPECT_NEAR(late.Evaluate(5.0f), 15.0f, 1e-5f);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(1, 7)}).Evaluate(-5.0f), 7.0f);
    // Equal times leave one key, holding the start value.
    EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 9).length(), 1);
    EXPECT_EQ(AnimationCurve::Constant(0, 2, 6).Evaluate(1.3f), 6.0f);
    EXPECT_TRUE(std::isnan(AnimationCurve::Linear(0, 0, 1, 1).Evaluate(std::numeric_limits<float>::quiet_NaN())));
}

TEST(AnimationCurveTest, KeysStaySortedAndUniqueByTime) {
    AnimationCurve curve;
    // Each index is the key's place at the moment of insertion: time 0 goes in front of time 2,
    // and time 1 then lands between them.
    EXPECT_EQ(curve.AddKey(Keyframe(2, 20)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(1, 99)), -1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve[1].value, 10.0f);

    // AddKey(time, value) takes the slope through its neighbours.
    AnimationCurve smooth({Keyframe(0, 0), Keyframe(2, 4)});
    const int index = smooth.AddKey(1, 1);
    ASSERT_EQ(index, 1);
    EXPECT_EQ(smooth[1].inTangent, 2.0f);
    EXPECT_EQ(smooth[1].outTangent, 2.0f);
    // The previous key is (2, 4), so the slope is (10 - 4) / (3 - 2) = 6.
    EXPECT_EQ(smooth[smooth.AddKey(3, 10)].outTangent, 6.0f); // one-sided at the end

    // Times 0, 1, 2 become 1, 2, 5, so the moved key ends at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5, 50)), 2);
    EXPECT_EQ(curve[2].time, 5.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), -1); // another key has time 2
    // The refused move left times 1, 2, 5; this removes time 1.
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);

    const AnimationCurve unsorted({Keyframe(3, 3), Keyframe(1, 1), Keyframe(3, 99), Keyframe(2, 2)});
    ASSERT_EQ(unsorted.length(), 3);
    EXPECT_EQ(unsorted[0].time, 1.0f);
    EXPECT_EQ(unsorted[2].value, 3.0f); // the first of equal times is kept
}

TEST(AnimationCurveTest, BadIndicesAndNaNTimesAreRejected) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_THROW(curve.RemoveKey(2), ArgumentOutOfRangeError);
    EXPECT_THROW(curve.MoveKey(-1, Keyframe()), ArgumentOutOfRangeError);
    EXPECT_THROW((void)curve[2], IndexOutOfRangeError);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(curve.AddKey(Keyframe(nan, 1)), ArgumentError);
    EXPECT_THROW(curve.SetKeys({Keyframe(0, 0), Keyframe(nan, 1)}), ArgumentError);
    // The time is checked before the old key is erased, which the two expectations below depend
    // on.
    EXPECT_THROW(curve.MoveKey(0, Keyframe(nan, 1)), ArgumentError);
    EXPECT_EQ(curve.length(), 2); // nothing changed
    // Equality covers the tangents and wrap modes as well as times and values.
    EXPECT_EQ(curve, AnimationCurve::Linear(0, 0, 1, 1));
}

} // namespace
} // namespace engine
