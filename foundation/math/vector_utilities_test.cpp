/*
 * Checks the vector helpers against hand-worked values, with tables of cases that run the 3D and
 * 2D forms on the same numbers where both exist. The edge cases are zero divisors, NaN, negative
 * distances and steps, halves, and values outside the range of int. The object form of
 * IsReachedPosition needs live scene objects, so its test runs in the world fixture while the
 * others are plain tests.
 */
#include "foundation/math/vector_utilities.h"

#include "engine/assets/material.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

namespace VU = Kestrov::EngineExtension::VectorUtilities;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Exact comparison that also accepts NaN where NaN is expected.
void ExpectSame(float actual, float expected) {
    // NaN compares unequal even to itself, so EXPECT_EQ would fail on a correct NaN result.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_EQ(actual, expected);
    }
}

TEST(VectorUtilitiesTest, ScaleReverseMultipliesByTheReciprocal) {
    struct Case {
        const char* name;
        Vector3 lhs;
        Vector3 rhs;
        Vector3 expected;
    };
    // 41 x float(1/41) rounds to the float below 1, where 41 / 41 would give exactly 1.
    const float belowOne = std::nextafter(1.0f, 0.0f);
    // In the first row the reciprocals are 0.25, -2 and 0.125, giving 2 * 0.25 = 0.5, 3 * -2 = -6
    // and 4 * 0.125 = 0.5.
    const Case cases[] = {
        {"per component", {2, 3, 4}, {4, -0.5f, 8}, {0.5f, -6, 0.5f}},
        {"the reciprocal is rounded first", {41, 1, 0}, {41, 1, 1}, {belowOne, 1, 0}},
        {"zero components give infinities, 0 x inf NaN", {1, -1, 0}, {0, 0, 0}, {kInf, -kInf, kNaN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 actual = VU::ScaleReverse(c.lhs, c.rhs);
        ExpectSame(actual.x, c.expected.x);
        ExpectSame(actual.y, c.expected.y);
        ExpectSame(actual.z, c.expected.z);
        // The 2D form must agree with the x and y of the 3D row, so it needs no expected values of
        // its own.
        const Vector2 flat = VU::ScaleReverse(Vector2(c.lhs.x, c.lhs.y), Vector2(c.rhs.x, c.rhs.y));
        ExpectSame(flat.x, c.expected.x);
        ExpectSame(flat.y, c.expected.y);
    }
    // The sign of a zero carries over to its reciprocal: 0 gives positive infinity, and -0 in the
    // next line negative infinity.
    EXPECT_TRUE(VU::Reverse(Vector3(2, 0, -4)).ExactlyEquals({0.5f, kInf, -0.25f}));
    EXPECT_TRUE(VU::Reverse(Vector2(-0.0f, 8)).ExactlyEquals({-kInf, 0.125f}));
}

TEST(VectorUtilitiesTest, LineToRayHasNoDirectionBetweenPointsTooClose) {
    // The difference is (0, 0, 3), so a direction of length 1 shows that it was normalised.
    const engine::Ray ray = VU::LineToRay(Vector3(1, 1, 1), Vector3(1, 1, 4));
    EXPECT_TRUE(ray.origin().ExactlyEquals({1, 1, 1}));
    EXPECT_TRUE(ray.direction() == Vector3(0, 0, 1));
    EXPECT_TRUE(VU::LineToRay(Vector3(2, 3, 4), Vector3(2, 3, 4)).direction().ExactlyEquals(Vector3::zero));
    // A length right at the limit still counts as too close, so this pins the inclusive side of
    // the boundary.
    EXPECT_TRUE(VU::LineToRay(Vector3(0, 0, 0), Vector3(1e-5f, 0, 0)).direction().ExactlyEquals(Vector3::zero));
    const engine::Ray2D flat = VU::LineToRay(Vector2(1, 0), Vector2(1, -2));
    EXPECT_TRUE(flat.origin().ExactlyEquals({1, 0}));
    EXPECT_TRUE(flat.direction() == Vector2(0, -1));
    EXPECT_TRUE(VU::LineToRay(Vector2(5, 5), Vector2(5, 5)).direction().ExactlyEquals(Vector2::zero));
}

// Points 5 apart: (0, 0, 0) and (3, 4, 0).
TEST(VectorUtilitiesTest, DistanceTestsCompareSquaredDistances) {
    struct Case {
        float distance;
        int compare;
        bool reached;
    };
    // The squared distance is 25. For -6 the comparison squares to 36 and gives -1, while the
    // reach test clamps to 0 and fails, so the two functions differ on negative distances. NaN
    // gives 0 in the comparison because neither less nor greater holds.
    const Case cases[] = {
        {5.0f, 0, true}, {6.0f, -1, true}, {4.0f, 1, false}, {-5.0f, 0, false}, {-6.0f, -1, false}, {kNaN, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(VU::VectorDistanceCompare(Vector3(0, 0, 0), Vector3(3, 4, 0), c.distance), c.compare);
        EXPECT_EQ(VU::VectorDistanceCompare(Vector2(0, 0), Vector2(3, 4), c.distance), c.compare);
        EXPECT_EQ(VU::IsReachedPosition(Vector3(0, 0, 0), Vector3(3, 4, 0), c.distance), c.reached);
        EXPECT_EQ(VU::IsReachedPosition(Vector2(0, 0), Vector2(3, 4), c.distance), c.reached);
    }
    // A negative (or NaN) distance counts as 0: only identical points are reached.
    EXPECT_TRUE(VU::IsReachedPosition(Vector3(1, 2, 3), Vector3(1, 2, 3), -1.0f));
    // The gap of about 0.001 squares to about 1e-6, still above 0.
    EXPECT_FALSE(VU::IsReachedPosition(Vector3(1, 2, 3), Vector3(1, 2, 3.001f), -1.0f));
    EXPECT_TRUE(VU::IsReachedPosition(Vector2(1, 2), Vector2(1, 2), kNaN));
}

// An empty component, enough to send the object form through its component branch.
class Mover : public engine::Behaviour {};

using VectorUtilitiesObjectTest = engine::testing::WorldFixture;

// The parent's (10, 0, 0) plus the child's local (0, 2, 0) puts the child, and the component on
// it, at (10, 2, 0) in the world.
TEST_F(VectorUtilitiesObjectTest, IsReachedPositionOfAnObjectUsesItsWorldPosition) {
    const engine::Ref<engine::SceneObject> parent = engine::SceneObject::Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    const engine::Ref<engine::SceneObject> child = engine::SceneObject::Create("Child", parent->transform());
    child->transform().SetLocalPosition({0, 2, 0});
    const engine::Ref<Mover> mover = child->AddComponent<Mover>();
    // Neither a component nor a scene object, so it stands for the live objects that have no
    // transform.
    const std::unique_ptr<engine::Material> asset = engine::Object::New<engine::Material>();

    // Distance 0 demands an exact match, which these small whole numbers allow.
    EXPECT_TRUE(VU::IsReachedPosition(mover, Vector3(10, 2, 0), 0.0f));
    EXPECT_TRUE(VU::IsReachedPosition(child, Vector3(10, 3, 0), 1.0f));
    EXPECT_FALSE(VU::IsReachedPosition(child, Vector3(0, 2, 0), 1.0f)); // the local position does not count
    // The distance of 1000 is deliberately generous here and below, so that false can only come
    // from the object and not from its position.
    EXPECT_FALSE(VU::IsReachedPosition(asset.get(), Vector3::zero, 1000.0f));
    // Destroying the child takes its component along, which leaves `mover` referring to a dead
    // object.
    engine::Object::DestroyImmediate(child);
    EXPECT_FALSE(VU::IsReachedPosition(mover, Vector3(10, 2, 0), 1000.0f));
    EXPECT_FALSE(VU::IsReachedPosition(nullptr, Vector3::zero, 1000.0f));
}

TEST(VectorUtilitiesTest, MoveElementTowardsStepsEachComponentOnItsOwn) {
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 to;
        float maxDelta;
        Vector3 expected;
    };
    // In the first row x is 1 away and arrives, while y is 5 away and moves only 2, to -2. In the
    // last row no difference is within -1, so x goes to -1, y to 1, and z, whose difference of 0
    // counts as positive, to -1.
    const Case cases[] = {
        {"near components arrive, far ones step", {0, 0, 0}, {1, -5, 0}, 2.0f, {1, -2, 0}},
        {"exactly maxDelta away arrives", {1, 1, 1}, {3, -1, 1}, 2.0f, {3, -1, 1}},
        {"a negative delta moves away", {0, 0, 0}, {1, -1, 0}, -1.0f, {-1, 1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(VU::MoveElementTowards(c.from, c.to, c.maxDelta).ExactlyEquals(c.expected));
        EXPECT_TRUE(VU::MoveElementTowards(Vector2(c.from.x, c.from.y), Vector2(c.to.x, c.to.y), c.maxDelta)
                        .ExactlyEquals({c.expected.x, c.expected.y}));
    }
}

TEST(VectorUtilitiesTest, IntegerConversionsTruncateFloorCeilAndRoundHalvesToEven) {
    struct Case {
        Vector2 value;
        Vector2Int floor;
        Vector2Int ceil;
        Vector2Int round;
    };
    // Halves next to even and odd numbers tell this rounding from the usual alternatives: rounding
    // halves up would turn 2.5 into 3, and rounding them away from zero would turn -2.5 into -3.
    const Case cases[] = {
        {{0.5f, 1.5f}, {0, 1}, {1, 2}, {0, 2}},       {{2.5f, 3.5f}, {2, 3}, {3, 4}, {2, 4}},
        {{-2.5f, -0.5f}, {-3, -1}, {-2, 0}, {-2, 0}}, {{-0.5f, 0.5f}, {-1, 0}, {0, 1}, {0, 0}},
        {{1.4f, -1.6f}, {1, -2}, {2, -1}, {1, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value.x << ", " << c.value.y);
        EXPECT_EQ(VU::FloorToVector2Int(c.value), c.floor);
        EXPECT_EQ(VU::CeilToVector2Int(c.value), c.ceil);
        EXPECT_EQ(VU::RoundToVector2Int(c.value), c.round);
    }
    // The negative component separates truncation from flooring, which would give -2 for -1.9.
    EXPECT_EQ(VU::ToVector3Int(Vector3(1.9f, -1.9f, 0.5f)), Vector3Int(1, -1, 0));
    // Values no int holds saturate, NaN gives 0.
    EXPECT_EQ(VU::ToVector3Int(Vector3(kNaN, 3e9f, -3e9f)),
              Vector3Int(0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
    EXPECT_TRUE(VU::ToVector3(Vector3Int(1, -2, 3)).ExactlyEquals({1, -2, 3}));
    EXPECT_TRUE(VU::ToVector2(Vector2Int(-4, 5)).ExactlyEquals({-4, 5}));
}

} // namespace
