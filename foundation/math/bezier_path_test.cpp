/*
 * Checks curve evaluation against values worked out by hand, the choice of control points for
 * different list lengths and index pairs, and the error for indices outside a list of four points.
 * The tests share four constant points. Results are compared exactly, without a tolerance, which
 * works because the inputs and weights, such as 0.25 and 0.5, are exact in binary floating point.
 */
#include "foundation/math/bezier_path.h"

#include "engine/base/error.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Vector3;
using Kestrov::EngineExtension::BezierPath;

const Vector3 kP0{0, 0, 0};
const Vector3 kP1{2, 4, 0};
const Vector3 kP2{4, 0, 0};
const Vector3 kP3{8, 8, 8};

TEST(BezierPathTest, GetPointClampsTAndGetFirstDerivativeDoesNot) {
    struct Case {
        float t;
        Vector3 point;
        Vector3 derivative;
    };
    // At t = 0.25 the weights are 0.5625, 0.375 and 0.0625, so the point is (0.75, 1.5, 0) +
    // (0.25, 0, 0) = (1, 1.5, 0), and the derivative is 1.5 (2, 4, 0) + 0.5 (2, -4, 0) = (4, 4,
    // 0).
    const Case cases[] = {
        {0.5f, {2, 2, 0}, {4, 0, 0}},
        {0.25f, {1, 1.5f, 0}, {4, 4, 0}},
        {-1.0f, kP0, {4, 24, 0}}, // point at t = 0; derivative 4(p1 - p0) - 2(p2 - p1)
        {2.0f, kP2, {4, -24, 0}}, // point at t = 1; derivative -2(p1 - p0) + 4(p2 - p1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_TRUE(BezierPath::GetPoint(kP0, kP1, kP2, c.t).ExactlyEquals(c.point));
        EXPECT_TRUE(BezierPath::GetFirstDerivative(kP0, kP1, kP2, c.t).ExactlyEquals(c.derivative));
    }
}

TEST(BezierPathTest, GetPointAlongPathPicksItsControlPointsByCount) {
    struct Case {
        const char* name;
        BezierPath path;
        int index1;
        int index2;
        float t;
        Vector3 expected;
    };
    const BezierPath four{kP0, kP1, kP2, kP3};
    // In the last case the sum is 0.25 (2, 4, 0) + 0.5 (4, 0, 0) + 0.25 (8, 8, 8) = (4.5, 3, 2).
    const Case cases[] = {
        {"empty: zero", {}, 3, 4, 0.5f, Vector3::zero},
        {"one point, whatever the indices", {kP3}, 5, 9, 0.5f, kP3},
        {"two points: the line", {kP0, {10, 0, 0}}, 7, -3, 0.25f, {2.5f, 0, 0}},
        {"two points: t clamped", {kP0, {10, 0, 0}}, 0, 1, 1.5f, {10, 0, 0}},
        {"same indices: that point", four, 2, 2, 0.5f, kP2},
        {"from 0 to 1: points 0, 1, 2", four, 0, 1, 0.5f, {2, 2, 0}},
        {"from 0 to the last: points 0, 3, 3", four, 0, 3, 0.5f, {6, 6, 6}},
        {"from 2 to 3: points 1, 2, 3", four, 2, 3, 0.5f, {4.5f, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.path.GetPointAlongPath(c.index1, c.index2, c.t).ExactlyEquals(c.expected));
    }
}

TEST(BezierPathTest, IndicesOutsideTheListAreTheListsError) {
    const BezierPath path{kP0, kP1, kP2, kP3};
    struct Case {
        int index1;
        int index2;
    };
    // Equal indices are range-checked too, as {4, 4} shows. The two int limits would overflow in
    // index1 - 1 or index2 + 1 if those were formed before the check.
    const Case cases[] = {
        {0, 4}, {4, 4}, {-1, 2}, {1, -1}, {std::numeric_limits<int>::min(), 0}, {0, std::numeric_limits<int>::max()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index1 << ", " << c.index2);
        try {
            path.GetPointAlongPath(c.index1, c.index2, 0.5f);
            ADD_FAILURE() << "no error";
        } catch (const engine::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.ParamName(), "index");
        }
    }
    EXPECT_TRUE(BezierPath().empty());
}

} // namespace
