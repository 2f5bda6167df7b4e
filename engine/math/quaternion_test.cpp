/*
 * Checks rotations mainly by their effect on known vectors, or by comparing them with a rotation
 * built from Euler angles, so a wrong sign, axis or order shows up as a wrong direction. Two
 * helpers carry the tolerance: one compares vectors component by component, the other compares
 * rotations and ignores the sign of the quaternion. Euler is the yardstick for most later tests,
 * so when its own tests fail, look at those first. Exact comparisons are kept for results that
 * need no rounding allowance, such as the identity's angle and axis.
 */
#include "engine/base/error.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// The tolerance is absolute and applies to each component separately, which suits the unit and
// small vectors used here.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The same rotation (q and -q both qualify).
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so its
    // absolute value ignores the q/-q choice. The cosine is flat near 1: a tolerance of 1e-5
    // accepts a difference of about half a degree. A result that isn't unit length also moves the
    // value away from 1.
    EXPECT_NEAR(std::fabs(Quaternion::Dot(actual, expected)), 1.0f, tolerance)
        << actual.ToString() << " vs " << expected.ToString();
}

TEST(QuaternionTest, EulerTurnsEachAxisTheLeftHandedWay) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Two perpendicular inputs per axis fix the direction of the turn; a vector along the axis
    // would stay put and prove nothing. The last row mixes the parts: half a turn about y negates
    // x and z and keeps y.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward, Vector3::down},       {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{0, 90, 0}, Vector3::forward, Vector3::right},      {{0, 90, 0}, Vector3::right, Vector3::back},
        {{0, 0, 90}, Vector3::right, Vector3::up},           {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, 180, 0}, Vector3(1, 2, 3), Vector3(-1, 2, -3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.euler.ToString() + " " + c.input.ToString());
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    // Expected values: Ry(b) * Rx(a) * Rz(c) * v with the textbook rotation matrices, worked in double precision.
    ExpectNear(Quaternion::Euler(30, 45, 60) * Vector3(1, 2, 3), {1.6256654f, 0.1160254f, 3.3680484f});
    // Angles beyond 180 make the half-angle sines and cosines change sign, which the first sample
    // doesn't exercise.
    ExpectNear(Quaternion::Euler(10, 200, 300) * Vector3(0.5f, -1, 2), {-0.0393609f, -1.2661345f, -1.9092811f});
    // And it is the product of the single-axis rotations in that order.
    const Quaternion composed = Quaternion::Euler(0, 45, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 60);
    ExpectSameRotation(composed, Quaternion::Euler(30, 45, 60));
}

// The two orders give different results for the same input, so swapped operands can't pass.
TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    ExpectNear((yaw * pitch) * Vector3::forward, Vector3::down);  // pitch: forward -> down; yaw keeps down
    ExpectNear((pitch * yaw) * Vector3::forward, Vector3::right); // yaw: forward -> right; pitch keeps right
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // The rows cover plain angles, negative angles wrapped by adding 360, a full turn wrapped to
    // 0, x near and at the poles, and x past 90, where a different triple describes the same
    // rotation.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}}, {{10, 200, 300}, {10, 200, 300}}, {{-30, -45, -60}, {330, 315, 300}},
        {{0, 0, 0}, {0, 0, 0}},       {{100, 0, 0}, {80, 180, 180}}, // x beyond 90 comes back as the equivalent (180 -
                                                                     // x, y + 180, z + 180)
        {{89, 10, 20}, {89, 10, 20}}, {{90, 30, 0}, {90, 30, 0}},    // at the pole z is 0
        {{-90, 30, 0}, {270, 30, 0}}, {{0, 360, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input.ToString());
        const Vector3 euler = Quaternion::Euler(c.input).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(euler[i], 0.0f);
            // The upper bound is strict, so a tiny negative angle that rounds to exactly 360.0f
            // after wrapping fails here.
            EXPECT_LT(euler[i], 360.0f);
            // Compare as angles, so 359.9999 and 0 agree.
            EXPECT_NEAR(std::remainder(euler[i] - c.expected[i], 360.0f), 0.0f, 2e-3f) << i;
        }
        // Different angle triples can name one rotation, so the angles are also turned back into a
        // quaternion and compared with the input's.
        ExpectSameRotation(Quaternion::Euler(euler), Quaternion::Euler(c.input), 1e-5f);
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAlongTheViewAndKeepsUpUpward) {
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity);
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0));
    ExpectSameRotation(Quaternion::LookRotation(Vector3::down), Quaternion::Euler(90, 0, 0));

    const Vector3 view{1, 1, 0};
    // The view is scaled by 3 to show that its length has no influence on the result.
    const Quaternion q = Quaternion::LookRotation(view * 3.0f, Vector3::up);
    ExpectNear(q * Vector3::forward, view.normalized());
    const Vector3 up = q * Vector3::up;
    // The requested up isn't perpendicular to this view, so the result's up has to be tilted to
    // about (-0.707, 0.707, 0). The dot product checks the right angle, and the sign of y rules
    // out the upside-down solution.
    EXPECT_NEAR(Vector3::Dot(up, view.normalized()), 0.0f, 1e-6f);
    EXPECT_GT(up.y, 0.0f);
    ExpectNear(q * Vector3::right, {0, 0, -1}); // right stays horizontal

    // A rolled up vector rolls the result.
    ExpectNear(Quaternion::LookRotation(Vector3::forward, Vector3::right) * Vector3::up, Vector3::right);

    // Degenerate inputs: a zero view gives the identity; an up parallel to the view still looks along the view.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
    // Here up and view leave the roll undefined, so only the forward direction is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up, Vector3::up) * Vector3::forward, Vector3::up);
}

TEST(QuaternionTest, SlerpFollowsTheShorterArc) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    // Clamping turns t = 2 into 1 and stops at b, while the unclamped form below carries on to
    // twice 90 degrees, and a negative t goes backwards from a.
    ExpectSameRotation(Quaternion::Slerp(a, b, 2.0f), b);
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0));
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -45, 0));
    // -b is the same rotation; the interpolation must not take the long way round.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    ExpectSameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    // Lerp and Slerp agree at t = 0.5, because the normalised midpoint of two unit quaternions
    // bisects the arc. At other values of t they differ.
    ExpectSameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0));
    // Nearly equal inputs take the linear path without dividing by a tiny sine.
    const Quaternion near = Quaternion::Euler(0, 0.01f, 0);
    // Half of 0.01 degrees is about 8.7e-5 radians, whose cosine rounds to 1.0f. An angle
    // recovered from that is 0, and weights divided by its sine would be 0/0.
    const Quaternion mid = Quaternion::Slerp(a, near, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    ExpectSameRotation(mid, Quaternion::Euler(0, 0.005f, 0));
}

TEST(QuaternionTest, AngleAxisAndBack) {
    // The axis has length 2, so it must be normalised before use; a zero axis, as on the next
    // line, can't be and gives the identity.
    ExpectSameRotation(Quaternion::AngleAxis(90, Vector3(0, 2, 0)), Quaternion::Euler(0, 90, 0));
    ExpectSameRotation(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);
    float angle = 0.0f;
    Vector3 axis;
    // This rotation is (0.5, 0.5, 0.5, 0.5): cos 60 is 0.5, and sin 60 spread over the unit axis
    // is 0.866 / 1.732 = 0.5.
    Quaternion::AngleAxis(120, Vector3(1, 1, 1)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    ExpectNear(axis, Vector3(1, 1, 1).normalized());
    Quaternion::identity.ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // A zero vector part holds no axis, so the caller gets a fixed unit vector instead of the
    // result of a division by zero.
    EXPECT_TRUE(axis.ExactlyEquals(Vector3::right));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoTheOther) {
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right), Quaternion::Euler(0, 90, 0));
    const Vector3 from{1, 2, 3};
    const Vector3 to{-2, 0.5f, 1};
    // A rotation keeps length, so both sides are normalised before they are compared.
    ExpectNear(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized());
    // Opposite directions: half a turn about some perpendicular axis.
    ExpectNear(Quaternion::FromToRotation(Vector3::right, Vector3::left) * Vector3::right, Vector3::left);
    // The cross product of opposite vectors is zero and can't supply the axis. Two different input
    // directions are tried, since a fixed helper vector would fail for an input parallel to it.
    ExpectNear(Quaternion::FromToRotation(Vector3::up, Vector3::down) * Vector3::up, Vector3::down);
    ExpectSameRotation(Quaternion::FromToRotation(Vector3::up, Vector3::up * 5.0f), Quaternion::identity);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    ExpectSameRotation(q * Quaternion::Inverse(q), Quaternion::identity);
    ExpectNear(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3});
    // A non-unit quaternion still inverts.
    const Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    // The scaled quaternion has squared length 4, so multiplying by its conjugate alone would give
    // w = 4. The inverse has to divide by the squared length to reach 1.
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
}

TEST(QuaternionTest, AngleAndRotateTowards) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(1, 2, 3), Quaternion::Euler(1, 2, 3)), 0.0f);
    const Quaternion q = Quaternion::Euler(0, 90, 0);
    // These two are unequal by ==, so the zero must come from ignoring the sign of the dot
    // product. Otherwise the angle would be 360.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion(-q.x, -q.y, -q.z, -q.w)), 0.0f, 1e-3f);

    const Quaternion target = Quaternion::Euler(0, 90, 0);
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 30), Quaternion::Euler(0, 30, 0));
    // The step of 120 exceeds the 90 available, so the turn ends at the target without
    // overshooting.
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 120), target);
    ExpectSameRotation(Quaternion::RotateTowards(Quaternion::identity, target, -30), Quaternion::Euler(0, -30, 0));
}

TEST(QuaternionTest, EqualityUsesTheDotProduct) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.05f)); // cos(0.025 deg) > 1 - 1e-6
    // Half of the 0.5 degree difference gives a cosine about 9.5e-6 below 1, which is past the
    // 1e-6 limit.
    EXPECT_FALSE(q == Quaternion::Euler(10, 20, 30.5f));
    EXPECT_FALSE((q == Quaternion(-q.x, -q.y, -q.z, -q.w))); // the same rotation, but not equal
    EXPECT_FALSE(q.ExactlyEquals(Quaternion::Euler(10, 20, 30.05f)));
    // ExactlyEquals is needed here: the dot product of two zero quaternions is 0, so == is false
    // even for a zero quaternion and itself.
    EXPECT_TRUE(Quaternion().ExactlyEquals(Quaternion(0, 0, 0, 0)));
    ExpectSameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity);
}

TEST(QuaternionTest, IndexerAndTextForm) {
    Quaternion q = Quaternion::identity;
    EXPECT_EQ(q[3], 1.0f);
    q[0] = 0.5f;
    EXPECT_EQ(q.x, 0.5f);
    // Caught by hand rather than with EXPECT_THROW so that the message can be checked too.
    try {
        (void)q[4];
        FAIL() << "no throw";
    } catch (const IndexOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "Invalid Quaternion index!");
    }
    EXPECT_EQ(Quaternion::identity.ToString(), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ((Quaternion(0.5f, -0.25f, 0.125f, 0.8f)).ToString(), "(0.50000, -0.25000, 0.12500, 0.80000)");
    // Ties round away from zero: -0.25 becomes -0.3, not -0.2.
    EXPECT_EQ((Quaternion(0.5f, -0.25f, 0.125f, 0.8f)).ToString("F1"), "(0.5, -0.3, 0.1, 0.8)");
}

} // namespace
} // namespace engine
