/*
 * Checks Indices2D against results worked out by hand: truncating division, per-axis Max and Min,
 * wrapping at the ends of the 32-bit range, and an indexer that rejects other positions.
 */
#include "engine/base/error.h"
#include "toolkit/data/spatial/indices_2d.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Kestrov::CoreExtension::ExpandableCollection::Indices2D;

TEST(Indices2DTest, ArithmeticAndComparison) {
    // Truncation gives -7 / 2 = -3, where rounding down would give -4.
    EXPECT_EQ(Indices2D(7, -7) / 2, Indices2D(3, -3));
    EXPECT_EQ(Indices2D(7, -7) / 0, Indices2D(0, 0));
    EXPECT_FALSE(Indices2D(1, 2) != Indices2D(1, 2));
    EXPECT_TRUE(Indices2D(1, 2) != Indices2D(1, 3));
    EXPECT_EQ(Indices2D(1, 2) + engine::Vector2Int(1, 1), Indices2D(2, 3));
    EXPECT_EQ(Indices2D::Max({1, 5}, {3, -2}), Indices2D(3, 5));
    EXPECT_EQ(Indices2D::Min({1, 5}, {3, -2}), Indices2D(1, -2));
    // The difference is (-3, -4), so 9 + 16 = 25 and the distance below is 5.
    EXPECT_EQ(Indices2D::SquareDistance({1, 1}, {4, 5}), 25.0);
    EXPECT_EQ(Indices2D::Distance({1, 1}, {4, 5}), 5.0);
    EXPECT_EQ(Indices2D(0, -1).ToString(), "(0, -1)");
}

// 32-bit two's complement wrap, as the original's unchecked arithmetic.
TEST(Indices2DTest, ArithmeticWrapsAt32Bits) {
    EXPECT_EQ(Indices2D(INT_MAX, 0) + Indices2D(1, 0), Indices2D(INT_MIN, 0));
    EXPECT_EQ(Indices2D(INT_MIN, 1) - Indices2D(1, 0), Indices2D(INT_MAX, 1));
    EXPECT_EQ(Indices2D(INT_MIN, 0) / -1, Indices2D(INT_MIN, 0));
    EXPECT_EQ(Indices2D(65536, 0).sqrMagnitude(), 0.0); // 2^32 wraps to 0
    // x * -1521134295 + y + 1809320515: (1, 2) gives 288186222.
    EXPECT_EQ(Indices2D(1, 2).GetHashCode(), 288186222);
    // With both components 0, only the added constant remains.
    EXPECT_EQ(Indices2D(0, 0).GetHashCode(), 1809320515);
}

TEST(Indices2DTest, IndexerAcceptsOnlyZeroAndOne) {
    Indices2D v;
    // Writes through the returned reference, so y changes and x keeps its default 0.
    v[1] = 9;
    EXPECT_EQ(v, Indices2D(0, 9));
    EXPECT_EQ(v[0], 0);
    try {
        (void)v[2];
        // Reached only if the indexer did not throw.
        FAIL();
    } catch (const engine::IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Index is out of bound (0, 1): 2");
    }
}

} // namespace
