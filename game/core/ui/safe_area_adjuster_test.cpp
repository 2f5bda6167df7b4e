/*
 * Drives the adjuster through whole world steps instead of direct calls, so its per-frame update
 * is covered too. One test follows the anchors and offsets over a changed and an unchanged area,
 * the other uses an object without a UI rectangle.
 */
#include "game/core/ui/safe_area_adjuster.h"

#include "engine/input/screen.h"
#include "engine/math/rect.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

namespace Velmont {
namespace {

class SafeAreaAdjusterTest : public testing::PanelWorldTest {};

TEST_F(SafeAreaAdjusterTest, AnchorsFollowTheSafeAreasShareOfTheScreen) {
    engine::Screen::SetResolution(1000, 2000);
    engine::Screen::SetSafeArea(engine::Rect(0.0f, 100.0f, 1000.0f, 1800.0f));
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Safe");
    engine::Ref<engine::RectTransform> rect = object->AddComponent<engine::RectTransform>();
    // A size of its own gives the rectangle non-zero offsets, so the zero checks below show that
    // the adjuster reset them.
    rect->SetSizeDelta(engine::Vector2(40.0f, 40.0f));
    object->AddComponent<SafeAreaAdjuster>();

    Step();
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.05f));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1.0f, 0.95f));
    EXPECT_EQ(rect->offsetMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->offsetMax(), engine::Vector2(0.0f, 0.0f));

    // An unchanged area is not applied again, so a hand-set offset stays.
    rect->SetOffsetMin(engine::Vector2(5.0f, 5.0f));
    Step();
    EXPECT_EQ(rect->offsetMin(), engine::Vector2(5.0f, 5.0f));
    // This differs from the area last applied, so the anchors and the hand-set offset are both
    // written again.
    engine::Screen::SetSafeArea(engine::Rect(0.0f, 0.0f, 1000.0f, 2000.0f));
    Step();
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->offsetMin(), engine::Vector2(0.0f, 0.0f));
}

TEST_F(SafeAreaAdjusterTest, PlainTransformIsLeftAlone) {
    engine::Screen::SetSafeArea(engine::Rect(0.0f, 100.0f, 1080.0f, 1700.0f));
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("World");
    // With no RectTransform on the object the cast in UpdateArea gives null, and it returns before
    // reading the screen.
    object->AddComponent<SafeAreaAdjuster>();
    Step(); // nothing to fit, and nothing fails
    EXPECT_EQ(object->GetComponent<engine::RectTransform>().IsSet(), false);
}

} // namespace
} // namespace Velmont
