/*
 * Checks the transform helpers and components against small scenes built in each test. Most tests
 * create objects, make a call and compare the pose straight away, while the rail test advances
 * with Step() before it reads the host's pose. Exact comparison is used where a value should be
 * written directly or the arithmetic is simple, and a tolerance where angles are measured.
 */
#include "engine/scene/scene_object.h"
#include "toolkit/ui/transform/copy_transform_lerp_array.h"
#include "toolkit/ui/transform/transform_exposed_utilities.h"
#include "toolkit/ui/transform/transform_utils.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

namespace Kestrov::Utilities::TransformUtilities {
namespace {

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using namespace EngineComponent;

class TransformHelpersTest : public Ui::testing::UiToolkitFixture {};

// Covers both kinds of start, an explicit root and the top of the hierarchy, plus the inputs that
// give empty text.
TEST_F(TransformHelpersTest, PathsRunFromBelowTheRoot) {
    Ref<SceneObject> r = SceneObject::Create("R");
    Ref<SceneObject> a = SceneObject::Create("A", r->transform());
    Ref<SceneObject> b = SceneObject::Create("B", a->transform());
    Ref<SceneObject> other = SceneObject::Create("Other");
    struct Case {
        const Transform* transform;
        const Transform* root;
        const char* path;
    };
    // The given root's own name is left out, while a null root includes the topmost name. The last
    // three are empty for different reasons: the transform is the root itself, the root is
    // unrelated, and the transform is null.
    const Case cases[] = {{&b->transform(), &r->transform(), "A/B"},
                          {&b->transform(), nullptr, "R/A/B"},
                          {&b->transform(), &b->transform(), ""},
                          {&b->transform(), &other->transform(), ""},
                          {nullptr, nullptr, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TransformUtils::CalculateTransformPath(c.transform, c.root), c.path);
}

// Sibling, deep and unrelated pairs, with null as the last case.
TEST_F(TransformHelpersTest, RelativesShareAnAncestor) {
    Ref<SceneObject> root = SceneObject::Create("Root");
    Ref<SceneObject> left = SceneObject::Create("Left", root->transform());
    Ref<SceneObject> right = SceneObject::Create("Right", root->transform());
    Ref<SceneObject> apart = SceneObject::Create("Apart");
    Transform* deep = &right->transform();
    // Builds a chain of 200 objects below Right, so that a limit on how far the search climbs
    // would show up. The pointer outlives the temporary Ref of each step, so the objects must stay
    // alive without it.
    for (int i = 0; i < 200; ++i)
        deep = &SceneObject::Create("Deep", *deep)->transform();
    EXPECT_TRUE(TransformUtils::IsRelativeInHierarchy(&left->transform(), &right->transform()));
    // The common ancestor is Root, 201 parents above the deepest object.
    EXPECT_TRUE(TransformUtils::IsRelativeInHierarchy(deep, &left->transform()));
    EXPECT_FALSE(TransformUtils::IsRelativeInHierarchy(&left->transform(), &apart->transform()));
    EXPECT_FALSE(TransformUtils::IsRelativeInHierarchy(nullptr, &apart->transform()));
}

// The parent is moved and turned, and the child starts with nonzero local values, so a copy that
// did nothing would fail.
TEST_F(TransformHelpersTest, CopyingFromTheParentZeroesTheLocalValues) {
    Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({3, 4, 5});
    parent->transform().SetRotation(Quaternion::Euler(0, 40, 0));
    Ref<SceneObject> child = SceneObject::Create("Child", parent->transform());
    child->transform().SetLocalPosition({1, 1, 1});
    child->transform().SetLocalRotation(Quaternion::Euler(10, 0, 0));
    TransformUtils::CopyTransformFrom(&child->transform(), &parent->transform());
    // Compared exactly, because the parent case writes zero directly instead of converting a world
    // position, which could leave rounding residue.
    EXPECT_EQ(child->transform().localPosition().x, 0.0f);
    EXPECT_EQ(child->transform().localPosition().y, 0.0f);
    EXPECT_EQ(child->transform().localPosition().z, 0.0f);
    EXPECT_EQ(child->transform().localRotation(), Quaternion::identity);
}

TEST_F(TransformHelpersTest, LocalLocationAddsTheOffsetToEveryAxis) {
    Ref<TransformPositionUtilities> mover = SceneObject::Create("Mover")->AddComponent<TransformPositionUtilities>();
    mover->localPositionOffset = {1, 0, 0};
    // 2 plus the x offset of 1 gives 3.
    mover->SetLocalLocationX(2);
    EXPECT_EQ(mover->transform().localPosition(), Vector3(3, 0, 0));
    mover->transform().SetLocalPosition(Vector3::zero);
    mover->localPositionOffset = {0, 1, 0};
    // Two equal calls tell replacing from adding: x stays at 2, while y gains its offset of 1 both
    // times and ends at 2.
    mover->SetLocalLocationX(2);
    mover->SetLocalLocationX(2);
    EXPECT_EQ(mover->transform().localPosition(), Vector3(2, 2, 0));
    mover->SetFactor(3);
    // 3 times 2 gives 6 on z, where the offset is zero.
    mover->SetGlobalLocationZWithFactor(2);
    EXPECT_EQ(mover->transform().position().z, 6.0f);
}

// The two objects start at different places, so the assertions show which one was reset and that
// the other stayed put.
TEST_F(TransformHelpersTest, ResetUsesTheOwnTransformNotTheOverride) {
    Ref<TransformPositionUtilities> mover = SceneObject::Create("Mover")->AddComponent<TransformPositionUtilities>();
    Ref<SceneObject> other = SceneObject::Create("Other");
    other->transform().SetPosition({5, 0, 0});
    mover->transform().SetPosition({7, 0, 0});
    mover->SetOverridedTransform(&other->transform());
    mover->ResetLocalPosition();
    EXPECT_EQ(mover->transform().localPosition(), Vector3::zero);
    EXPECT_EQ(other->transform().position(), Vector3(5, 0, 0));
}

TEST_F(TransformHelpersTest, LookAtWithFactorTurnsByAtMostTheFactor) {
    Ref<TransformRotationUtilities> turner = SceneObject::Create("Turner")->AddComponent<TransformRotationUtilities>();
    turner->SetFactor(10);
    turner->LookAtWithFactor(Vector3(1, 0, 0)); // 90 degrees to the right
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, turner->transform().rotation()), 10.0f, 1e-3f);
    // Starts again from identity so the first 10 degrees do not count toward the second turn.
    turner->transform().SetRotation(Quaternion::identity);
    // A point one unit away, 5 degrees off forward. That is less than the factor of 10, so the
    // turn must stop on the target and not overshoot.
    const Vector3 fiveDegrees = Quaternion::Euler(0, 5, 0) * Vector3::forward;
    turner->LookAtWithFactor(fiveDegrees);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 5, 0), turner->transform().rotation()), 0.0f, 1e-2f);
}

TEST_F(TransformHelpersTest, MoveTowardsStepsByTheFactor) {
    Ref<TransformTranslationUtilities> mover =
        SceneObject::Create("Mover")->AddComponent<TransformTranslationUtilities>();
    mover->SetFactor(2);
    // The target is 10 away, so the step is cut to 2.
    mover->MoveTowards(Vector3(10, 0, 0));
    EXPECT_EQ(mover->transform().position(), Vector3(2, 0, 0));
    // Just 1 remains, less than the factor, so the object lands on the target.
    mover->MoveTowards(Vector3(3, 0, 0));
    EXPECT_EQ(mover->transform().position(), Vector3(3, 0, 0));
}

// Position and scale are both interpolated; the x scale is one more than the x position, so the
// two results cannot be confused.
TEST_F(TransformHelpersTest, LerpArrayPlacesTheTargetAlongTheChain) {
    Ref<SceneObject> host = SceneObject::Create("Rail");
    Ref<CopyTransformLerpArray> rail = host->AddComponent<CopyTransformLerpArray>();
    for (float x : {0.0f, 10.0f, 20.0f}) {
        Ref<SceneObject> point = SceneObject::Create("Point");
        point->transform().SetPosition({x, 0, 0});
        point->transform().SetLocalScale({x + 1, 1, 1});
        rail->listTransform.push_back(&point->transform());
    }
    // Three points make two segments, so 0.75 lies 1.5 segments along, halfway between the second
    // and third points: x is 15 and the x scale, between 11 and 21, is 16.
    rail->SetLerpTime(0.75f);
    Step();
    EXPECT_EQ(host->transform().position(), Vector3(15, 0, 0));
    EXPECT_EQ(host->transform().localScale(), Vector3(16, 1, 1));

    rail->SetLerpTime(0.5f);
    // The sum wraps into the unit range: 0.5 + 2.25 = 2.75 leaves 0.75. Going down, 0.75 - 1.25 =
    // -0.5 comes back as 0.5.
    rail->AddLerpTimeFraction(2.25f);
    EXPECT_FLOAT_EQ(rail->LerpTime(), 0.75f);
    rail->AddLerpTimeFraction(-1.25f);
    EXPECT_FLOAT_EQ(rail->LerpTime(), 0.5f);
    Step();
    // Time 0.5 is exactly one segment along, which is the second point.
    EXPECT_EQ(host->transform().position(), Vector3(10, 0, 0));
}

} // namespace
} // namespace Kestrov::Utilities::TransformUtilities
