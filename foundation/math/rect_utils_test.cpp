/*
 * Checks both rectangle mappings with one mirrored and scaled transform, then with a destroyed and
 * an empty reference.
 */
#include "foundation/math/rect_utils.h"

#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

namespace {

namespace RU = Kestrov::EngineExtension::RectUtils;
using engine::Rect;
using engine::Ref;
using engine::Transform;

// Compares position and size field by field, with a tolerance for the rounding of the transform's
// arithmetic.
void ExpectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.width, expected.width, 1e-5f);
    EXPECT_NEAR(actual.height, expected.height, 1e-5f);
}

using RectUtilsTest = engine::testing::WorldFixture;

// At (10, 20) with a mirrored y: the corner (1, 1) lands on (12, 19) and (3, 4) on (16, 16), so the
// result runs from their minimum (12, 16) to their maximum (16, 19).
TEST_F(RectUtilsTest, TheCornersGoThroughTheTransformAndSpanTheResult) {
    const Ref<Transform> mirrored(&engine::SceneObject::Create("Mirrored")->transform());
    mirrored->SetPosition({10, 20, 0});
    mirrored->SetLocalScale({2, -1, 1});
    const Rect local(1, 1, 2, 3);

    const Rect world = RU::TransformRect(mirrored, local);
    ExpectNear(world, Rect(12, 16, 4, 3));
    // On the way back x runs from (12 - 10) / 2 = 1 to (16 - 10) / 2 = 3, and y = 16 and 19 become
    // 4 and 1, which sorting puts in order again.
    ExpectNear(RU::InverseTransformRect(mirrored, world), local);

    // The reference itself stays in scope, so the next check sees one whose target is gone.
    engine::Object::DestroyImmediate(&mirrored->sceneObject());
    EXPECT_TRUE(RU::TransformRect(mirrored, local) == local);
    EXPECT_TRUE(RU::InverseTransformRect(Ref<Transform>(), local) == local);
}

} // namespace
