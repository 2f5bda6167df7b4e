/*
 * Checks the hierarchy arithmetic of Transform and the layout arithmetic of RectTransform against
 * hand-worked numbers, building small object trees and reading placements back through the public
 * interface. Expected positions are derived by going down the tree, applying scale, then rotation,
 * then translation at each level. Many tests run as a sequence in which one step starts from the
 * state the previous one left, so moving a line changes the numbers after it. Beyond placement,
 * the tests cover change stamps, sibling order, activation callbacks on a change of parent, and
 * the swap of a plain Transform for a RectTransform.
 */
#include "engine/scene/behaviour.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
namespace {

// Compares axis by axis with an absolute tolerance, so a failure shows which component is off.
// Exact equality would be too strict, since world values pass through float rotations and scales
// at every level.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public testing::WorldFixture {
protected:
    // A parent at (10, 0, 0), turned 90 degrees about Y (so +Z maps to +X and +X to -Z), scaled by 2.
    Ref<SceneObject> MakeParent() {
        // The object has no parent, so the world setters below store the same values as local
        // ones. Every number worked out from this parent depends on these three settings.
        Ref<SceneObject> parent = SceneObject::Create("Parent");
        parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
        parent->transform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        parent->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
        return parent;
    }
};

TEST_F(TransformTest, SetParentKeepsOrKeepsNotTheWorldPlacement) {
    Ref<SceneObject> parent = MakeParent();
    Ref<SceneObject> kept = SceneObject::Create("Kept");
    kept->transform().SetPosition({1.0f, 2.0f, 3.0f});
    kept->transform().SetParent(&parent->transform(), true);
    // (1,2,3) - (10,0,0) = (-9,2,3); undoing the turn gives (-3,2,-9); halving gives (-1.5,1,-4.5).
    ExpectNear(kept->transform().localPosition(), {-1.5f, 1.0f, -4.5f});
    ExpectNear(kept->transform().position(), {1.0f, 2.0f, 3.0f});
    // To keep world scale 1 under a parent scaled by 2, the local scale must become 1 / 2 = 0.5.
    // In the same way the local rotation becomes -90 degrees about Y, which cancels the parent's
    // 90.
    ExpectNear(kept->transform().localScale(), {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(kept->transform().rotation() == Quaternion::identity);
    EXPECT_TRUE(kept->transform().localRotation() == Quaternion::Euler(0.0f, -90.0f, 0.0f));

    Ref<SceneObject> local = SceneObject::Create("Local");
    local->transform().SetPosition({1.0f, 2.0f, 3.0f});
    local->transform().SetParent(&parent->transform(), false);
    // Local (1,2,3) doubled is (2,4,6); turned it is (6,4,-2); moved it is (16,4,-2).
    ExpectNear(local->transform().localPosition(), {1.0f, 2.0f, 3.0f});
    ExpectNear(local->transform().position(), {16.0f, 4.0f, -2.0f});
    ExpectNear(local->transform().lossyScale(), {2.0f, 2.0f, 2.0f});

    // Back to the root, keeping the world placement.
    local->transform().SetParent(nullptr);
    // A root's local placement is its world placement, so the (16,4,-2) reached under the parent
    // is now stored directly. The call relies on the default worldPositionStays = true.
    ExpectNear(local->transform().localPosition(), {16.0f, 4.0f, -2.0f});
    EXPECT_EQ(local->transform().parent(), nullptr);
}

TEST_F(TransformTest, InversesUndoTheForwardTransformsThroughAHierarchy) {
    Ref<SceneObject> parent = MakeParent();
    Ref<SceneObject> child = SceneObject::Create("Child", parent->transform());
    child->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    child->transform().SetLocalRotation(Quaternion::Euler(30.0f, 0.0f, 45.0f));
    // Uneven but non-zero on each axis: a zero component would collapse that axis, and the round
    // trips below could not get the point back.
    child->transform().SetLocalScale({1.0f, 3.0f, 0.5f});
    const Transform& t = child->transform();
    // Hand-worked: the child's origin is the parent's point (0,1,0): doubled (0,2,0), turning about Y
    // leaves it, moved (10,2,0).
    ExpectNear(t.position(), {10.0f, 2.0f, 0.0f});
    // The origin shows the translation alone; the other two mix signs and fractions so that a
    // swapped axis or a lost sign shows up.
    const Vector3 points[] = {{0.0f, 0.0f, 0.0f}, {1.0f, -2.0f, 3.0f}, {-4.5f, 0.25f, 7.0f}};
    for (const Vector3& p : points) {
        SCOPED_TRACE(p.ToString());
        // The point methods and the matrices are held against each other as well as against their
        // own inverses, so the two ways of computing a placement cannot drift apart.
        ExpectNear(t.TransformPoint(p), t.localToWorldMatrix().MultiplyPoint3x4(p));
        ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p);
        ExpectNear(t.worldToLocalMatrix().MultiplyPoint3x4(t.TransformPoint(p)), p);
        ExpectNear(t.InverseTransformDirection(t.TransformDirection(p)), p);
        ExpectNear(t.InverseTransformVector(t.TransformVector(p)), p);
        ExpectNear(t.TransformVector(p), t.localToWorldMatrix().MultiplyVector(p));
    }
    // Directions ignore scale: the parent's turn takes forward to right.
    ExpectNear(parent->transform().TransformDirection(Vector3::forward), Vector3::right);
}

TEST_F(TransformTest, LossyScaleMultipliesDownTheHierarchy) {
    Ref<SceneObject> parent = SceneObject::Create("P");
    parent->transform().SetLocalScale({2.0f, 3.0f, 4.0f});
    Ref<SceneObject> child = SceneObject::Create("C", parent->transform());
    child->transform().SetLocalScale({0.5f, 1.0f, -2.0f});
    // Per axis: 2 * 0.5 = 1, 3 * 1 = 3, 4 * -2 = -8. Nothing is rotated here, so the product is
    // exact and the mirrored Z keeps its sign.
    ExpectNear(child->transform().lossyScale(), {1.0f, 3.0f, -8.0f});
}

// The stamps that placement caches (physics) rely on: a real change of the placement or the parent
// moves them, a set to the same value does not, and an ancestor's change shows below it.
TEST_F(TransformTest, ChangeStampsMoveOnlyWithTheWorldPlacement) {
    const Ref<SceneObject> parent = MakeParent();
    const Ref<SceneObject> child = SceneObject::Create("Child", parent->transform());
    Transform& t = child->transform();
    // One step of the sequence: the label for a failure trace, the action, and whether the child's
    // hierarchy stamp must differ afterwards.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // The order matters, because all cases act on the same two objects. "old parent moved" expects
    // no change only because "made a root" has already cut the link, and the last case restores
    // it. That last one keeps the local values, yet the stamp must move because the parent
    // changed.
    const Case cases[] = {
        {"same local position", [&] { t.SetLocalPosition(t.localPosition()); }, false},
        {"same rotation and scale", [&] { t.SetLocalRotation(t.localRotation()); t.SetLocalScale(t.localScale()); },
         false},
        {"local position", [&] { t.SetLocalPosition({1.0f, 2.0f, 3.0f}); }, true},
        {"negative zero", [&] { t.SetLocalPosition({-0.0f, 2.0f, 3.0f}); }, true},
        {"world position", [&] { t.SetPosition({4.0f, 0.0f, 0.0f}); }, true},
        {"rotation", [&] { t.SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f)); }, true},
        {"scale", [&] { t.SetLocalScale({3.0f, 1.0f, 1.0f}); }, true},
        {"parent moved", [&] { parent->transform().SetPosition({0.0f, 5.0f, 0.0f}); }, true},
        {"parent turned", [&] { parent->transform().SetLocalRotation(Quaternion::identity); }, true},
        {"made a root", [&] { t.SetParent(nullptr); }, true},
        {"old parent moved", [&] { parent->transform().SetPosition({0.0f, 9.0f, 0.0f}); }, false},
        {"back under the parent", [&] { t.SetParent(&parent->transform(), false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, so only that case's change counts. The test is for a different
        // value, not a larger one, which is all a cache needs to know that its stored placement is
        // stale.
        const std::uint64_t before = t.hierarchyChangeStamp();
        c.change();
        EXPECT_EQ(t.hierarchyChangeStamp() != before, c.moves);
    }
    // Cleared first, because the cases above have left the flag on. Setting an equal value then
    // shows that the flag and the stamp follow different rules.
    t.SetHasChanged(false);
    t.SetLocalPosition(t.localPosition());
    EXPECT_TRUE(t.hasChanged()) << "hasChanged still turns on for every set";
}

TEST_F(TransformTest, SiblingOrderFindAndRelations) {
    Ref<SceneObject> root = SceneObject::Create("Canvas");
    Transform& canvas = root->transform();
    Ref<SceneObject> a = SceneObject::Create("A", canvas);
    Ref<SceneObject> b = SceneObject::Create("B", canvas);
    Ref<SceneObject> c = SceneObject::Create("C", canvas);
    Ref<SceneObject> button = SceneObject::Create("Button", b->transform());
    // Reads the children afresh on each call and joins their one-letter names, so "CAB" means C is
    // at index 0.
    auto order = [&canvas] {
        std::string names;
        for (int i = 0; i < canvas.childCount(); ++i)
            names += canvas.GetChild(i).name();
        return names;
    };
    EXPECT_EQ(order(), "ABC");
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(order(), "CAB");
    // With three children the last index is 2, so 99 lands there and the other two move up.
    c->transform().SetSiblingIndex(99);
    EXPECT_EQ(order(), "ABC") << "clamped to the last place";
    a->transform().SetAsLastSibling();
    EXPECT_EQ(order(), "BCA");
    EXPECT_EQ(a->transform().GetSiblingIndex(), 2);
    // Three children give valid indices 0 to 2. Unlike SetSiblingIndex, GetChild does not clamp.
    EXPECT_THROW(canvas.GetChild(3), ArgumentOutOfRangeError);

    EXPECT_EQ(canvas.Find("B/Button"), &button->transform());
    EXPECT_EQ(canvas.Find("B/Missing"), nullptr);
    EXPECT_EQ(&button->transform().root(), &canvas);
    EXPECT_TRUE(button->transform().IsChildOf(canvas));
    EXPECT_TRUE(canvas.IsChildOf(canvas));
    EXPECT_FALSE(canvas.IsChildOf(button->transform()));
    // The button lies below the canvas, so accepting it as parent would close a loop that walks up
    // to the root could never leave.
    EXPECT_THROW(canvas.SetParent(&button->transform()), ArgumentError);

    // The canvas sits at the origin, so the button is at 5 + 1 = 6 in the world. Detaching must
    // turn that sum into its own position, not leave it at the local 1.
    b->transform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    button->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    b->transform().DetachChildren();
    EXPECT_EQ(button->transform().parent(), nullptr);
    ExpectNear(button->transform().position(), {6.0f, 0.0f, 0.0f});
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDeactivatesAndBackReactivates) {
    // Counts callbacks from the moment it is added. The item is active then, which accounts for
    // the first of the two enables expected below.
    struct Counter : Behaviour {
        int enables = 0, disables = 0, parentChanges = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
        void OnTransformParentChanged() override { ++parentChanges; }
    };
    Ref<SceneObject> off = SceneObject::Create("Off");
    off->SetActive(false);
    Ref<SceneObject> item = SceneObject::Create("Item");
    Ref<Counter> counter = item->AddComponent<Counter>();
    // The item's own active flag is never touched; it goes inactive only because its new parent
    // is.
    item->transform().SetParent(&off->transform());
    EXPECT_FALSE(item->ActiveInHierarchy());
    EXPECT_EQ(counter->disables, 1);
    item->transform().SetParent(nullptr);
    EXPECT_EQ(counter->enables, 2);
    // The parent has changed twice by now, but only one change is reported, since the item was
    // inactive for part of the time.
    EXPECT_EQ(counter->parentChanges, 1) << "only while running";

    // Into a template: out of every scene, so inactive.
    Ref<SceneObject> prefab = SceneObject::CreateTemplate("Prefab");
    item->transform().SetParent(&prefab->transform());
    EXPECT_TRUE(item->IsTemplate());
    EXPECT_FALSE(item->ActiveInHierarchy());
}

TEST_F(TransformTest, TranslateRotateAndLookAt) {
    Ref<SceneObject> object = SceneObject::Create();
    Transform& t = object->transform();
    t.SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    t.Translate({0.0f, 0.0f, 2.0f});
    // Self space: forward is +X after the turn.
    ExpectNear(t.position(), {2.0f, 0.0f, 0.0f});
    t.Translate({0.0f, 0.0f, 2.0f}, Space::World);
    ExpectNear(t.position(), {2.0f, 0.0f, 2.0f});
    // Adds to the earlier 90 degrees, making 180 about Y, so forward points along -Z.
    t.Rotate({0.0f, 90.0f, 0.0f});
    ExpectNear(t.forward(), {0.0f, 0.0f, -1.0f});
    // The target differs from the current position (2,0,2) only by +3 in Z, so the expected
    // forward is exactly +Z.
    t.LookAt(Vector3{2.0f, 0.0f, 5.0f});
    ExpectNear(t.forward(), Vector3::forward);
    // Swings the position as well as the rotation: a quarter turn about Y takes (x,z) to (z,-x),
    // so (2,2) becomes (2,-2).
    t.RotateAround(Vector3::zero, Vector3::up, 90.0f);
    ExpectNear(t.position(), {2.0f, 0.0f, -2.0f});
}

class RectTransformTest : public testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Ref<SceneObject> canvas = SceneObject::Create("Canvas");
        parent = canvas->AddComponent<RectTransform>();
        // The rect spans (-100,-50) to (100,50) around its pivot. Placing it at (100,50) puts the
        // lower-left corner at the world origin, so a world coordinate below is the parent-space
        // one plus (100,50).
        parent->SetSizeDelta({200.0f, 100.0f});
        parent->SetPosition({100.0f, 50.0f, 0.0f});
        child = SceneObject::Create("Panel", *parent)->AddComponent<RectTransform>();
    }
    Ref<RectTransform> parent;
    Ref<RectTransform> child;
};

TEST_F(RectTransformTest, StretchedChildCornersFollowTheOffsets) {
    child->SetAnchorMin({0.0f, 0.0f});
    child->SetAnchorMax({1.0f, 1.0f});
    child->SetOffsetMin({10.0f, 10.0f});
    child->SetOffsetMax({-10.0f, -10.0f});
    // Parent rect (-100,-50,200,100) inset by 10: size (180,80) around the parent's centre.
    const auto local = child->GetLocalCorners();
    // Corners run from bottom-left through top-left and top-right to bottom-right.
    ExpectNear(local[0], {-90.0f, -40.0f, 0.0f});
    ExpectNear(local[1], {-90.0f, 40.0f, 0.0f});
    ExpectNear(local[2], {90.0f, 40.0f, 0.0f});
    ExpectNear(local[3], {90.0f, -40.0f, 0.0f});
    const auto world = child->GetWorldCorners();
    ExpectNear(world[0], {10.0f, 10.0f, 0.0f});
    ExpectNear(world[2], {190.0f, 90.0f, 0.0f});
    // With stretched anchors sizeDelta is the difference from the anchor span: 180 - 200 = -20.
    // Equal insets on both sides leave the anchored position at 0.
    EXPECT_FLOAT_EQ(child->sizeDelta().x, -20.0f);
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, 0.0f);

    // The parent grows: the child keeps its insets and hears of its new size.
    struct Listener : Behaviour {
        int changes = 0;
        void OnRectTransformDimensionsChange() override { ++changes; }
    };
    // Added after the child has been laid out, so only the parent's resize below can be counted.
    Ref<Listener> listener = child->sceneObject().AddComponent<Listener>();
    parent->SetSizeDelta({300.0f, 100.0f});
    // The stored sizeDelta of -20 is applied to the new span: 300 - 20 = 280.
    EXPECT_FLOAT_EQ(child->rect().width, 280.0f);
    EXPECT_EQ(listener->changes, 1);
}

TEST_F(RectTransformTest, AnchoredPositionIsMeasuredFromTheAnchors) {
    child->SetAnchorMin({1.0f, 1.0f});
    child->SetAnchorMax({1.0f, 1.0f});
    child->SetPivot({1.0f, 1.0f});
    child->SetSizeDelta({20.0f, 20.0f});
    child->SetAnchoredPosition({-5.0f, -5.0f});
    // Top-right anchor of the parent's rect is (100,50); the pivot sits 5 in from it.
    ExpectNear(child->localPosition(), {95.0f, 45.0f, 0.0f});
    // The pivot is the top-right corner, so the bottom-left one is 20 less on each axis: (75,25)
    // in the parent, (175,75) in the world.
    ExpectNear(child->GetWorldCorners()[0], {175.0f, 75.0f, 0.0f});

    // Placing through the Transform interface moves the anchored position instead.
    child->SetLocalPosition({90.0f, 40.0f, 0.0f});
    // Recomputed against the same anchor at (100,50): 90 - 100 = -10 and 40 - 50 = -10.
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -10.0f);
    EXPECT_FLOAT_EQ(child->anchoredPosition().y, -10.0f);
}

TEST_F(RectTransformTest, SizeAndEdgeHelpers) {
    child->SetAnchorMin({0.0f, 0.0f});
    child->SetAnchorMax({1.0f, 1.0f});
    child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50.0f);
    EXPECT_FLOAT_EQ(child->rect().width, 50.0f);
    // The anchors still span the parent's 200, so a width of 50 is stored as 50 - 200 = -150.
    EXPECT_FLOAT_EQ(child->sizeDelta().x, -150.0f);

    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10.0f, 30.0f);
    // Left edge 10 in from the parent's left edge (-100), width 30.
    EXPECT_FLOAT_EQ(child->localPosition().x + child->rect().xMin(), -90.0f);
    EXPECT_FLOAT_EQ(child->rect().width, 30.0f);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 5.0f, 20.0f);
    // rect() is relative to the pivot, so adding the local position gives the edge in parent
    // space: the top at 50, less the inset of 5, is 45.
    EXPECT_FLOAT_EQ(child->localPosition().y + child->rect().yMax(), 45.0f);
}

TEST_F(RectTransformTest, ReplacingTheTransformKeepsPlacementAndChildren) {
    Ref<SceneObject> plain = SceneObject::Create("Plain");
    plain->transform().SetPosition({3.0f, 4.0f, 5.0f});
    Ref<SceneObject> kid = SceneObject::Create("Kid", plain->transform());
    // Taken before the swap, to observe that the replaced component is destroyed even while a Ref
    // still points to it.
    Ref<Transform> old = &plain->transform();
    Ref<RectTransform> rect = plain->AddComponent<RectTransform>();
    // An ASSERT, so the test stops here instead of dereferencing a dead Ref below.
    ASSERT_TRUE(rect.IsAlive());
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(&plain->transform(), rect.TryGet());
    ExpectNear(rect->position(), {3.0f, 4.0f, 5.0f});
    EXPECT_EQ(rect->childCount(), 1);
    EXPECT_EQ(&kid->transform().parent()->sceneObject(), plain.TryGet());
    // The object already has a RectTransform by now, so a second request adds nothing and returns
    // an unset Ref.
    EXPECT_FALSE(plain->AddComponent<RectTransform>().IsSet());
}

} // namespace
} // namespace engine
