/*
 * Checks which edges count as inside, how negative sizes are treated with and without
 * allowInverse, what each setter leaves unchanged, and how normalised coordinates clamp. Most
 * expected values are exact, because the inputs are chosen so that the arithmetic gives
 * representable floats.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, ContainsIncludesTheMinEdgesAndExcludesTheMaxEdges) {
    const Rect rect{0, 0, 10, 5};
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Each edge is tried on its own, with the other coordinate inside, so a wrong comparison on
    // one axis isn't hidden by the other.
    const Case cases[] = {
        {{0, 0}, true},        {{10, 0}, false},      {{0, 5}, false},   {{9.999f, 4.999f}, true},
        {{-0.001f, 0}, false}, {{5, -0.001f}, false}, {{5, 2.5f}, true}, {{10, 5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point.ToString());
        EXPECT_EQ(rect.Contains(c.point), c.inside);
        EXPECT_EQ(rect.Contains(Vector3(c.point.x, c.point.y, 99)), c.inside); // z is ignored
    }
}

TEST(RectTest, ContainsWithAllowInverseMirrorsTheEdgesOfANegativeRect) {
    const Rect inverted{10, 5, -10, -5}; // covers x in (0, 10], y in (0, 5]
    // The plain test needs x >= 10 and x < 0 at once, so no point can be inside.
    EXPECT_FALSE(inverted.Contains(Vector2(5, 2)));
    EXPECT_TRUE(inverted.Contains(Vector3(5, 2, 0), true));
    EXPECT_TRUE(inverted.Contains(Vector3(10, 5, 0), true));
    // The corner at x + width, y + height is (0, 0), and that end of the range is excluded.
    EXPECT_FALSE(inverted.Contains(Vector3(0, 0, 0), true));
    // For a normal rect allowInverse changes nothing.
    const Rect normal{0, 0, 10, 5};
    EXPECT_TRUE(normal.Contains(Vector3(0, 0, 0), true));
    EXPECT_FALSE(normal.Contains(Vector3(10, 5, 0), true));
}

TEST(RectTest, OverlapsIsStrictAndCanNormaliseInvertedRects) {
    const Rect a{0, 0, 10, 10};
    EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5))); // touching edges
    EXPECT_FALSE(a.Overlaps(Rect(0, 11, 5, 5)));
    EXPECT_TRUE(a.Overlaps(Rect(2, 2, 1, 1))); // inside
    const Rect inverted{15, 15, -10, -10};     // the same area as {5, 5, 10, 10}
    // The unordered test asks for other.xMin() < 10, but here that is 15; reordering makes it 5.
    EXPECT_FALSE(a.Overlaps(inverted));
    EXPECT_TRUE(a.Overlaps(inverted, true));
}

TEST(RectTest, DerivedEdgesAndTheirSetters) {
    Rect r = Rect::MinMaxRect(1, 2, 4, 8);
    EXPECT_TRUE(r.ExactlyEquals(Rect(1, 2, 3, 6)));
    EXPECT_EQ(r.xMax(), 4.0f);
    EXPECT_EQ(r.yMax(), 8.0f);
    EXPECT_TRUE(r.center().ExactlyEquals(Vector2(2.5f, 5)));
    // The right edge stays at 4, so moving the left edge from 1 to 0 widens the rectangle from 3
    // to 4.
    r.SetXMin(0); // keeps xMax
    EXPECT_TRUE(r.ExactlyEquals(Rect(0, 2, 4, 6)));
    r.SetYMax(10);
    EXPECT_TRUE(r.ExactlyEquals(Rect(0, 2, 4, 8)));
    // Half the size (4, 8) is subtracted from the centre, which puts the position at (-2, -4).
    r.SetCenter(Vector2(0, 0)); // keeps the size
    EXPECT_TRUE(r.ExactlyEquals(Rect(-2, -4, 4, 8)));
    r.SetMin(Vector2(-1, -1));
    // SetMin moves the corner and shrinks the size to (3, 5), so the opposite corner stays at (2,
    // 4).
    EXPECT_TRUE(r.max().ExactlyEquals(Vector2(2, 4)));
    EXPECT_TRUE(r.min().ExactlyEquals(Vector2(-1, -1)));
}

TEST(RectTest, NormalisedCoordinatesClampToTheRect) {
    const Rect r{10, 20, 100, 50};
    EXPECT_TRUE(Rect::NormalizedToPoint(r, Vector2(0.5f, 0.2f)).ExactlyEquals(Vector2(60, 30)));
    // Each axis clamps on its own: 2 becomes 1 and gives xMax, while -1 becomes 0 and gives yMin.
    EXPECT_TRUE(Rect::NormalizedToPoint(r, Vector2(2, -1)).ExactlyEquals(Vector2(110, 20)));
    // (35 - 10) / 100 is 0.25 and (45 - 20) / 50 is 0.5.
    EXPECT_TRUE(Rect::PointToNormalized(r, Vector2(35, 45)).ExactlyEquals(Vector2(0.25f, 0.5f)));
    EXPECT_TRUE(Rect::PointToNormalized(r, Vector2(0, 100)).ExactlyEquals(Vector2(0, 1)));
    // With zero size the division would be 0/0, so the result is defined as 0.
    EXPECT_TRUE(Rect::PointToNormalized(Rect(5, 5, 0, 0), Vector2(5, 5)).ExactlyEquals(Vector2(0, 0)));
}

TEST(RectTest, EqualityIsExactAndTextFormNamesTheFields) {
    EXPECT_TRUE((Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1)));
    // Floats just above 1 are about 1.2e-7 apart, so 1.000001f is a distinct value that an
    // approximate comparison might accept.
    EXPECT_FALSE((Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1.000001f)));
    EXPECT_EQ((Rect(0, 0, 1, 1)).ToString(), "(x:0.00, y:0.00, width:1.00, height:1.00)");
    EXPECT_EQ((Rect(-1.5f, 2, 3.25f, 4)).ToString("F1"), "(x:-1.5, y:2.0, width:3.3, height:4.0)");
}

} // namespace
} // namespace engine
