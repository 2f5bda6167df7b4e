/*
 * Checks the numeric helpers on ordinary values and on the edges: reversed bounds, infinities,
 * NaN, empty ranges and digit counts of zero or less. The remapping and truncation tests run
 * tables of cases, and each remapping case goes through both the float and the Vector2 overloads.
 */
#include "foundation/math/numeric_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace NU = Kestrov::CoreExtension::NumericUtils;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

TEST(NumericUtilsTest, ClampTestsTheLowerBoundFirstAndPassesNaN) {
    EXPECT_EQ(NU::Clamp(5.0f, 10.0f, 0.0f), 10.0f);
    EXPECT_EQ(NU::Clamp(5, 10, 0), 10);
    EXPECT_EQ(NU::Clamp(-3.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(NU::Clamp(12, 0, 10), 10);
    // NaN is unequal even to itself, so EXPECT_EQ could not confirm it and isnan is used.
    EXPECT_TRUE(std::isnan(NU::Clamp(kNaN, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(NU::Clamp01(kNaN)));
    EXPECT_EQ(NU::Clamp01(2.0f), 1.0f);
    EXPECT_EQ(NU::Clamp01(-kInf), 0.0f);
}

TEST(NumericUtilsTest, ReplaceInfinityAndNaN) {
    EXPECT_EQ(NU::ReplaceInfinity(-kInf, 7.0f), 7.0f);
    // Each single replacement leaves the other special value alone; only the combined helper
    // replaces both.
    EXPECT_TRUE(std::isnan(NU::ReplaceInfinity(kNaN, 7.0f)));
    EXPECT_EQ(NU::ReplaceNaN(kNaN, 7.0f), 7.0f);
    EXPECT_EQ(NU::ReplaceNaN(kInf, 7.0f), kInf);
    EXPECT_EQ(NU::ReplaceInfinityAndNaN(kInf, 7.0f), 7.0f);
    EXPECT_EQ(NU::ReplaceInfinityAndNaN(kNaN, 7.0f), 7.0f);
    EXPECT_EQ(NU::ReplaceInfinityAndNaN(2.5f, 7.0f), 2.5f);

    float a = 1.0f, b = 2.0f;
    NU::SwapNumber(a, b);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST(NumericUtilsTest, RangeRemapMapsLinearlyInEitherOrder) {
    struct Case {
        float value, a1, b1, a2, b2;
        float clamped, unclamped;
    };
    // The value -5 lies half a range below (0, 10), so it maps to 100 - 50 = 50 and is clamped to
    // 100. Reversing both ranges changes nothing for 5, which sits in the middle.
    const Case cases[] = {
        {5, 0, 10, 100, 200, 150, 150},    {20, 0, 10, 100, 200, 200, 300},
        {-5, 0, 10, 100, 200, 100, 50},    {5, 10, 0, 200, 100, 150, 150},
        {2.5f, 0, 10, 1, 0, 0.25f, 0.25f}, {6, 5, 5, 0, 1, 1, kInf}, // empty first range: infinite, clamped to a bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(NU::RangeRemap(c.value, c.a1, c.b1, c.a2, c.b2), c.clamped);
        EXPECT_EQ(NU::RangeRemapUnclamped(c.value, c.a1, c.b1, c.a2, c.b2), c.unclamped);
        EXPECT_EQ(NU::RangeRemap(c.value, {c.a1, c.b1}, {c.a2, c.b2}), c.clamped);
        EXPECT_EQ(NU::RangeRemapUnclamped(c.value, {c.a1, c.b1}, {c.a2, c.b2}), c.unclamped);
    }
    // 0 / 0 at the bound of an empty range passes the clamp.
    EXPECT_TRUE(std::isnan(NU::RangeRemap(5.0f, 5.0f, 5.0f, 0.0f, 1.0f)));
}

TEST(NumericUtilsTest, RoundToFractionDigitTruncatesTowardsNegativeInfinity) {
    struct Case {
        double value;
        int digits;
        double expected;
    };
    // 2.768 becomes 276.8, then 276, then 2.76. The negative value moves away from zero, which
    // tells flooring from plain truncation.
    const Case cases[] = {
        {2.768, 2, 2.76}, {-2.761, 2, -2.77}, {1.239, 0, 1.239}, {1.239, -3, 1.239}, {0.0, 5, 0.0}, {7.5, 1, 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Dividing by the power of ten can round, so this comparison allows a few units in the
        // last place.
        EXPECT_DOUBLE_EQ(NU::RoundToFractionDigit(c.value, c.digits), c.expected);
    }
    EXPECT_FLOAT_EQ(NU::RoundToFractionDigit(2.768f, 2), 2.76f);
    // With 0 digits the value takes no arithmetic, only a trip through double and back, so it must
    // match exactly.
    EXPECT_EQ(NU::RoundToFractionDigit(1.239f, 0), 1.239f);
}

} // namespace
