/*
 * Exercises an axis-aligned box held as a centre and half-size extents, with min, max and size
 * worked out from those two. Each test builds a small box, changes or queries it, and compares the
 * outcome with values worked out by hand. The inputs are mostly small integers and halves, which
 * float holds without error, so the checks can use ExactlyEquals instead of an approximate
 * comparison.
 */
#include "engine/math/bounds.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(BoundsTest, ConstructorTakesTheFullSize) {
    // The second argument is the full size, so the extents are half of it: (2, 4, 6) gives (1, 2,
    // 3), and min is centre minus extents.
    const Bounds b{Vector3(1, 2, 3), Vector3(2, 4, 6)};
    EXPECT_TRUE(b.extents.ExactlyEquals(Vector3(1, 2, 3)));
    EXPECT_TRUE(b.min().ExactlyEquals(Vector3(0, 0, 0)));
    EXPECT_TRUE(b.max().ExactlyEquals(Vector3(2, 4, 6)));
    EXPECT_TRUE(b.size().ExactlyEquals(Vector3(2, 4, 6)));
}

TEST(BoundsTest, EncapsulateGrowsToIncludePointsAndBoxes) {
    Bounds b{Vector3(0, 0, 0), Vector3(2, 2, 2)};
    // Only max.x grows, from 1 to 3, so the centre must move to (-1 + 3) / 2 = 1.
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(b.min().ExactlyEquals(Vector3(-1, -1, -1)));
    EXPECT_TRUE(b.max().ExactlyEquals(Vector3(3, 1, 1)));
    EXPECT_TRUE(b.center.ExactlyEquals(Vector3(1, 0, 0)));
    b.Encapsulate(Vector3(0, 0, 0)); // already inside: unchanged
    EXPECT_TRUE(b.max().ExactlyEquals(Vector3(3, 1, 1)));
    // This box spans y from 4 to 6 and matches the old range in z, so only max.y changes.
    b.Encapsulate(Bounds(Vector3(0, 5, 0), Vector3(2, 2, 2)));
    EXPECT_TRUE(b.min().ExactlyEquals(Vector3(-1, -1, -1)));
    EXPECT_TRUE(b.max().ExactlyEquals(Vector3(3, 6, 1)));
}

TEST(BoundsTest, IntersectsAndContainsIncludeTheFaces) {
    const Bounds a{Vector3(0, 0, 0), Vector3(2, 2, 2)};
    struct Case {
        Bounds other;
        bool intersects;
    };
    // The half-sizes add up to 2 for the full-sized boxes: a centre distance of 2 still counts,
    // 2.01 does not.
    const Case cases[] = {
        {{Vector3(1.5f, 0, 0), Vector3(2, 2, 2)}, true},
        {{Vector3(2, 0, 0), Vector3(2, 2, 2)}, true}, // touching faces
        {{Vector3(2.01f, 0, 0), Vector3(2, 2, 2)}, false},
        {{Vector3(0, 0, -3), Vector3(2, 2, 2)}, false},
        {{Vector3(0, 0, 0), Vector3(0.1f, 0.1f, 0.1f)}, true}, // inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.ToString());
        EXPECT_EQ(a.Intersects(c.other), c.intersects);
        // Swapping the two boxes must not change the answer.
        EXPECT_EQ(c.other.Intersects(a), c.intersects);
    }
    EXPECT_TRUE(a.Contains(Vector3(1, 1, 1)));
    EXPECT_TRUE(a.Contains(Vector3(0, -1, 0)));
    EXPECT_FALSE(a.Contains(Vector3(0, 1.001f, 0)));
}

TEST(BoundsTest, ClosestPointAndSqrDistance) {
    const Bounds b{Vector3(0, 0, 0), Vector3(2, 2, 2)};
    EXPECT_TRUE(b.ClosestPoint(Vector3(0.5f, 0, 0)).ExactlyEquals(Vector3(0.5f, 0, 0)));
    EXPECT_TRUE(b.ClosestPoint(Vector3(4, -3, 0.5f)).ExactlyEquals(Vector3(1, -1, 0.5f)));
    // The closest point is (1, -1, 0.5), so the offset is (3, -2, 0) and 9 + 4 = 13.
    EXPECT_EQ(b.SqrDistance(Vector3(4, -3, 0.5f)), 13.0f);
    EXPECT_EQ(b.SqrDistance(Vector3(0.5f, 0, 0)), 0.0f);
}

TEST(BoundsTest, ExpandAndSetMinMax) {
    Bounds b{Vector3(0, 0, 0), Vector3(2, 2, 2)};
    b.Expand(2);
    EXPECT_TRUE(b.size().ExactlyEquals(Vector3(4, 4, 4)));
    // Expand adds to the full size: x goes from 4 to 6, so its extent becomes 3.
    b.Expand(Vector3(2, 0, 0));
    EXPECT_TRUE(b.extents.ExactlyEquals(Vector3(3, 2, 2)));
    // Replaces the box whatever it held before: the centre is the midpoint of the corners, the
    // extents half their difference.
    b.SetMinMax(Vector3(1, 1, 1), Vector3(3, 5, 7));
    EXPECT_TRUE(b.center.ExactlyEquals(Vector3(2, 3, 4)));
    EXPECT_TRUE(b.extents.ExactlyEquals(Vector3(1, 2, 3)));
}

TEST(BoundsTest, TextForm) {
    EXPECT_EQ((Bounds(Vector3(0, 0, 0), Vector3(1, 1, 1))).ToString(),
              "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)");
    EXPECT_EQ((Bounds(Vector3(1, 2, 3), Vector3(1, 1, 1))).ToString("F1"),
              "Center: (1.0, 2.0, 3.0), Extents: (0.5, 0.5, 0.5)");
}

} // namespace
} // namespace engine
