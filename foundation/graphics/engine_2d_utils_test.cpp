/*
 * Runs the sprite helpers twice on the same handles, first with live targets and then after
 * destroying them, and ends with a handle that was never set.
 */
#include "foundation/graphics/engine_2d_utils.h"

#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace E2D = Kestrov::EngineExtension::Engine2DUtils;
using engine::Object;
using engine::Ref;
using engine::Sprite;

using Engine2DUtilsTest = engine::testing::WorldFixture;

TEST_F(Engine2DUtilsTest, SpritesAreReadAndWrittenOnLiveTargetsOnly) {
    const std::unique_ptr<Sprite> first = Object::New<Sprite>();
    const std::unique_ptr<Sprite> second = Object::New<Sprite>();
    const Ref<engine::SpriteRenderer> renderer =
        engine::SceneObject::Create("Renderer")->AddComponent<engine::SpriteRenderer>();
    const Ref<engine::Image> image = engine::SceneObject::Create("Image")->AddComponent<engine::Image>();

    // Two different sprites are used so that a mix-up of the image's sprite and override slots
    // shows.
    E2D::SetSprite(renderer, first.get());
    E2D::SetSprite(image, first.get());
    E2D::SetOverridedSprite(image, second.get());
    EXPECT_TRUE(renderer->sprite() == Ref<Sprite>(first.get()));
    EXPECT_TRUE(E2D::GetSprite(renderer) == Ref<Sprite>(first.get()));
    // The override is kept apart from the sprite, which it only hides.
    EXPECT_TRUE(E2D::GetSprite(image) == Ref<Sprite>(first.get()));
    EXPECT_TRUE(E2D::GetOverridedSprite(image) == Ref<Sprite>(second.get()));
    EXPECT_TRUE(image->activeSprite() == Ref<Sprite>(second.get()));

    // The renderer goes with its whole scene object, the image as a component alone; both handles
    // must then count as not live.
    Object::DestroyImmediate(&renderer->sceneObject());
    Object::DestroyImmediate(image);
    // These writes must do nothing. The sprites themselves are still owned above, so the empty
    // results below come from the dead targets.
    E2D::SetSprite(renderer, second.get());
    E2D::SetSprite(image, second.get());
    E2D::SetOverridedSprite(image, first.get());
    EXPECT_FALSE(E2D::GetSprite(renderer).IsSet());
    EXPECT_FALSE(E2D::GetSprite(image).IsSet());
    EXPECT_FALSE(E2D::GetOverridedSprite(image).IsSet());
    EXPECT_FALSE(E2D::GetSprite(Ref<engine::Image>()).IsSet());
}

} // namespace
