/*
 * Checks the rectangle components and path helpers against small scenes built in each test.
 * Components are set up through their setters or Validate, then driven by Step or a direct
 * DoUpdate, and the resulting transform or ratio is compared with values worked out by hand. Exact
 * comparison is used where the numbers allow it, and a tolerance where scaled floats are involved.
 */
#include "engine/input/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/layout/aspect_ratio_fitter.h"
#include "toolkit/ui/layout/copy_rect_transform_lerp.h"
#include "toolkit/ui/layout/layout_helpers.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

namespace Kestrov::Utilities {
namespace {

using engine::RectTransform;
using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class RectLayoutTest : public Ui::testing::UiToolkitFixture {
protected:
    // With a parent the new object is created beneath it, which is how the path test builds its
    // chain.
    static Ref<RectTransform> MakeRect(const char* name, Vector2 position, Vector2 size,
                                       engine::Transform* parent = nullptr) {
        Ref<SceneObject> o = parent ? SceneObject::Create(name, *parent) : SceneObject::Create(name);
        Ref<RectTransform> r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
};

TEST_F(RectLayoutTest, LerpArrayInterpolatesTheSegmentAndKeepsThePublicTime) {
    Ref<RectTransform> target = MakeRect("Target", {0, 0}, {10, 10});
    Ref<CopyRectTransformLerpArray> lerp = target->sceneObject().AddComponent<CopyRectTransformLerpArray>();
    Ref<RectTransform> missing = MakeRect("Gone", {0, 0}, {1, 1});
    // The list deliberately contains the target itself and an entry destroyed below, both of which
    // must not count as stops.
    lerp->listRect = {MakeRect("A", {0, 0}, {10, 10}),  target,
                      MakeRect("B", {30, 0}, {40, 10}), missing,
                      MakeRect("C", {60, 0}, {70, 10}), MakeRect("D", {90, 0}, {100, 10})};
    engine::Object::DestroyImmediate(&missing->sceneObject());
    lerp->Validate(); // rebuilds the list without the target and the missing entry
    struct Case {
        float time;
        Vector2 position;
        Vector2 size;
    };
    // Four stops remain, A to D, giving three equal segments. Time 0.5 is halfway through the
    // middle one, B to C: x is (30 + 60) / 2 = 45 and width (40 + 70) / 2 = 55. Times 1 and 0 must
    // land exactly on D and A.
    const Case cases[] = {{0.5f, {45, 0}, {55, 10}}, {1.0f, {90, 0}, {100, 10}}, {0.0f, {0, 0}, {10, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        lerp->SetInterpolateTime(c.time);
        lerp->DoUpdate();
        EXPECT_EQ(target->anchoredPosition(), c.position);
        EXPECT_EQ(target->sizeDelta(), c.size);
        EXPECT_EQ(lerp->InterpolateTime(), c.time);
    }
}

TEST_F(RectLayoutTest, PathsRunBetweenTheRectAndItsTopmostRectAncestor) {
    Ref<RectTransform> root = MakeRect("Root", {}, {100, 100});
    Ref<RectTransform> parent = MakeRect("Parent", {}, {50, 50}, root.TryGet());
    Ref<RectTransform> rect = MakeRect("Rect", {}, {10, 10}, parent.TryGet());
    using Path = std::vector<Ref<RectTransform>>;
    // Leaving out the root removes only the topmost ancestor; the parent stays and comes first.
    EXPECT_EQ(Ui::Utils::GetRectTransformPath(rect.TryGet(), true, false), (Path{parent, rect}));
    EXPECT_EQ(Ui::Utils::GetRectTransformPathUpward(rect.TryGet()), (Path{rect, parent, root}));
    EXPECT_TRUE(Ui::Utils::GetRectTransformPath(nullptr).empty());
}

TEST_F(RectLayoutTest, WorldSpriteCoversTheRectangle) {
    Ref<RectTransform> rect = MakeRect("Slot", {}, {200, 100});
    rect->SetLocalScale({0.01f, 0.01f, 0.01f});
    Ref<SceneObject> world = SceneObject::Create("Sticker");
    Ref<engine::SpriteRenderer> renderer = world->AddComponent<engine::SpriteRenderer>();
    auto sprite = engine::Sprite::Create({}, engine::Rect(0, 0, 100, 100), {50, 50}); // 1 x 1 unit
    renderer->SetSprite(sprite.get());
    Ref<Ui::RectTransformToTransform> follow = world->AddComponent<Ui::RectTransformToTransform>();
    follow->SetTargetRect(rect);
    // No sprite reference is set, so the size has to come from the renderer's sprite.
    follow->SetRenderer(renderer);
    Step();
    const Vector3 scale = world->transform().localScale();
    // 200 * 0.01 / 1 = 2 across and 100 * 0.01 / 1 = 1 down; 0.01 has no exact float form, hence
    // the tolerance.
    EXPECT_NEAR(scale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
    EXPECT_EQ(scale.z, 0.0f);
}

TEST_F(RectLayoutTest, SafeAreaOfNoHeightLeavesTheFitterAlone) {
    Ref<SceneObject> host = SceneObject::Create("Frame");
    host->AddComponent<RectTransform>();
    Ref<engine::AspectRatioFitter> fitter = host->AddComponent<engine::AspectRatioFitter>();
    Ref<Ui::SafeAreaAspectRatio> safe = host->AddComponent<Ui::SafeAreaAspectRatio>();
    safe->Validate();
    // A ratio that neither safe area below would produce, so an unwanted write would show.
    fitter->SetAspectRatio(3.0f);
    engine::Screen::SetSafeArea(engine::Rect(0, 0, 500, 0));
    Step();
    EXPECT_EQ(fitter->aspectRatio(), 3.0f);
    // The same component must now write 500 / 1000 = 0.5, which proves it was connected during the
    // first step too.
    engine::Screen::SetSafeArea(engine::Rect(0, 0, 500, 1000));
    Step();
    EXPECT_EQ(fitter->aspectRatio(), 0.5f);
}

TEST_F(RectLayoutTest, WorldXZPointMapsToARectOffset) {
    Ref<RectTransform> rect = MakeRect("Map", {}, {200, 100});
    const engine::Bounds area(Vector3(10, 0, 10), Vector3(20, 4, 10)); // larger side 20
    // The point lies 5 and -5 from the centre on X and Z. Both are divided by 20, giving 0.25 and
    // -0.25; dividing Z by its own side of 10 would give -0.5. The point's height of 3 must have
    // no effect.
    const Vector3 offset = Ui::Utils::WorldBoundsXZToRectLocalPositionXY(*rect, area, Vector3(15, 3, 5));
    EXPECT_NEAR(offset.x, 200 * 0.25f, 1e-4f);
    EXPECT_NEAR(offset.y, 100 * -0.25f, 1e-4f);
}

} // namespace
} // namespace Kestrov::Utilities
