/*
 * Checks the sprite component inside a test world: the box it derives from sprite and transform,
 * and the material and property block behaviour it gets through its renderer base. Each test
 * starts with a fresh object carrying one renderer, made in SetUp. Sprites and shared materials
 * are owned by the test body, and the renderer only refers to them, so their lifetime is part of
 * what is tested. Vector results are compared with a small tolerance, while material offsets and
 * block values are compared exactly.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/assets/material.h"
#include "engine/assets/material_property_block.h"
#include "engine/assets/sprite.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/testing/world_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

class SpriteRendererTest : public testing::WorldFixture {
protected:
    // Registering with the engine's types proves the reflection of this library's components.
    void RegisterTypes(TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        RegisterRenderTypes(registry);
    }

    void SetUp() override {
        // The base set-up has to be called explicitly, since this override replaces it, and it
        // comes before the object is created.
        WorldFixture::SetUp();
        _object = SceneObject::Create("Crate");
        _renderer = _object->AddComponent<SpriteRenderer>();
    }

    Ref<SceneObject> _object;
    Ref<SpriteRenderer> _renderer;
};

// Compares per component, so a failure names the axis that is off; the tolerance absorbs rounding
// from the rotation and the divisions.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// A 200 x 100 pixel sprite at 100 pixels per unit is 2 x 1 units; the transform sits at (3, 4, 0)
// scaled by (2, 2, 1).
TEST_F(SpriteRendererTest, BoundsComeFromTheSpriteSizePivotAndTransform) {
    // One row gives the sprite and transform inputs, then the expected box before and after the
    // transform. Extents are half sizes, so a 2 x 1 unit sprite scaled by 2 has world extents (2,
    // 1).
    struct Case {
        const char* name;
        Vector2 pivot; // normalised
        bool flipX;
        float rotationZ;
        Vector3 localCenter;
        Vector3 worldCenter;
        Vector3 worldExtents;
    };
    // World centres are the local centre scaled, rotated, then moved. Bottom-left: (1, 0.5)
    // doubles to (2, 1) and lands at (5, 5). Flipped: (-1, 0.5) becomes (-2, 1) and lands at (1,
    // 5). The quarter turn changes extents (2, 1) into (1, 2).
    const Case cases[] = {
        {"centred pivot", {0.5f, 0.5f}, false, 0.0f, {0, 0, 0}, {3, 4, 0}, {2, 1, 0}},
        {"bottom-left pivot", {0.0f, 0.0f}, false, 0.0f, {1, 0.5f, 0}, {5, 5, 0}, {2, 1, 0}},
        {"flipped about the pivot", {0.0f, 0.0f}, true, 0.0f, {-1, 0.5f, 0}, {1, 5, 0}, {2, 1, 0}},
        {"quarter turn swaps the extents", {0.5f, 0.5f}, false, 90.0f, {0, 0, 0}, {3, 4, 0}, {1, 2, 0}},
    };
    Transform& t = _object->transform();
    t.SetPosition({3, 4, 0});
    t.SetLocalScale({2, 2, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pivot goes in normalised, but the box formula subtracts it in pixels: {0.5, 0.5} has
        // to read back as (100, 50) for the local centre to be zero.
        auto sprite = Sprite::Create(Ref<Texture2D>(), Rect(0, 0, 200, 100), c.pivot, 100.0f, "crate");
        // The renderer's reference does not own the sprite; the local `sprite` must outlive the
        // checks below.
        _renderer->SetSprite(Ref<Sprite>(sprite.get()));
        _renderer->SetFlipX(c.flipX);
        t.SetRotation(Quaternion::Euler({0, 0, c.rotationZ}));

        ExpectNear(_renderer->localBounds().center, c.localCenter);
        // The same in every row: pivot, flip and rotation leave the local half size at (1, 0.5).
        ExpectNear(_renderer->localBounds().extents, {1, 0.5f, 0});
        ExpectNear(_renderer->bounds().center, c.worldCenter);
        ExpectNear(_renderer->bounds().extents, c.worldExtents);
    }
}

TEST_F(SpriteRendererTest, WithoutASpriteTheBoundsAreAPointAtTheTransform) {
    _object->transform().SetPosition({3, 4, 5});
    auto sprite = Sprite::Create(Ref<Texture2D>(), Rect(0, 0, 200, 100), {0.5f, 0.5f}, 100.0f);
    _renderer->SetSprite(Ref<Sprite>(sprite.get()));
    // Destroying the sprite while the renderer still refers to it makes the lookup return null,
    // which is the same path as never having set one.
    sprite.reset();
    ExpectNear(_renderer->bounds().center, {3, 4, 5});
    ExpectNear(_renderer->bounds().extents, {0, 0, 0});
}

TEST_F(SpriteRendererTest, MaterialIsTheRenderersOwnCopyOfTheSharedMaterial) {
    Material shared("Sprites/Default", "Belt");
    shared.SetTextureOffset("_MainTex", {0.25f, 0.0f});
    _renderer->SetSharedMaterial(Ref<Material>(&shared));

    Ref<Material> own = _renderer->material();
    // Asking twice must give the same copy, otherwise earlier changes to it would be lost.
    EXPECT_EQ(own, _renderer->material());
    EXPECT_NE(own, Ref<Material>(&shared));
    EXPECT_EQ(own->name(), "Belt (Instance)");
    EXPECT_TRUE(own->GetTextureOffset("_MainTex").ExactlyEquals({0.25f, 0.0f}));

    own->SetTextureOffset("_MainTex", {0.5f, 0.75f});
    EXPECT_TRUE(own->GetTextureOffset("_MainTex").ExactlyEquals({0.5f, 0.75f}));
    EXPECT_TRUE(shared.GetTextureOffset("_MainTex").ExactlyEquals({0.25f, 0.0f}));
    // A texture offset that was not set reads as zero.
    EXPECT_TRUE(own->GetTextureOffset("_DetailTex").ExactlyEquals({0.0f, 0.0f}));
    EXPECT_EQ(_renderer->drawnMaterial(), own);

    // A new shared material replaces the copy.
    _renderer->SetSharedMaterial(Ref<Material>(&shared));
    // Setting the same shared material again is enough to destroy the copy, so references kept
    // from `material()` go dead.
    EXPECT_FALSE(own.IsAlive());
    EXPECT_EQ(_renderer->drawnMaterial(), Ref<Material>(&shared));
}

// The outline values an outline component writes each frame: read the renderer's block, change it,
// write it back. They stay with that renderer and never reach the shared material.
TEST_F(SpriteRendererTest, PropertyBlockHoldsPerRendererValuesApartFromTheMaterial) {
    Material shared("Sprites/Outline", "Goods");
    _renderer->SetSharedMaterial(Ref<Material>(&shared));
    // A second renderer on the same material shows whether values leak from one renderer to
    // another.
    Ref<SpriteRenderer> other = SceneObject::Create("Other")->AddComponent<SpriteRenderer>();
    other->SetSharedMaterial(Ref<Material>(&shared));
    EXPECT_FALSE(_renderer->HasPropertyBlock());

    MaterialPropertyBlock block;
    // Reading before a block has been set is allowed, so callers need no check first.
    _renderer->GetPropertyBlock(block);
    block.SetFloat("_Outline", 1.0f);
    block.SetColor("_OutlineColor", Color(0.0f, 1.0f, 0.0f, 1.0f));
    block.SetFloat("_OutlineSize", 32.0f);
    _renderer->SetPropertyBlock(block);
    block.SetFloat("_OutlineSize", 5.0f); // the renderer keeps a copy

    MaterialPropertyBlock read;
    _renderer->GetPropertyBlock(read);
    EXPECT_EQ(read.GetFloat("_Outline"), 1.0f);
    EXPECT_EQ(read.GetColor("_OutlineColor"), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(read.GetFloat("_OutlineSize"), 32.0f);
    // Neither the neighbour nor the shared material may see the values written to the first
    // renderer.
    EXPECT_FALSE(other->HasPropertyBlock());
    EXPECT_FALSE(shared.HasProperty("_OutlineSize"));
}

} // namespace
} // namespace engine
