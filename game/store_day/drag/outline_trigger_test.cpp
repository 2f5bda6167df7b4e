/*
 * Checks the outline chain and the item trigger. A held item makes the easing component move its
 * colour and width a little each frame and hand them to the sprite outline, which writes them into
 * the renderer's property block. The trigger tests call enter and exit through Touch and Untouch
 * and look at the list and the raised values.
 */
#include "engine/assets/material_property_block.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object.h"
#include "game/store_day/drag/dragable_item_outline.h"
#include "game/store_day/drag/item_trigger.h"
#include "game/store_day/drag/sprite_outline.h"
#include "game/store_day/store_day_test_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Color;
using engine::Ref;
using engine::Vector3;
using ::testing::ElementsAre;

class OutlineTriggerTest : public StoreDayTest {};

TEST_F(OutlineTriggerTest, SpriteOutlineWritesTheRendererBlockWhileEnabled) {
    const Ref<engine::SceneObject> object = engine::SceneObject::Create("Goods");
    const Ref<engine::SpriteRenderer> renderer = object->AddComponent<engine::SpriteRenderer>();
    const Ref<SpriteOutline> outline = object->AddComponent<SpriteOutline>(); // takes the own renderer
    outline->color = Color(0.0f, 1.0f, 0.0f, 1.0f);
    outline->outlineSize = 12;
    Step();
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_Outline"), 1.0f);
    EXPECT_EQ(block.GetColor("_OutlineColor"), Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(block.GetFloat("_OutlineSize"), 12.0f);

    // Disabling has to write the block at once, since no frame runs before it is read again.
    outline->SetEnabled(false);
    renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetFloat("_Outline"), 0.0f);
}

// Defaults: tint 5 per second over a distance of sqrt(3) = 1.732 (about 0.35 s), width 10 at 10 per
// second (one second).
TEST_F(OutlineTriggerTest, ItemOutlineEasesInWhileHeldAndOutAfterRelease) {
    const Ref<DraggableItem> item = MakeItem("Goods");
    const Ref<SpriteOutline> outline = item->sceneObject().AddComponent<SpriteOutline>();
    const Ref<DragableItemOutline> easing = item->sceneObject().AddComponent<DragableItemOutline>();
    easing->SetItem(item);
    easing->SetOutlineObject(outline);
    item->OnItemPickUp();

    Frames(6, 0.05); // 0.3 s: a step of 1.5, not yet there
    // A step of 1.5 out of 1.732 puts each channel at about 0.87, between the two bounds.
    EXPECT_LT(easing->CurrentColor().r, 1.0f);
    EXPECT_GT(easing->CurrentColor().r, 0.8f);
    // The width runs on its own clock: 0.3 s at 10 per second gives 3.
    EXPECT_EQ(outline->outlineSize, 3);
    Frames(1, 0.05); // 0.35 s: 1.75 covers the distance
    EXPECT_EQ(easing->CurrentColor(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    // 6 + 1 + 13 frames of 0.05 s make the full second that the width needs.
    Frames(13, 0.05); // 1 s in all
    EXPECT_FLOAT_EQ(easing->CurrentLineWidth(), 10.0f);
    EXPECT_EQ(outline->outlineSize, 10);
    EXPECT_EQ(outline->color, Color(1.0f, 1.0f, 1.0f, 1.0f));

    item->OnItemPutDown();
    // One second is enough for both to return: the colour to black with its alpha still 1, the
    // width to 0.
    Frames(20, 0.05);
    EXPECT_EQ(easing->CurrentColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(outline->outlineSize, 0);
}

// The width is held between 0 and 32, and negative speeds become 0.
TEST_F(OutlineTriggerTest, ItemOutlineSettersClamp) {
    const Ref<DragableItemOutline> easing = engine::SceneObject::Create("Outline")->AddComponent<DragableItemOutline>();
    easing->SetLineWidth(40);
    EXPECT_EQ(easing->LineWidth(), 32);
    easing->SetLineWidth(-3);
    EXPECT_EQ(easing->LineWidth(), 0);
    easing->SetTintSpeed(-1.0f);
    EXPECT_EQ(easing->TintSpeed(), 0.0f);
    easing->SetLineSpeed(-2.0f);
    EXPECT_EQ(easing->LineSpeed(), 0.0f);
}

// Only the first arrival and the last departure raise the event; B entering and A leaving change
// the list but not whether it is empty.
TEST_F(OutlineTriggerTest, ItemTriggerReportsEmptyAndNonEmptyOnce) {
    const Ref<ItemTrigger> trigger = MakeReceiver<TestReceiver>("Sensor")->sceneObject().AddComponent<ItemTrigger>();
    const Ref<DraggableItem> a = MakeItem("A");
    const Ref<DraggableItem> b = MakeItem("B");
    std::vector<bool> raised;
    // Added after the trigger is created, so the report made on enabling is not among the recorded
    // values.
    trigger->OnHasItem().OnEvent.AddListener([&raised](bool value) { raised.push_back(value); });

    Touch(*a, *trigger);
    Touch(*b, *trigger);
    EXPECT_THAT(raised, ElementsAre(true));
    EXPECT_THAT(trigger->ListTouchedItems(), ElementsAre(a, b));
    Untouch(*a, *trigger);
    EXPECT_THAT(raised, ElementsAre(true));
    Untouch(*b, *trigger);
    EXPECT_THAT(raised, ElementsAre(true, false));
}

TEST_F(OutlineTriggerTest, ItemTriggerIgnoresCollidersWithoutItemsAndDropsGoneOnes) {
    const Ref<ItemTrigger> trigger = MakeReceiver<TestReceiver>("Sensor")->sceneObject().AddComponent<ItemTrigger>();
    const Ref<DraggableItem> goods = MakeItem("Goods");
    // The hand has a collider but no draggable item, so its lookup gives an empty reference.
    const Ref<engine::SceneObject> hand = MakeBodyObject("Hand", Vector3());
    hand->SetActive(true);
    const Ref<DraggableItem> inactive = MakeItem("Inactive");

    Touch(*hand->GetComponent<engine::Collider2D>(), *trigger);
    EXPECT_FALSE(trigger->HasItemTouched());
    Touch(*goods, *trigger);
    Touch(*inactive, *trigger);
    inactive->SetEnabled(false);
    // The hand was never listed, yet its exit starts the sweep that drops the disabled item. Goods
    // stays because it is alive and enabled, and an empty reference matches no entry.
    Untouch(*hand->GetComponent<engine::Collider2D>(), *trigger);
    EXPECT_THAT(trigger->ListTouchedItems(), ElementsAre(goods));
}

} // namespace
} // namespace Velmont::Stockvale::testing
