/*
 * Checks box volume and the trip of a box through a transform and back, using live scene objects
 * from the world fixture. The transform test covers a moved and scaled object, a rotated one, and
 * references that are destroyed or were never set.
 */
#include "foundation/math/bounds_utils.h"

#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace BU = Kestrov::EngineExtension::BoundsUtils;
using engine::Bounds;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// The absolute tolerance absorbs the rounding of transform arithmetic; boxes that must come back
// untouched are compared exactly instead.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(BoundsUtilsTest, CalculateVolumeMultipliesTheFullSizes) {
    // The constructor's second argument is the full size, so the volume is simply 2 * 3 * 4.
    EXPECT_EQ(BU::CalculateVolume(Bounds({5, 5, 5}, {2, 3, 4})), 24.0f);
    EXPECT_EQ(BU::CalculateVolume(Bounds({0, 0, 0}, {2, 3, 0})), 0.0f);
    Bounds inverted;
    inverted.extents = {-1, 1, 1}; // the sign carries through
    EXPECT_EQ(BU::CalculateVolume(inverted), -8.0f);
}

using BoundsUtilsTransformTest = engine::testing::WorldFixture;

TEST_F(BoundsUtilsTransformTest, OnlyTheTwoCornersGoThroughTheTransform) {
    const Ref<Transform> moved(&engine::SceneObject::Create("Moved")->transform());
    moved->SetPosition({10, 0, 0});
    moved->SetLocalScale({2, 1, 1});
    const Bounds local({1, 1, 1}, {2, 2, 2}); // corners (0, 0, 0) and (2, 2, 2)

    // Scale applies before the move: the corner at x = 2 lands at 2 * 2 + 10 = 14 and the one at x
    // = 0 lands at 10.
    const Bounds world = BU::TransformBounds(moved, local);
    ExpectNear(world.min(), {10, 0, 0});
    ExpectNear(world.max(), {14, 2, 2});
    const Bounds back = BU::InverseTransformBounds(moved, world);
    ExpectNear(back.center, local.center);
    ExpectNear(back.extents, local.extents);

    // An eighth of a turn takes the corners (-1, -1, 0) and (1, 1, 0) onto the y axis: the box has no
    // width, where the box around all eight corners would be sqrt(2) wide.
    const Ref<Transform> turned(&engine::SceneObject::Create("Turned")->transform());
    turned->SetRotation(engine::Quaternion::Euler({0, 0, 45}));
    const Bounds square({0, 0, 0}, {2, 2, 0});
    const Bounds turnedBox = BU::TransformBounds(turned, square);
    // The corner (1, 1, 0) lies sqrt(2) from the origin and turns onto (0, sqrt(2), 0), which
    // makes the half height sqrt(2).
    ExpectNear(turnedBox.extents, {0, std::sqrt(2.0f), 0});

    // This has to come last for this object: from here on the reference is no longer live, and the
    // box must be returned unchanged.
    engine::Object::DestroyImmediate(&moved->sceneObject());
    EXPECT_TRUE(BU::TransformBounds(moved, local).ExactlyEquals(local));
    EXPECT_TRUE(BU::InverseTransformBounds(Ref<Transform>(), local).ExactlyEquals(local));
}

} // namespace
