#include "foundation/graphics/sprite_swapper.h"

#include "engine/assets/sprite.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/testing/world_fixture.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/ui_types.h"
#include "foundation/foundation_types.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::Ref;
using engine::Sprite;

class SpriteSwapperTest : public engine::testing::WorldFixture {
protected:
    void RegisterTypes(engine::TypeRegistry& registry) override {
        WorldFixture::RegisterTypes(registry);
        engine::RegisterUiTypes(registry);
        engine::RegisterRenderTypes(registry);
        RegisterFoundationTypes(registry);
    }

    // A mood face with an image, a sprite renderer and a swapper whose events are recorded.
    void SetUp() override {
        WorldFixture::SetUp();
        for (auto& sprite : sprites) sprite = engine::Object::New<Sprite>();
        const Ref<engine::SceneObject> face = engine::SceneObject::Create("MoodFace");
        image = face->AddComponent<engine::Image>();
        renderer = face->AddComponent<engine::SpriteRenderer>();
        swapper = face->AddComponent<SpriteSwapper>();
        swapper->OnSpriteChanged().AddListener([this](Ref<Sprite> shown) { events.push_back(shown); });
    }

    // The first `count` sprites, as the editor would list them.
    void UseSprites(int count) {
        for (int i = 0; i < count; ++i) swapper->SpriteList().push_back(sprites[i].get());
    }
    // Sprite i, or none for -1.
    Ref<Sprite> SpriteAt(int i) const { return i < 0 ? Ref<Sprite>() : Ref<Sprite>(sprites[i].get()); }

    std::unique_ptr<Sprite> sprites[5];
    Ref<engine::Image> image;
    Ref<engine::SpriteRenderer> renderer;
    Ref<SpriteSwapper> swapper;
    std::vector<Ref<Sprite>> events;
};

TEST_F(SpriteSwapperTest, PercentageSelectsTheRoundedShareOfTheList) {
    UseSprites(4);
    swapper->Validate(); // fills both targets from the scene object, then shows sprite 0
    ASSERT_EQ(swapper->targetGraphic, image);
    ASSERT_EQ(swapper->targetRenderer, renderer);

    struct Case {
        float input;
        int index; // also the sprite shown, -1 for none
        bool raised;
    };
    const Case cases[] = {
        {0.5f, 2, true},     // 2.0
        {0.125f, 0, true},   // 0.5 rounds to even 0
        {0.375f, 2, true},   // 1.5 rounds to even 2
        {0.625f, 2, false},  // 2.5 rounds to even 2: no change, no swap
        {1.0f, 3, true},     // 4, corrected to the last index
        {0.875f, 3, true},   // 3.5 rounds to 4: differs from 3, so it swaps and is corrected again
        {2.0f, 3, true},     // clamped to 1
        {-0.1f, -1, true},   // no sprite
        {std::numeric_limits<float>::quiet_NaN(), -1, false},
        {0.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        events.clear();
        swapper->SetSpriteIndexByPercentage(c.input);
        EXPECT_EQ(swapper->CurrentIndex(), c.index);
        EXPECT_EQ(image->overrideSprite(), SpriteAt(c.index));
        EXPECT_EQ(renderer->sprite(), SpriteAt(c.index));
        EXPECT_EQ(events, c.raised ? std::vector<Ref<Sprite>>{SpriteAt(c.index)} : std::vector<Ref<Sprite>>{});
    }
}

TEST_F(SpriteSwapperTest, WritingAnIndexOutsideTheListIsCorrected) {
    UseSprites(3);
    swapper->targetGraphic = image;
    swapper->targetRenderer = renderer;
    struct Case {
        int written;
        int stored;
    };
    const Case cases[] = {{7, 2}, {-5, -1}, {1, 1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        swapper->SetCurrentIndex(c.written);
        EXPECT_EQ(swapper->CurrentIndex(), c.stored);
        EXPECT_EQ(image->overrideSprite(), SpriteAt(c.stored));
        EXPECT_EQ(renderer->sprite(), SpriteAt(c.stored));
        EXPECT_EQ(events.back(), SpriteAt(c.stored));
    }
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SpriteSwapperTest, AnEmptyListClearsTheImageOnlyAndRaisesNothing) {
    swapper->targetGraphic = image;
    swapper->targetRenderer = renderer;
    image->SetOverrideSprite(sprites[0].get());
    renderer->SetSprite(sprites[1].get());
    Step(); // Start swaps
    EXPECT_EQ(swapper->CurrentIndex(), -1);
    EXPECT_FALSE(image->overrideSprite().IsSet());
    EXPECT_EQ(renderer->sprite(), SpriteAt(1));
    EXPECT_TRUE(events.empty());
}

TEST_F(SpriteSwapperTest, StartShowsTheStoredIndex) {
    UseSprites(2);
    swapper->targetGraphic = image; // no renderer target: only the image changes
    Step();
    EXPECT_EQ(swapper->CurrentIndex(), 0);
    EXPECT_EQ(image->overrideSprite(), SpriteAt(0));
    EXPECT_FALSE(renderer->sprite().IsSet());
    EXPECT_EQ(events, std::vector<Ref<Sprite>>{SpriteAt(0)});
}

} // namespace
} // namespace Kestrov::Utilities::Ui
