/*
 * Checks the numeric conversions where their rules are easiest to break: NaN, infinities, the last
 * value inside and the first outside each integer range, and ties in rounding. Tables run under
 * SCOPED_TRACE so that a failure shows the input value, and a static_assert proves that the
 * saturating cast also works at compile time.
 */
#include "engine/base/numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumericTest, SaturatingCastTruncatesInRangeAndSaturatesOutside) {
    struct Case {
        double value;
        std::int32_t expected;
    };
    // 2147483647.9 is still below 2^31 and so reaches the truncating cast, while 2147483648.0
    // equals the exclusive bound and is clamped.
    const Case cases[] = {
        {kNaN, 0},
        {2.7, 2},
        {-2.7, -2},
        {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MAX},
        {1e10, INT32_MAX},
        {kInf, INT32_MAX},
        {-2147483648.9, INT32_MIN},
        {-2147483649.0, INT32_MIN},
        {-kInf, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(engine::SaturatingCast<std::int32_t>(c.value), c.expected);
    }
    EXPECT_EQ(engine::SaturatingCast<std::uint8_t>(-1.0), 0);
    EXPECT_EQ(engine::SaturatingCast<std::uint8_t>(255.9), 255);
    EXPECT_EQ(engine::SaturatingCast<std::uint8_t>(256.0), 255);
    // INT64_MAX has no exact double, so the upper test uses 2^63, the bound itself.
    EXPECT_EQ(engine::SaturatingCast<std::int64_t>(9223372036854775808.0), INT64_MAX);
    EXPECT_EQ(engine::SaturatingCast<std::int64_t>(-9223372036854775808.0), INT64_MIN);
    EXPECT_EQ(engine::SaturatingCast<std::int64_t>(9007199254740993.0), 9007199254740992); // nearest double
    EXPECT_EQ(engine::SaturatingCast<std::uint64_t>(18446744073709551616.0), UINT64_MAX);
    EXPECT_EQ(engine::SaturatingCast<std::uint64_t>(kNaN), 0u);
    static_assert(engine::SaturatingCast<int>(1e300) == INT32_MAX);
}

TEST(NumericTest, ExactIntegerCastAcceptsOnlyWholeNumbersInRange) {
    EXPECT_EQ(engine::ExactIntegerCast<std::int32_t>(3.0), 3);
    EXPECT_EQ(engine::ExactIntegerCast<std::int32_t>(-2147483648.0), INT32_MIN);
    // Negative zero converts to 0, which compares equal to -0.0, so it counts as whole.
    EXPECT_EQ(engine::ExactIntegerCast<std::int32_t>(-0.0), 0);
    EXPECT_FALSE(engine::ExactIntegerCast<std::int32_t>(3.5).has_value());
    EXPECT_FALSE(engine::ExactIntegerCast<std::int32_t>(2147483648.0).has_value());
    EXPECT_FALSE(engine::ExactIntegerCast<std::uint32_t>(-1.0).has_value());
    EXPECT_FALSE(engine::ExactIntegerCast<std::int64_t>(9223372036854775808.0).has_value());
    EXPECT_FALSE(engine::ExactIntegerCast<std::int32_t>(kNaN).has_value());
}

TEST(NumericTest, RoundingAndModuloFollowTheManagedRules) {
    struct Case {
        double value, halfEven, awayFromZero;
    };
    // Ties separate the two rules: 2.5 goes to the even 2 or away to 3, while 3.5 gives 4 both
    // ways.
    const Case cases[] = {{2.5, 2, 3}, {3.5, 4, 4}, {-2.5, -2, -3}, {0.5, 0, 1}, {-0.4, -0.0, -0.0}, {1.6, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(engine::RoundHalfEven(c.value), c.halfEven);
        EXPECT_EQ(engine::RoundHalfAwayFromZero(c.value), c.awayFromZero);
    }
    EXPECT_EQ(engine::RoundHalfEven(2.5f), 2.0f);
    // -5.5 is -2 * 2.0 - 1.5, so the remainder is negative like the dividend.
    EXPECT_EQ(engine::FloatMod(-5.5, 2.0), -1.5);
    EXPECT_EQ(engine::FloatMod(5.5f, -2.0f), 1.5f);
}

} // namespace
