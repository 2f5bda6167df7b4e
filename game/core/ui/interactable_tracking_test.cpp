/*
 * Steps frames over a real control and collects each reported flag, to show that reports follow
 * the control's own flag and not that of a canvas group.
 */
#include "game/core/ui/interactable_tracking.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/widgets/selectable.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace Velmont {
namespace {

class InteractableTrackingTest : public testing::PanelWorldTest {};

TEST_F(InteractableTrackingTest, ReportsTheControlsOwnFlagWhenItChanges) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Button");
    engine::Ref<engine::Selectable> button = object->AddComponent<engine::Selectable>();
    engine::Ref<engine::CanvasGroup> group = object->AddComponent<engine::CanvasGroup>();
    engine::Ref<InteractableTracking> tracking = object->AddComponent<InteractableTracking>();
    tracking->SetTargetSelectable(button);
    std::vector<bool> reported;
    tracking->OnInteractable().OnEvent.AddListener([&](bool value) { reported.push_back(value); });

    Step();
    // One entry, not two: Start has already remembered true, so an Update in the same frame finds
    // no difference.
    EXPECT_EQ(reported, (std::vector<bool>{true})) << "the first frame reports the flag";
    Step();
    EXPECT_EQ(reported.size(), 1u) << "no change, no report";

    // The group sits on the control's own object, so it does affect the control, yet the control's
    // flag stays true and nothing is reported.
    group->SetInteractable(false);
    Step();
    EXPECT_EQ(reported.size(), 1u) << "a group turning interaction off is not the control's own flag";

    button->SetInteractable(false);
    Step();
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace Velmont
