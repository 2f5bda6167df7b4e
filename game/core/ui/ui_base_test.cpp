/*
 * Drives a UI panel through real frames and checks its shown flag, the canvas group that follows
 * the flag, the alpha fade and the registry that finds panels by scene object. MakePanel builds a
 * configured panel, Step or Frames advances it, and Record logs its events as strings for
 * TakeEvents to hand back. The first frame applies the stored flag by itself, so a test that wants
 * to see only its own change steps once before it records.
 */
#include "game/core/ui/ui_base.h"

#include "engine/scene/instantiate.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"
#include "game/core/ui/panel_world_test.h"
#include "game/core/ui/ui_base_helper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Velmont {
namespace {

// Adds nothing to UIBase: it exists as a second type, so that typed lookups have something to tell
// apart.
class OtherPanel : public UIBase {};

class UIBaseTest : public testing::PanelWorldTest {
protected:
    // A panel (with a canvas group unless told otherwise) on a new scene object, before its first frame.
    engine::Ref<UIBase> MakePanel(std::optional<float> fadeSpeed, bool withGroup = true) {
        engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Panel");
        engine::Ref<UIBase> panel = object->AddComponent<UIBase>();
        // Without a group the controller stays unset, which the validation test needs in order to
        // see Validate fill it in.
        if (withGroup)
            panel->SetCanvasGroupController(object->AddComponent<engine::CanvasGroup>());
        panel->SetFadeAlphaSpeed(fadeSpeed);
        return panel;
    }
    // All four listeners append to one log, so the expected vectors check the order across events
    // as well as the values. A second call on the same panel would log everything twice.
    void Record(UIBase& panel) {
        auto add = [this](Kestrov::Utilities::BoolEvent& event, std::string name) {
            // The name is captured by value because the listener outlives this call; a reference
            // to the parameter would dangle.
            event.AddListener([this, name](bool value) { _events.push_back(name + "=" + (value ? "1" : "0")); });
        };
        add(panel.OnShown(), "shown");
        add(panel.OnShownReverse(), "reverse");
        add(panel.OnShownTrue(), "true");
        add(panel.OnShownFalse(), "false");
    }
    // Empties the log while returning it, so each check sees only the events raised since the
    // previous take.
    std::vector<std::string> TakeEvents() { return std::exchange(_events, {}); }

private:
    std::vector<std::string> _events;
};

TEST_F(UIBaseTest, ShownFlagRaisesEventsAndDrivesTheGroup) {
    engine::Ref<UIBase> panel = MakePanel(std::nullopt);
    Step();
    Record(*panel);
    engine::CanvasGroup& group = *panel->CanvasGroupController();

    // One change raises three of the four events: shown carries the value, reverse its negation,
    // and then the event for that value alone. The false event passes 0, the flag itself, not a 1
    // for "it happened".
    panel->SetIsShown(false);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"shown=0", "reverse=1", "false=0"}));
    EXPECT_FALSE(group.interactable());
    EXPECT_FALSE(group.blocksRaycasts());

    panel->SetIsShown(false);
    EXPECT_TRUE(TakeEvents().empty()) << "the same value raises nothing";

    panel->SetIsShown(true);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"shown=1", "reverse=0", "true=1"}));
    EXPECT_TRUE(group.interactable());
    EXPECT_TRUE(group.blocksRaycasts());
}

TEST_F(UIBaseTest, AlphaFadesOnRealTimeEvenWhenTheGameIsPaused) {
    // Frames of 1/8 s, so the steps are exact: speed 2 moves 0.25 per frame.
    struct Case {
        const char* name;
        std::optional<float> speed;
        float afterOneFrame;
        float afterFourFrames;
    };
    const Case cases[] = {
        {"speed 2: half a second from 1 to 0", 2.0f, 0.75f, 0.0f},
        {"negative speed jumps", -1.0f, 0.0f, 0.0f},
        {"no speed: the base leaves the alpha", std::nullopt, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the scale at 0, so it is put back before the new panel's first
        // frame.
        SetTimeScale(1.0f);
        engine::Ref<UIBase> panel = MakePanel(c.speed);
        Step(0.125);
        // From here scaled time stands still, so any movement of the alpha must come from real
        // time.
        SetTimeScale(0.0f);
        engine::CanvasGroup& group = *panel->CanvasGroupController();
        ASSERT_EQ(group.alpha(), 1.0f);

        panel->SetIsShown(false);
        EXPECT_FALSE(group.interactable()) << "interactivity follows the flag with or without a fade";
        // With speed 2 the alpha goes from 1 to 1 - 2 x 0.125 = 0.75; a jump reaches 0 in this
        // same frame.
        Step(0.125);
        EXPECT_EQ(group.alpha(), c.afterOneFrame);
        // Three more frames make four: 0.75, 0.5, 0.25, 0. These values are exact in binary, so
        // plain equality is enough.
        Frames(3, 0.125);
        EXPECT_EQ(group.alpha(), c.afterFourFrames);
        Frames(2, 0.125);
        EXPECT_EQ(group.alpha(), c.afterFourFrames) << "stays on the target";
    }
}

TEST_F(UIBaseTest, PanelStartingHiddenSnapsOnItsFirstFrame) {
    engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Hidden");
    // Inactive while it is being set up, so the first frame comes only after the group, speed and
    // flag are all stored.
    object->SetActive(false);
    engine::Ref<UIBase> panel = object->AddComponent<UIBase>();
    engine::Ref<engine::CanvasGroup> group = object->AddComponent<engine::CanvasGroup>();
    panel->SetCanvasGroupController(group);
    panel->SetFadeAlphaSpeed(2.0f);
    panel->SetIsShown(false);
    object->SetActive(true);
    // Recording starts after the flag was set and the object activated, so the events below can
    // only come from the frame that follows.
    Record(*panel);

    // A fade at speed 2 would leave 0.75 after this frame; reading 0 shows the alpha was snapped.
    Step(0.125);
    EXPECT_EQ(group->alpha(), 0.0f) << "no fade from 1 on the first frame";
    EXPECT_FALSE(group->interactable());
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"shown=0", "reverse=1", "false=0"}))
        << "the first frame applies the stored flag";
}

TEST_F(UIBaseTest, SetShownStateSnapsEvenWhenTheValueIsUnchanged) {
    engine::Ref<UIBase> panel = MakePanel(2.0f);
    Step();
    Record(*panel);
    engine::CanvasGroup& group = *panel->CanvasGroupController();
    // Half alpha stands for a fade caught midway while the flag is already true.
    group.SetAlpha(0.5f);

    // The second argument is the wanted state, the third asks for the snap. The flag does not
    // change, so no event is raised, yet the alpha still goes to 1.
    UIBaseHelper::SetShownState(panel, true, true);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(group.alpha(), 1.0f);

    // The flag changes and raises its three events, but no frame runs in between, so the fade has
    // not moved the alpha yet.
    UIBaseHelper::SetShownState(panel, false, false);
    EXPECT_EQ(TakeEvents().size(), 3u);
    EXPECT_EQ(group.alpha(), 1.0f) << "no snap asked";
    UIBaseHelper::SetShownState(panel, false, true);
    EXPECT_EQ(group.alpha(), 0.0f);

    UIBaseHelper::SetShownState(engine::Ref<UIBase>(), true, true); // a missing panel: nothing
}

TEST_F(UIBaseTest, RegistryMapsEachSceneObjectToItsFirstPanel) {
    engine::Ref<UIBase> first = MakePanel(std::nullopt);
    engine::SceneObject& object = first->sceneObject();
    // A second panel on the same object does not displace the one registered first.
    engine::Ref<OtherPanel> second = object.AddComponent<OtherPanel>();
    engine::Ref<OtherPanel> elsewhere = engine::SceneObject::Create("Other")->AddComponent<OtherPanel>();

    EXPECT_EQ(UIBase::Find(object), first);
    EXPECT_EQ(UIBaseHelper::FindUIBaseOn(engine::Ref<engine::Component>(second)), first);
    EXPECT_FALSE(UIBase::Find<OtherPanel>(object).IsSet()) << "the object's panel is not an OtherPanel";
    EXPECT_EQ(UIBase::Find<OtherPanel>(nullptr), elsewhere) << "without an object: the first registered of the type";
    EXPECT_EQ(UIBase::Find<UIBase>(nullptr), first);
    EXPECT_FALSE(UIBase::Find(nullptr).IsSet());

    second->SetEnabled(false);
    EXPECT_EQ(UIBase::Find(object), first) << "the unregistered second panel leaves the first in place";

    EXPECT_TRUE(UIBaseHelper::GetShownState(object));
    first->SetIsShown(false);
    EXPECT_FALSE(UIBaseHelper::GetShownState(object));
    EXPECT_FALSE(UIBaseHelper::GetShownState(engine::Ref<UIBase>()));

    // Disabling the first panel leaves the object without an entry: the disabled second one does
    // not move up by itself.
    first->SetEnabled(false);
    EXPECT_FALSE(UIBase::Find(object).IsSet());
    // Register returns whether the registry changed: false for an empty reference, true for a new
    // entry, false for a repeat.
    EXPECT_FALSE(UIBase::Register(engine::Ref<UIBase>()));
    EXPECT_TRUE(UIBase::Register(second));
    EXPECT_FALSE(UIBase::Register(second)) << "nothing changed";
    EXPECT_EQ(UIBase::Find(object), second);
}

TEST_F(UIBaseTest, ValidationTakesTheObjectsCanvasGroup) {
    engine::Ref<UIBase> panel = MakePanel(std::nullopt, false);
    // Added but not assigned, so only Validate can make the connection.
    engine::Ref<engine::CanvasGroup> group = panel->sceneObject().AddComponent<engine::CanvasGroup>();
    panel->Validate();
    EXPECT_EQ(panel->CanvasGroupController(), group);
}

TEST_F(UIBaseTest, ALoadInPlayLeavesTheEditorsValidationAlone) {
    // The builder leaves the controller unset on purpose; if loading ran validation, the group on
    // the same object would be picked up.
    engine::SceneManager::AddSceneBuilder("Shop", [](engine::Scene) {
        engine::Ref<engine::SceneObject> object = engine::SceneObject::Create("Panel");
        object->AddComponent<UIBase>();
        object->AddComponent<engine::CanvasGroup>();
    });
    engine::SceneManager::LoadScene("Shop");
    engine::Ref<UIBase> panel = engine::SceneObject::Find("Panel")->GetComponent<UIBase>();
    ASSERT_TRUE(panel.IsAlive());
    EXPECT_FALSE(panel->CanvasGroupController().IsSet()) << "no validation during play";
}

TEST_F(UIBaseTest, CloneKeepsTheStoredSettings) {
    engine::Ref<engine::SceneObject> original = engine::SceneObject::CreateTemplate("Panel");
    engine::Ref<UIBase> panel = original->AddComponent<UIBase>();
    panel->SetCanvasGroupController(original->AddComponent<engine::CanvasGroup>());
    panel->SetFadeAlphaSpeed(2.0f);
    panel->SetIsShown(false);

    // The stored reference must be remapped to the copy's own group, otherwise the clone would
    // fade the original.
    engine::Ref<engine::SceneObject> clone = engine::Instantiate(original);
    engine::Ref<UIBase> copy = clone->GetComponent<UIBase>();
    EXPECT_EQ(copy->FadeAlphaSpeed(), std::optional<float>(2.0f));
    EXPECT_FALSE(copy->IsShown());
    EXPECT_EQ(copy->CanvasGroupController(), clone->GetComponent<engine::CanvasGroup>())
        << "points at the clone's group";
    EXPECT_EQ(UIBase::Find(clone), copy);
    // The copied flag is false, so the clone's first frame snaps its alpha to 0 despite the stored
    // fade speed.
    Step();
    EXPECT_EQ(copy->CanvasGroupController()->alpha(), 0.0f);
}

} // namespace
} // namespace Velmont
