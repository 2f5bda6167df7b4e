/*
 * Pins the arithmetic, conversion, hashing and text rules of Vector2Int and Vector3Int with small
 * worked values and with the int limits. Equality on these types is exact, so expected vectors are
 * compared directly, without a tolerance. Each test builds its own values and shares only the two
 * limit constants, so the order of the tests does not matter.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/math/vector_int.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace engine {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(VectorIntTest, RoundingFromFloatVectorsHalvesToEvenAndSaturates) {
    struct Case {
        float value;
        int round;
        int floor;
        int ceil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The halves show rounding to even: 0.5 goes to 0, 1.5 and 2.5 both go to 2, and 3.5 goes to
    // 4. Floor and ceil differ from it on negatives, as with -1.2, which gives -2 and -1.
    const Case cases[] = {
        {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2},
        {-0.5f, 0, -1, 0},
        {2.5f, 2, 2, 3},
        {3.5f, 4, 3, 4},
        {-2.5f, -2, -3, -2},
        {-1.2f, -1, -2, -1},
        {nan, 0, 0, 0},
        {1e10f, kMax, kMax, kMax},
        {-1e10f, kMin, kMin, kMin},
        {inf, kMax, kMax, kMax},
        {-inf, kMin, kMin, kMin},
        {2147483520.0f, 2147483520, 2147483520, 2147483520}, // the largest float below 2^31 fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each function gets the value in a different component (x, y, then z) and zeros
        // elsewhere, so a mixed-up component would show.
        EXPECT_EQ(Vector2Int::RoundToInt(Vector2(c.value, 0)), (Vector2Int(c.round, 0)));
        EXPECT_EQ(Vector2Int::FloorToInt(Vector2(0, c.value)), (Vector2Int(0, c.floor)));
        EXPECT_EQ(Vector3Int::CeilToInt(Vector3(0, 0, c.value)), (Vector3Int(0, 0, c.ceil)));
    }
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(0.5f, 1.5f)), (Vector2Int(0, 2)));
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 0.5f)), (Vector2Int(-1, 0)));
}

TEST(VectorIntTest, ArithmeticWrapsLikeUncheckedIntegers) {
    EXPECT_EQ((Vector2Int(1, 2) + Vector2Int(3, -5)), (Vector2Int(4, -3)));
    EXPECT_EQ((Vector3Int(1, 2, 3) - Vector3Int(1, 1, 1)), (Vector3Int(0, 1, 2)));
    EXPECT_EQ((Vector2Int(2, 3) * Vector2Int(4, -1)), (Vector2Int(8, -3)));
    EXPECT_EQ((3 * Vector3Int(1, -2, 0)), (Vector3Int(3, -6, 0)));
    // One past the maximum lands on the minimum, and one below the minimum lands on the maximum.
    EXPECT_EQ((Vector2Int(kMax, kMin) + Vector2Int(1, -1)), (Vector2Int(kMin, kMax)));
    // The minimum has no positive counterpart in 32 bits, so 0 - kMin wraps back to kMin.
    EXPECT_EQ((-Vector2Int(kMin, 5)), (Vector2Int(kMin, -5)));
    // 65536 * 65536 is 2^32, whose low 32 bits are all zero.
    EXPECT_EQ((Vector2Int(65536, 0) * 65536), (Vector2Int(0, 0)));
    EXPECT_EQ((Vector2Int(46341, 0)).sqrMagnitude(), -2147479015); // 46341^2 = 2147488281 wraps
}

TEST(VectorIntTest, DivisionTruncatesAndReportsTheRuntimesFailures) {
    // -7 / 2 is -3.5 and truncates to -3; flooring would give -4.
    EXPECT_EQ((Vector2Int(7, -7) / 2), (Vector2Int(3, -3)));
    EXPECT_EQ((Vector3Int(9, -9, 1) / -3), (Vector3Int(-3, 3, 0)));
    try {
        (void)(Vector2Int(1, 1) / 0);
        // Reached only if the division returns. FAIL records a failure and leaves the test without
        // throwing, so the handler below does not catch it.
        FAIL() << "no throw";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "divisor");
    }
    // One overflowing component is enough: y and z would divide without trouble.
    EXPECT_THROW((void)(Vector3Int(kMin, 0, 0) / -1), OverflowError);
}

TEST(VectorIntTest, MagnitudeDistanceAndComponentWiseHelpers) {
    // The sums of squares are 25 and 49, perfect squares with exact float roots, so plain equality
    // works here.
    EXPECT_EQ((Vector2Int(3, 4)).magnitude(), 5.0f);
    EXPECT_EQ((Vector3Int(2, 3, 6)).magnitude(), 7.0f);
    EXPECT_EQ(Vector2Int::Distance(Vector2Int(1, 1), Vector2Int(4, 5)), 5.0f);
    EXPECT_EQ(Vector3Int::Distance(Vector3Int(1, 1, 1), Vector3Int(3, 4, 7)), 7.0f);
    EXPECT_EQ(Vector2Int::Min(Vector2Int(1, 5), Vector2Int(2, 4)), (Vector2Int(1, 4)));
    EXPECT_EQ(Vector3Int::Max(Vector3Int(1, 5, 0), Vector3Int(2, 4, 0)), (Vector3Int(2, 5, 0)));
    EXPECT_EQ(Vector3Int::Scale(Vector3Int(1, 2, 3), Vector3Int(3, 2, 1)), (Vector3Int(3, 4, 3)));

    Vector2Int clamped{-5, 50};
    clamped.Clamp(Vector2Int(0, 0), Vector2Int(10, 10));
    EXPECT_EQ(clamped, (Vector2Int(0, 10)));
    Vector3Int crossed{5, 5, 5};
    // x goes from 5 up to 8 and then down to 2, which fixes the order of the two steps.
    crossed.Clamp(Vector3Int(8, 0, 0), Vector3Int(2, 10, 10)); // min above max: max wins
    EXPECT_EQ(crossed, (Vector3Int(2, 5, 5)));
}

TEST(VectorIntTest, IndexerAndConversions) {
    Vector2Int v{0, 0};
    v[1] = 9;
    EXPECT_EQ(v, (Vector2Int(0, 9)));
    try {
        (void)v[2];
        FAIL() << "no throw";
    } catch (const IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector2Int index!");
    }
    EXPECT_THROW((void)(Vector3Int()[3]), IndexOutOfRangeError);

    const Vector2 asFloat = Vector2Int(3, -4);
    EXPECT_TRUE(asFloat.ExactlyEquals(Vector2(3, -4)));
    // Compiles only while the widening conversion is implicit; the narrowing one below needs its
    // cast because it drops z.
    const Vector3Int widened = Vector2Int(1, 2);
    EXPECT_EQ(widened, (Vector3Int(1, 2, 0)));
    EXPECT_EQ(static_cast<Vector2Int>(Vector3Int(1, 2, 3)), (Vector2Int(1, 2)));
    const Vector3 asFloat3 = Vector3Int(1, 2, 3);
    EXPECT_TRUE(asFloat3.ExactlyEquals(Vector3(1, 2, 3)));
}

TEST(VectorIntTest, HashesServeUnorderedContainers) {
    std::unordered_set<Vector2Int> cells;
    // 40 values on each axis give 1600 distinct cells, negatives included. The upper bound 20 is
    // excluded, so (20, 0) must be absent.
    for (int x = -20; x < 20; ++x) {
        for (int y = -20; y < 20; ++y) {
            cells.insert(Vector2Int(x, y));
        }
    }
    EXPECT_EQ(cells.size(), 1600u);
    EXPECT_EQ(cells.count(Vector2Int(-20, 19)), 1u);
    EXPECT_EQ(cells.count(Vector2Int(20, 0)), 0u);

    std::unordered_set<Vector3Int> points{Vector3Int(1, 2, 3), Vector3Int(3, 2, 1), Vector3Int(1, 2, 3)};
    EXPECT_EQ(points.size(), 2u);
    // The hash multiplies x twice, y once and z not at all, so swapping x and z changes it.
    EXPECT_NE(std::hash<Vector3Int>{}(Vector3Int(1, 2, 3)), std::hash<Vector3Int>{}(Vector3Int(3, 2, 1)));
}

TEST(VectorIntTest, TextForms) {
    EXPECT_EQ((Vector2Int(1, 2)).ToString(), "(1, 2)");
    EXPECT_EQ((Vector2Int(0, -1)).ToString(), "(0, -1)");
    EXPECT_EQ((Vector3Int(1, -2, 30)).ToString(), "(1, -2, 30)");
    // D3 pads the digits to three and does not count the minus sign.
    EXPECT_EQ((Vector2Int(1, -2)).ToString("D3"), "(001, -002)");
    EXPECT_EQ(FormatValue(Vector3Int(1000, 2, 3), "N0", Culture::Get("de-DE")), "(1.000, 2, 3)");
}

} // namespace
} // namespace engine
