/*
 * Exercises picking on scene objects: which of two overlapping boxes wins, how disabling, groups
 * and a second component on one object change the result, and how far a perspective camera
 * projects a box. Further cases cover bounds borrowed from another object and the click event.
 * Make builds the boxes, and the order of its calls sets the registration order that overlapping
 * picks depend on.
 */
#include "engine/physics2d/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "toolkit/ui/clickable/clickable.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

namespace Kestrov::Utilities::ClickableObjectSystem {
namespace {

using engine::Matrix4x4;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class ClickableTest : public Ui::testing::UiToolkitFixture {
protected:
    // A clickable whose own box (half size `extents`) sits at `position`.
    static Ref<ClickableObject> Make(const char* name, Vector3 position, Vector3 extents = {1, 1, 1}) {
        Ref<SceneObject> o = SceneObject::Create(name);
        o->transform().SetPosition(position);
        Ref<ClickableObject> c = o->AddComponent<ClickableObject>();
        // The box keeps its default centre, so it sits on the object. Setting it after
        // AddComponent works because the registry holds only a reference and a pick asks for the
        // rectangle anew.
        engine::Bounds box;
        box.extents = extents;
        c->SetBounds(box);
        return c;
    }
    // Identity matrices: world x and y in [-1, 1] map straight onto a 100 x 100 pixel screen.
    static Clickable::ClickableRef Pick(Vector2 pixel, int group = -1) {
        return Clickable::GetClickable(Matrix4x4::identity, Matrix4x4::identity, pixel, 100, 100, group);
    }
};

// On screen First covers x 25 to 75 and Second, shifted by 0.2, x 35 to 85. Pixel 55 therefore
// lies in both, 30 only in First and 95 in neither.
TEST_F(ClickableTest, LaterRegisteredWinsAndDisabledOnesDropOut) {
    Ref<ClickableObject> first = Make("First", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Ref<ClickableObject> second = Make("Second", {0.2f, 0, 0}, {0.5f, 0.5f, 0.5f});
    EXPECT_EQ(Pick({55, 50}), Clickable::ClickableRef(second));
    EXPECT_EQ(Pick({30, 50}), Clickable::ClickableRef(first));
    EXPECT_FALSE(Pick({95, 95}).IsSet());
    second->SetEnabled(false);
    EXPECT_EQ(Pick({55, 50}), Clickable::ClickableRef(first));
    second->SetEnabled(true);
    EXPECT_EQ(Pick({55, 50}), Clickable::ClickableRef(second));
    second->SetGroup(3);
    EXPECT_EQ(Pick({55, 50}, 0), Clickable::ClickableRef(first));

    // A second component on the same object takes over its registry entry instead of adding one,
    // so the count stays at 2 although three components exist.
    Ref<ClickableObject> replacement = first->sceneObject().AddComponent<ClickableObject>();
    EXPECT_EQ(Clickable::GetClickable(&first->sceneObject()), Clickable::ClickableRef(replacement));
    EXPECT_EQ(Clickable::GetAllClickables().size(), 2u);
}

TEST_F(ClickableTest, CameraPicksTheProjectedBox) {
    Ref<SceneObject> eye = SceneObject::Create("Camera");
    Ref<engine::Camera> camera = eye->AddComponent<engine::Camera>();
    camera->SetOrthographic(false); // 60 degrees of vertical view on the 1080 x 1920 screen
    Ref<ClickableObject> box = Make("Box", {0, 0, 10});
    // The near face (z = 9) spans 1/9 / tan(30 deg) / (1080/1920) of the half width: about 185 pixels.
    EXPECT_EQ(Clickable::GetClickable(camera.TryGet(), Vector2(540 + 150, 960)), Clickable::ClickableRef(box));
    // The far face (z = 11) reaches only about 151 pixels from the centre, so it does not widen
    // the rectangle and 220 misses.
    EXPECT_FALSE(Clickable::GetClickable(camera.TryGet(), Vector2(540 + 220, 960)).IsSet());
    EXPECT_FALSE(Clickable::GetClickable(nullptr, Vector2(540, 960)).IsSet());
}

TEST_F(ClickableTest, OverrideObjectLendsItsColliderBounds) {
    Ref<ClickableObject> c = Make("Clicky", {0, 0, 0});
    Ref<SceneObject> other = SceneObject::Create("Other");
    other->transform().SetPosition({5, 0, 0});
    Ref<engine::BoxCollider2D> collider = other->AddComponent<engine::BoxCollider2D>();
    other->AddComponent<engine::SpriteRenderer>();
    // The own box is centred at x = 0 and the other object at x = 5, so equal centres show that
    // the override is in use.
    c->SetBoundsOverrideObject(other);
    EXPECT_EQ(c->Bounds().center, collider->bounds().center);
    c->SetBoundsOverrideObject({}); // none keeps the current override
    EXPECT_EQ(c->BoundsOverrideObject(), Ref<engine::Object>(other));

    Ref<ClickableObject> plain = Make("Plain", {2, 0, 0});
    plain->SetBoundsOverrideObject(SceneObject::Create("Empty")); // nothing to take bounds from
    EXPECT_FALSE(plain->BoundsOverrideObject().IsSet());
    EXPECT_EQ(plain->Bounds().center, Vector3(2, 0, 0));
}

// No event system is needed: OnPointerClick forwards to the virtual OnPointerClickEvent, which
// raises the event.
TEST_F(ClickableTest, UiClickRaisesOnClick) {
    Ref<ClickableObject> c = Make("Clicky", {0, 0, 0});
    int clicks = 0;
    c->OnClick().AddListener([&] { ++clicks; });
    engine::PointerEventData e;
    c->OnPointerClick(e);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Kestrov::Utilities::ClickableObjectSystem
