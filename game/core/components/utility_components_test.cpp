/*
 * Checks the collider fitter, the texture scroller and the lookup from a collider or collision to
 * its scene object, all in a running test world. The fixture registers the types, and each test
 * builds its own scene objects. The two component tests change something, call Step to run a frame
 * and then read the collider or material. The lookup test calls the helper directly and needs no
 * frame.
 */
#include "engine/anim/anim_types.h"
#include "engine/assets/material.h"
#include "engine/assets/sprite.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/ui_types.h"
#include "foundation/value_wrapper_types.h"
#include "game/core/common/utils.h"
#include "game/core/components/auto_box_collider_size.h"
#include "game/core/components/material_tiling_mover.h"
#include "game/core/game_core_types.h"

#include <gtest/gtest.h>

#include <memory>

namespace Velmont {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class UtilityComponentsTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        // This override replaces the base version, so the base must be called for its own types to
        // be registered too.
        WorldFixture::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterAnimTypes(registry);
        Kestrov::EngineExtension::RegisterValueWrapperTypes(registry);
        RegisterGameCoreTypes(registry);
    }
};

// Compares each component within 1e-5, because float sums built up over frames, such as 0.9 +
// 0.25, are not exact.
void ExpectNear(const Vector2& actual, const Vector2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

// Sprites at 100 pixels per unit: 200 x 100 pivoted at the bottom-left corner has the local box
// centre (1, 0.5), extents (1, 0.5); 200 x 300 pivoted at (0, 100) px has the same centre and
// extents (1, 1.5).
TEST_F(UtilityComponentsTest, AutoBoxColliderSizeFitsTheLocalBoxOnlyWhenTheWorldBoundsChange) {
    const auto wide = engine::Sprite::Create({}, engine::Rect(0, 0, 200, 100), Vector2(0.0f, 0.0f));
    // A pivot a third of the way up 300 pixels lies at 100, which puts the centre 50 pixels, or
    // 0.5 units, above it as in the wide sprite. Swapping the sprites therefore changes the
    // extents alone.
    const auto tall = engine::Sprite::Create({}, engine::Rect(0, 0, 200, 300), Vector2(0.0f, 1.0f / 3.0f));
    const Ref<SceneObject> object = SceneObject::Create("Crate");
    object->transform().SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    object->transform().SetLocalScale(Vector3(2.0f, 2.0f, 1.0f)); // world bounds twice the local box
    const Ref<engine::SpriteRenderer> renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(wide.get());
    const Ref<engine::BoxCollider2D> collider = object->AddComponent<engine::BoxCollider2D>();
    const Ref<Stockvale::AutoBoxColliderSize> fitter = object->AddComponent<Stockvale::AutoBoxColliderSize>();
    fitter->Validate(); // fills both from the scene object
    ASSERT_EQ(fitter->SpriteRenderer(), renderer);
    ASSERT_EQ(fitter->BoxCollider2D(), collider);

    // The first frame fits because the new component's lastBounds do not match the sprite's world
    // box. The collider gets the local 2 x 1, not the 4 x 2 that the box measures in the world at
    // scale 2.
    Step();
    ExpectNear(collider->size(), {2.0f, 1.0f});
    ExpectNear(collider->offset(), {1.0f, 0.5f});
    EXPECT_NEAR(fitter->LastBounds().center.x, 5.0f, 1e-5f); // the world box: 3 + 2 * 1
    EXPECT_NEAR(fitter->LastBounds().extents.x, 2.0f, 1e-5f);

    struct Case {
        const char* name;
        // A plain function pointer takes only lambdas without captures, so the objects to change
        // are passed in as arguments.
        void (*change)(SceneObject&, engine::SpriteRenderer&, engine::Sprite&);
        bool refits;
        Vector2 size; // after the frame, when it refits
    };
    const Case cases[] = {
        {"nothing changed", [](SceneObject&, engine::SpriteRenderer&, engine::Sprite&) {}, false, {}},
        // Squared distance 1e-12, below the threshold.
        {"moved by 1e-6",
         [](SceneObject& o, engine::SpriteRenderer&, engine::Sprite&) {
             o.transform().Translate(Vector3(1e-6f, 0.0f, 0.0f));
         },
         false, {}},
        {"centre only",
         [](SceneObject& o, engine::SpriteRenderer&, engine::Sprite&) {
             // The squared distance is 1e-4, far above the threshold. The sprite is the same, so
             // the refit brings back the old 2 x 1 size.
             o.transform().Translate(Vector3(0.01f, 0.0f, 0.0f), engine::Space::World);
         },
         true, {2.0f, 1.0f}},
        {"extents only",
         [](SceneObject&, engine::SpriteRenderer& r, engine::Sprite& s) { r.SetSprite(Ref<engine::Sprite>(s)); },
         true, {2.0f, 3.0f}},
    };
    // The cases share one object and run in order, each starting from the bounds the one before it
    // left. The last must stay last, because the check after the loop expects the 2 x 3 size it
    // leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        collider->SetSize({7.0f, 7.0f}); // a stray size shows whether the frame refitted
        c.change(*object, *renderer, *tall);
        Step();
        if (c.refits) {
            ExpectNear(collider->size(), c.size);
            ExpectNear(collider->offset(), {1.0f, 0.5f});
        } else {
            ExpectNear(collider->size(), {7.0f, 7.0f});
        }
    }

    fitter->SetSpriteRenderer({});
    // Without a renderer, Update returns before it compares bounds, so this move leaves the
    // collider as it was.
    object->transform().SetPosition(Vector3(-3.0f, 0.0f, 0.0f));
    Step();
    ExpectNear(collider->size(), {2.0f, 3.0f}); // without a renderer nothing is fitted
}

// Offsets (0.9, -0.2) scrolled by (1, -1) per real second in quarter-second frames with the game
// paused; the remainder keeps the dividend's sign: -1.2 gives -0.2, not 0.8.
TEST_F(UtilityComponentsTest, MaterialTilingMoverScrollsOnRealTimeWithTheDividendsSign) {
    const auto material = engine::Object::New<engine::Material>();
    material->SetTextureOffset("_MainTex", {0.9f, -0.2f});
    const Ref<SceneObject> object = SceneObject::Create("Belt");
    const Ref<Stockvale::Utils::MaterialTilingMover> mover =
        object->AddComponent<Stockvale::Utils::MaterialTilingMover>();
    mover->SetSpeed({1.0f, -1.0f});
    mover->ListMaterials().push_back(Ref<engine::Material>(material.get()));
    mover->ListMaterials().push_back({}); // a missing entry is skipped
    // A time scale of zero stops scaled time, so any movement seen below must come from the
    // unscaled delta.
    SetTimeScale(0.0f);

    // Each frame adds 0.25 to x and takes 0.25 from y. First, 0.9 + 0.25 = 1.15 wraps to 0.15 and
    // y reaches -0.45; in the fourth frame y goes from -0.95 to -1.2 and wraps to -0.2. Four
    // frames cover a full unit, so the fifth repeats the first.
    const Vector2 expected[] = {{0.15f, -0.45f}, {0.4f, -0.7f}, {0.65f, -0.95f}, {0.9f, -0.2f}, {0.15f, -0.45f}};
    for (const Vector2& offset : expected) {
        Step(0.25);
        ExpectNear(material->GetTextureOffset("_MainTex"), offset);
    }
    // The mover writes only to its own texture name, so another name still reads zero.
    EXPECT_EQ(material->GetTextureOffset("_OtherTex").x, 0.0f);
}

TEST_F(UtilityComponentsTest, GetPhysicsSceneObjectFromPrefersTheAttachedBody) {
    const Ref<SceneObject> bag = SceneObject::Create("Bag");
    const Ref<engine::Rigidbody2D> body = bag->AddComponent<engine::Rigidbody2D>();
    // The handle has a collider but no body of its own, so its collider attaches to the body on
    // its parent, the bag.
    const Ref<SceneObject> handle = SceneObject::Create("Handle", bag->transform());
    const Ref<engine::BoxCollider2D> handleCollider = handle->AddComponent<engine::BoxCollider2D>();
    const Ref<SceneObject> wall = SceneObject::Create("Wall");
    const Ref<engine::CircleCollider2D> wallCollider = wall->AddComponent<engine::CircleCollider2D>();

    // With an attached body the body's object is the answer, without one the collider's own
    // object, and an empty reference gives an unset result.
    EXPECT_EQ(Utils::GetPhysicsSceneObjectFrom(Ref<engine::Collider2D>(handleCollider)), bag);
    EXPECT_EQ(Utils::GetPhysicsSceneObjectFrom(Ref<engine::Collider2D>(wallCollider)), wall);
    EXPECT_FALSE(Utils::GetPhysicsSceneObjectFrom(Ref<engine::Collider2D>()).IsSet());

    // Seen by the wall: the handle's collider comes in with the bag's body.
    const engine::Collision2D withBody(handleCollider, wallCollider, body, {});
    EXPECT_EQ(Utils::GetPhysicsSceneObjectFrom(withBody), bag);
    // The incoming wall collider has no body. The bag's body belongs to the receiving side here
    // and must not be taken for the answer.
    const engine::Collision2D withoutBody(wallCollider, handleCollider, {}, body);
    EXPECT_EQ(Utils::GetPhysicsSceneObjectFrom(withoutBody), wall);

    // Once the body is gone, the same collider falls back to its own object, the handle, and not
    // to the parent. This comes after the collision checks because they still need the body.
    engine::Object::DestroyImmediate(body);
    EXPECT_EQ(Utils::GetPhysicsSceneObjectFrom(Ref<engine::Collider2D>(handleCollider)), handle);
    // Destroying the wall destroys its collider too, so the wallCollider reference is set but dead
    // and must give the same unset result as an empty one.
    engine::Object::DestroyImmediate(wall);
    EXPECT_FALSE(Utils::GetPhysicsSceneObjectFrom(Ref<engine::Collider2D>(wallCollider)).IsSet());
}

} // namespace
} // namespace Velmont
