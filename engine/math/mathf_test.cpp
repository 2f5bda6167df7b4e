/*
 * Compares Mathf results with worked values, many of them in tables whose rows are identified by a
 * failure trace. In the interpolation and wrapping tables the results are computed while the array
 * is built, so the loops below them only compare. The damping test instead feeds each value and
 * velocity into the next call, as a frame loop would.
 */
#include "engine/base/error.h"
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathfTest, ConstantsMatchTheOriginalValues) {
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f); // nothing positive below it
    EXPECT_EQ(Mathf::PI, 3.14159274f);
    EXPECT_EQ(Mathf::Deg2Rad, 0.0174532924f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity));
    EXPECT_LT(Mathf::NegativeInfinity, 0.0f);
}

TEST(MathfTest, RoundingHalvesToEvenAndIntegerConversionsSaturate) {
    struct Case {
        float value;
        float round;
        int roundToInt;
        int floorToInt;
        int ceilToInt;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The value 3e9 is
    // above the largest 32-bit int (about 2.147e9), so the conversions stop at kMax, while Round
    // stays a float and keeps 3e9. The expected -0.0f compares equal to 0, so the sign of zero is
    // not tested.
    const Case cases[] = {
        {0.5f, 0.0f, 0, 0, 1},      {1.5f, 2.0f, 2, 1, 2},          {-0.5f, -0.0f, 0, -1, 0},
        {2.5f, 2.0f, 2, 2, 3},      {-2.5f, -2.0f, -2, -3, -2},     {2.6f, 3.0f, 3, 2, 3},
        {-7.0f, -7.0f, -7, -7, -7}, {3e9f, 3e9f, kMax, kMax, kMax}, {-3e9f, -3e9f, kMin, kMin, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::Round(c.value), c.round);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.roundToInt);
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floorToInt);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceilToInt);
    }
    EXPECT_EQ(Mathf::RoundToInt(kNaN), 0);
    EXPECT_EQ(Mathf::FloorToInt(kNaN), 0);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), kMax);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::NegativeInfinity), kMin);
}

TEST(MathfTest, ClampTestsTheLowerBoundFirstAndPassesNaN) {
    // With swapped bounds, 5 is below the min of 10, and that test returns before the max of 0 is
    // looked at.
    EXPECT_EQ(Mathf::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(Mathf::Clamp(5, 10, 0), 10);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(3, 0, 2), 2);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kNaN)));
}

TEST(MathfTest, InterpolationHelpers) {
    struct Case {
        const char* name;
        float actual;
        float expected;
    };
    // SmoothStep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625. Reversed InverseLerp is (12.5 -
    // 20) / (10 - 20) = 0.75. LerpAngle from 10 to 350 turns the difference 340 into -20, so a
    // quarter of it gives 5; half way from 350 to 10 gives 360, as results are not wrapped back
    // into one turn.
    const Case cases[] = {
        {"Lerp", Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f},
        {"Lerp clamps", Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"LerpUnclamped", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp", Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f},
        {"InverseLerp clamps", Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f},
        {"InverseLerp reversed", Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f},
        {"InverseLerp empty range", Mathf::InverseLerp(5.0f, 5.0f, 5.0f), 0.0f},
        {"SmoothStep middle", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        {"SmoothStep quarter", Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
        {"SmoothStep clamps", Mathf::SmoothStep(0.0f, 1.0f, 2.0f), 1.0f},
        {"MoveTowards short", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards down", Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"MoveTowards reaches", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"LerpAngle wraps", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"LerpAngle short way", Mathf::LerpAngle(10.0f, 350.0f, 0.25f), 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.actual, c.expected, 1e-5f);
    }
}

TEST(MathfTest, WrappingHelpers) {
    struct Case {
        const char* name;
        float actual;
        float expected;
    };
    // PingPong(7, 3) wraps 7 to 1 within the lap of 6 and rises again. A half turn stays +180,
    // since only larger differences are shifted. MoveTowardsAngle from 350 toward 20 covers 10 of
    // the 30 degrees and returns 360.
    const Case cases[] = {
        {"Repeat", Mathf::Repeat(7.5f, 3.0f), 1.5f},
        {"Repeat negative", Mathf::Repeat(-0.5f, 3.0f), 2.5f},
        {"Repeat exact", Mathf::Repeat(6.0f, 3.0f), 0.0f},
        {"PingPong rising", Mathf::PingPong(1.0f, 3.0f), 1.0f},
        {"PingPong falling", Mathf::PingPong(4.0f, 3.0f), 2.0f},
        {"PingPong next lap", Mathf::PingPong(7.0f, 3.0f), 1.0f},
        {"DeltaAngle", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle forward", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle many turns", Mathf::DeltaAngle(0.0f, 725.0f), 5.0f},
        {"MoveTowardsAngle", Mathf::MoveTowardsAngle(350.0f, 20.0f, 10.0f), 360.0f},
        {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Floats near 360 are about 3e-5 apart, so the tolerance leaves room for a few steps of
        // rounding.
        EXPECT_NEAR(c.actual, c.expected, 1e-4f);
    }
}

TEST(MathfTest, ApproximatelyUsesARelativeToleranceWithAnAbsoluteFloor) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)); // 1e-6 of 1e6 is 1
    EXPECT_FALSE(Mathf::Approximately(1e6f, 1e6f + 2.0f));
    // The relative part rounds to 0 here, so the limit is 8 * Epsilon, about 1.1e-44; the 1e-40
    // below lies far above it.
    EXPECT_TRUE(Mathf::Approximately(0.0f, 7.0f * Mathf::Epsilon));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-40f));
    EXPECT_FALSE(Mathf::Approximately(kNaN, kNaN));
}

TEST(MathfTest, SignAbsMinMax) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Sign(kNaN), -1.0f);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_THROW(Mathf::Abs(std::numeric_limits<int>::min()), OverflowError);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // The list type is spelled out because a bare {} would be ambiguous between the float and int
    // overloads.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
    EXPECT_NEAR(Mathf::Log(8.0f, 2.0f), 3.0f, 1e-6f);
}

TEST(MathfTest, SmoothDampSettlesOnTheTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    // 300 frames of 1/30 s make 10 s, or 20 times the smooth time. ASSERT ends the test at the
    // first bad frame, since each later one builds on it.
    for (int frame = 0; frame < 300; ++frame) {
        const float next = Mathf::SmoothDamp(value, -5.0f, velocity, 0.5f, Mathf::Infinity, 1.0f / 30.0f);
        ASSERT_LE(next, value);
        ASSERT_GE(next, -5.0f);
        value = next;
    }
    EXPECT_NEAR(value, -5.0f, 1e-3f);

    // Already on the target: stays there, with zero velocity, even for a zero frame time.
    float still = 3.0f;
    // The incoming velocity of 3 must be dropped: the output equals the target, which SmoothDamp
    // treats as arrival.
    EXPECT_EQ(Mathf::SmoothDamp(2.0f, 2.0f, still, 0.5f, Mathf::Infinity, 0.0f), 2.0f);
    EXPECT_EQ(still, 0.0f);

    // SmoothDampAngle takes the short way round: from 350 toward 10 it rises through 360.
    float angleVelocity = 0.0f;
    const float angle = Mathf::SmoothDampAngle(350.0f, 10.0f, angleVelocity, 0.3f, Mathf::Infinity, 0.1f);
    EXPECT_GT(angle, 350.0f);
    EXPECT_GT(angleVelocity, 0.0f);
}

} // namespace
} // namespace engine
