/*
 * Checks the float vectors Vector2, Vector3 and Vector4: comparison, indexing, geometry,
 * interpolation, conversion and text. Because == on these types tolerates small differences,
 * results that should be exact go through ExactlyEquals, and those that pick up rounding go
 * through ExpectNear or EXPECT_NEAR. Several tests run a local table of cases, with SCOPED_TRACE
 * putting one value of the case in the failure message. SmoothDamp is the one operation tested
 * over many calls, with position and velocity carried from frame to frame.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Compares component by component, so a failure shows which axis is off. Using == instead would
// fix the tolerance at the vectors' own threshold.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vector3Test, EqualityIsApproximateOnTheSquaredLengthOfTheDifference) {
    struct Case {
        Vector3 a;
        Vector3 b;
        bool equal;
    };
    // The limit is 1e-10 on the squared length, which means a distance of 1e-5. The third case
    // shows that the components are summed and not tested one at a time.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 9e-6f}, true},          // 8.1e-11 < 1e-10
        {{0, 0, 0}, {0, 0, 1.1e-5f}, false},       // 1.21e-10
        {{0, 0, 0}, {6e-6f, 6e-6f, 6e-6f}, false}, // each component tiny, the sum 1.08e-10 is not
        {{0, 0, 0}, {5e-6f, 5e-6f, 5e-6f}, true},  // 7.5e-11
        {{1, 2, 3}, {1, 2, 3}, true},
        {{1, 2, 3}, {1, 2, 3.001f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b.z);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
    // The same pair that == accepts in the first case above.
    EXPECT_FALSE((Vector3(0, 0, 0).ExactlyEquals(Vector3(0, 0, 9e-6f))));
    EXPECT_TRUE((Vector3(1, 2, 3).ExactlyEquals(Vector3(1, 2, 3))));
}

TEST(Vector3Test, Vector2AndVector4UseTheSameThreshold) {
    EXPECT_TRUE((Vector2(0, 0) == Vector2(7e-6f, 7e-6f)));  // 9.8e-11
    EXPECT_FALSE((Vector2(0, 0) == Vector2(8e-6f, 8e-6f))); // 1.28e-10
    // 8.1e-11 stays under the limit; the three components on the next line add up to 1.08e-10 and
    // pass it.
    EXPECT_TRUE((Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, 9e-6f)));
    EXPECT_FALSE((Vector4(0, 0, 0, 0) == Vector4(6e-6f, 6e-6f, 6e-6f, 0)));
}

TEST(Vector3Test, IndexerReadsAndWritesComponentsAndRejectsOthers) {
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[2], 3.0f);
    v[1] = 9.0f;
    EXPECT_EQ(v.y, 9.0f);
    try {
        (void)v[3];
        FAIL() << "no throw";
    } catch (const IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector3 index!");
    }
    // The index is signed, so a negative one has to be rejected as well as one past the end.
    EXPECT_THROW((void)v[-1], IndexOutOfRangeError);
    // Being const, this vector goes through the read-only indexer, while v above uses the writable
    // one.
    const Vector2 v2{1, 2};
    try {
        (void)v2[2];
        FAIL() << "no throw";
    } catch (const IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Invalid Vector2 index!");
    }
    EXPECT_THROW((void)(Vector4()[4]), IndexOutOfRangeError);
}

TEST(Vector3Test, NormalizedGivesUnitLengthOrZeroForTinyVectors) {
    ExpectNear(Vector3(3, 4, 0).normalized(), {0.6f, 0.8f, 0});
    // A length of 2e-5 is still normalized, but 1e-6 on the next line counts as zero. The cutoff
    // lies between them and keeps a near-zero length from being used as a divisor.
    ExpectNear(Vector3(2e-5f, 0, 0).normalized(), {1, 0, 0});
    EXPECT_TRUE(Vector3(1e-6f, 0, 0).normalized().ExactlyEquals(Vector3::zero));
    EXPECT_TRUE(Vector3(0, 0, 0).normalized().ExactlyEquals(Vector3::zero));
    Vector3 v{0, 0, -5};
    v.Normalize();
    // -5 / 5 is exactly -1, so no tolerance is needed.
    EXPECT_TRUE(v.ExactlyEquals(Vector3::back));
    EXPECT_TRUE(Vector2(1e-6f, 0).normalized().ExactlyEquals(Vector2::zero));
    EXPECT_EQ(Vector2(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector4(1, 1, 1, 1).magnitude(), 2.0f);
}

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    // right x up = forward in a left-handed frame with the usual component formula.
    EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up).ExactlyEquals(Vector3::forward));
    EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::forward).ExactlyEquals(Vector3::right));
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. Small whole numbers like
    // these are exact in float.
    EXPECT_TRUE(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)).ExactlyEquals(Vector3(-3, 6, -3)));
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, 5, 6)), 32.0f);
}

TEST(Vector3Test, AngleHandlesZeroParallelAndOppositeVectors) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::zero, Vector3::up, 0.0f},   {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0.0f}, // magnitude product 1e-16 < 1e-15
        {Vector3::up, Vector3::down, 180.0f}, {Vector3::up, Vector3::right, 90.0f},  {{1, 0, 0}, {1, 1, 0}, 45.0f},
        {{1, 2, 3}, {1, 2, 3}, 0.0f}, // dot / product may round above 1: clamped, not NaN
        {{1, 2, 3}, {-2, -4, -6}, 180.0f},    {{1e-3f, 0, 0}, {0, 0, 1e-3f}, 90.0f}, // small but above the threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float angle = Vector3::Angle(c.from, c.to);
        EXPECT_FALSE(std::isnan(angle));
        // The tolerance is wide because the arc cosine is steep near 1 and -1: a cosine one float
        // step below 1 (about 6e-8) already means an angle of nearly 0.02 degrees.
        EXPECT_NEAR(angle, c.degrees, 0.02f);
    }
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 0), Vector2(0, -1)), 90.0f, 1e-4f);
    EXPECT_EQ(Vector2::Angle(Vector2::zero, Vector2::up), 0.0f);
}

TEST(Vector3Test, SignedAngleTakesTheSignAboutTheAxis) {
    // Cross(forward, right) is up, so the angle is positive about up. Reversing the axis or
    // turning the other way, as in the next two lines, flips the sign.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f, 1e-4f);
    // In two dimensions there is no axis to pass; counterclockwise, from right to up, is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f, 1e-4f);
}

TEST(Vector3Test, LerpClampsAndLerpUnclampedExtrapolates) {
    const Vector3 a{0, 10, -2};
    const Vector3 b{4, 20, 2};
    // A quarter of the differences (4, 10, 4) is (1, 2.5, 1), added to a. These fractions are
    // exact in binary, so the exact comparison holds.
    EXPECT_TRUE(Vector3::Lerp(a, b, 0.25f).ExactlyEquals(Vector3(1, 12.5f, -1)));
    // t = 2 is clamped to 1 and t = -1 to 0, so the end points come back exactly.
    EXPECT_TRUE(Vector3::Lerp(a, b, 2.0f).ExactlyEquals(b));
    EXPECT_TRUE(Vector3::Lerp(a, b, -1.0f).ExactlyEquals(a));
    // Here t is not clamped: 1.5 times (4, 10, 4) is (6, 15, 6), which added to a goes beyond b.
    EXPECT_TRUE(Vector3::LerpUnclamped(a, b, 1.5f).ExactlyEquals(Vector3(6, 25, 4)));
    EXPECT_TRUE(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 3.0f).ExactlyEquals(Vector2(2, 4)));
}

TEST(Vector3Test, MoveTowardsStepsByAtMostTheDelta) {
    struct Case {
        Vector3 current;
        Vector3 target;
        float delta;
        Vector3 expected;
    };
    // (3, 4, 0) is 5 away, so a delta of 5 arrives and a delta of 1 covers a fifth of the way,
    // (0.6, 0.8, 0).
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}}, // exactly reachable
        {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
        {{0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}}, // a negative delta moves away
        {{1, 1, 1}, {1, 1, 1}, -2, {1, 1, 1}},   // no difference: the target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delta);
        ExpectNear(Vector3::MoveTowards(c.current, c.target, c.delta), c.expected);
    }
    EXPECT_TRUE(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 10), 4).ExactlyEquals(Vector2(0, 4)));
}

TEST(Vector3Test, ProjectionsReflectionAndClamping) {
    // The dot product 8 over the squared length 4 scales (0, 2, 0) by 2, so the axis need not be
    // of unit length.
    ExpectNear(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), {0, 4, 0});
    // A zero axis has no direction and would divide by zero; the result is the zero vector instead
    // of NaN.
    EXPECT_TRUE(Vector3::Project(Vector3(3, 4, 5), Vector3::zero).ExactlyEquals(Vector3::zero));
    ExpectNear(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up), {3, 0, 5});
    // The dot product with the normal is -1, so twice the normal is added and only y changes sign.
    ExpectNear(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), {1, 1, 0});
    // The length 50 is cut to 5, a factor of 0.1 that keeps the direction. The next line's vector
    // is already shorter than the limit and comes back unchanged.
    ExpectNear(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), {0, 3, 4});
    EXPECT_TRUE(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5).ExactlyEquals(Vector3(0, 3, 0)));
    EXPECT_TRUE(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)).ExactlyEquals(Vector3(2, 6, 12)));
    EXPECT_TRUE(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)).ExactlyEquals(Vector3(1, 4, 3)));
    EXPECT_TRUE(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)).ExactlyEquals(Vector3(2, 5, 3)));
    EXPECT_NEAR(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.0f, 1e-6f);
    // (x, y) becomes (-y, x), a quarter turn counterclockwise.
    EXPECT_TRUE(Vector2::Perpendicular(Vector2(2, 1)).ExactlyEquals(Vector2(-1, 2)));
    EXPECT_TRUE(Vector2::Reflect(Vector2(1, -1), Vector2::up).ExactlyEquals(Vector2(1, 1)));
    EXPECT_TRUE((Vector2(6, 8) / Vector2(2, 4)).ExactlyEquals(Vector2(3, 2)));
}

TEST(Vector3Test, SmoothDampApproachesWithoutOvershootingAndHonoursMaxSpeed) {
    Vector3 position{0, 0, 0};
    // SmoothDamp reads and updates this between calls, so the same variable must be passed on
    // every frame; a fresh one would restart the motion from rest each time.
    Vector3 velocity;
    const Vector3 target{10, 0, 0};
    float previous = 0.0f;
    // 200 frames of 1/60 second are about 3.3 seconds, some eleven times the smoothing time of
    // 0.3, which leaves ample time to settle.
    for (int frame = 0; frame < 200; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        // ASSERT stops at the first bad frame instead of repeating the failure for the rest of the
        // loop. Together the two checks demand motion that never passes the target and never turns
        // back.
        ASSERT_LE(position.x, 10.0f);
        ASSERT_GE(position.x, previous);
        previous = position.x;
    }
    EXPECT_NEAR(position.x, 10.0f, 1e-3f);

    // A zero frame time changes nothing.
    Vector3 still;
    EXPECT_TRUE(Vector3::SmoothDamp(Vector3(1, 2, 3), target, still, 0.3f, Mathf::Infinity, 0.0f)
                    .ExactlyEquals(Vector3(1, 2, 3)));
    // The velocity must stay untouched too, or a paused frame would disturb the next one.
    EXPECT_TRUE(still.ExactlyEquals(Vector3::zero));

    // With maxSpeed 1 the distance covered in one second of frames is at most about 1.
    Vector3 slow;
    Vector3 slowVelocity;
    for (int frame = 0; frame < 60; ++frame) {
        slow = Vector3::SmoothDamp(slow, target, slowVelocity, 0.1f, 1.0f, 1.0f / 60.0f);
    }
    // The 0.05 is slack on the speed limit; the lower bound makes sure that the limit slows the
    // motion without stopping it.
    EXPECT_LE(slow.x, 1.05f);
    EXPECT_GT(slow.x, 0.5f);
}

TEST(Vector3Test, ConvertsToAndFromVector2AndVector4) {
    // These initializations compile only while the conversions are implicit. Widening fills the
    // new components with 0, including w, and narrowing drops the last ones.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(fromTwo.ExactlyEquals(Vector3(1, 2, 0)));
    const Vector2 toTwo = Vector3(1, 2, 3);
    EXPECT_TRUE(toTwo.ExactlyEquals(Vector2(1, 2)));
    const Vector4 four = Vector3(1, 2, 3);
    EXPECT_TRUE(four.ExactlyEquals(Vector4(1, 2, 3, 0)));
    const Vector3 back = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(back.ExactlyEquals(Vector3(1, 2, 3)));
}

TEST(Vector3Test, ConstantsPointAlongTheEngineAxes) {
    EXPECT_TRUE(Vector3::forward.ExactlyEquals(Vector3(0, 0, 1)));
    EXPECT_TRUE(Vector3::back.ExactlyEquals(Vector3(0, 0, -1)));
    EXPECT_TRUE(Vector3::up.ExactlyEquals(Vector3(0, 1, 0)));
    EXPECT_TRUE(Vector3::left.ExactlyEquals(Vector3(-1, 0, 0)));
    EXPECT_EQ(Vector3::positiveInfinity.x, std::numeric_limits<float>::infinity());
    // Evaluated by the compiler, so these constants must remain usable in constant expressions.
    static_assert(Vector3::one.z == 1.0f);
    static_assert(Vector2::down.y == -1.0f);
}

TEST(Vector3Test, TextFormsUseTwoDecimalsInTheInvariantCulture) {
    EXPECT_EQ(Vector3(1, 2, 3).ToString(), "(1.00, 2.00, 3.00)");
    // 0.125 is exact in binary and lies halfway between 0.12 and 0.13. The expected 0.13 shows
    // that halves round away from zero in text, unlike the halves-to-even rule of RoundToInt.
    EXPECT_EQ(Vector3(1.5f, -2.25f, 0.125f).ToString(), "(1.50, -2.25, 0.13)");
    EXPECT_EQ(Vector2(1, 2).ToString(), "(1.00, 2.00)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
    EXPECT_EQ(Vector3(1, 2, 3).ToString("F1"), "(1.0, 2.0, 3.0)");
    // N1 groups thousands with the invariant culture's comma, which is distinct from the comma and
    // space between components.
    EXPECT_EQ(Vector2(1234.5f, 0).ToString("N1"), "(1,234.5, 0.0)");
    // A culture given to FormatValue supplies its separators; the ", " between components stays.
    EXPECT_EQ(FormatValue(Vector3(1.5f, 2, 3), "", Culture::Get("de-DE")), "(1,50, 2,00, 3,00)");
    EXPECT_EQ(FormatValue(Vector2(1.5f, 2), "F0", Culture::Invariant()), "(2, 2)");
    // The composite formatter finds these through the boxed value.
    EXPECT_EQ(FormatWith(Culture::Invariant(), "at {0} / {1:F1}", Vector3(1, 2, 3), Vector2(0.25f, 4)),
              "at (1.00, 2.00, 3.00) / (0.3, 4.0)");
}

} // namespace
} // namespace engine
