/*
 * Plays the stage timer explanation from start to tap: a day is started, the HUD is built, and a
 * runner is wired to a hand, a reminder panel with its text and a tap layer. The test starts the
 * step itself, advances time, and watches the requested time scale, the runner's focus and the
 * reminder. The tap has to clear all three again, and a HUD without a timer panel must leave the
 * time scale alone.
 */
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "game/core/manager/game_manager.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/hud/gameplay_hud_builder.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/screens_test_fixture.h"
#include "game/screens/tutorials/tutorial_hint_steps.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/store_day/level/tutorial_runner_hooks.h"

#include <gtest/gtest.h>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

// The day's HUD and a runner with both hands, its screen reminder and tap layer.
class TimerExplanationTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        StartDay();
        built = BuildGameplayHud(Canvas());
        Step();
        _uiHand = engine::SceneObject::Create("UI hand");
        _tap = engine::SceneObject::Create("Tap")->AddComponent<UIBase>();
        _panel = engine::SceneObject::Create("Reminder")->AddComponent<UIBase>();
        _text = engine::SceneObject::Create("Text")->AddComponent<engine::Text>();
        _runner = engine::SceneObject::Create("Runner")->AddComponent<TutorialObject>();
        _runner->SetUIHandObject(_uiHand);
        _runner->SetUITapToContinue(_tap);
        _runner->SetUIAbstractReminder(_panel);
        _runner->SetTextAbstractReminder(_text);
        // The test starts the steps; the runner's own search stays away.
        _runner->SetTimeToShow(1000.0f);
        _runner->SetTutorialTimeToShow(1000.0f);
        Step();
    }

    GameplayHud built;
    Ref<engine::SceneObject> _uiHand;
    Ref<UIBase> _tap;
    Ref<UIBase> _panel;
    Ref<engine::Text> _text;
    Ref<TutorialObject> _runner;
};

TEST_F(TimerExplanationTest, SlowsTheGameUntilTheTapToContinue) {
    TutorialActions* const timer = _runner->ShowTimerTutorial();
    ASSERT_NE(timer, nullptr);
    _runner->StartTutorial(timer, true);
    Step();
    EXPECT_EQ(GameManagerHooks::RequestedTimeScale(), std::optional<float>(0.1f));
    EXPECT_TRUE(_uiHand->ActiveSelf()) << "the UI hand";
    EXPECT_TRUE(_panel->IsShown());
    EXPECT_EQ(_text->text(), "Timer will now active, serve as much customers as possible!");
    EXPECT_TRUE(_runner->Focus().has_value()) << "the timer panel in focus";
    // Resets the waiting times the way a touch does. The running step must survive this, and the
    // tap layer is still hidden because its delay has not passed.
    TutorialRunnerHooks::ResetAllTimeToShow();
    EXPECT_EQ(_runner->RunningAction(), timer) << "a touch does not end it";
    EXPECT_FALSE(_tap->IsShown());
    // Just over the step's tap delay of 2 seconds; a run shorter than that would still find the
    // layer hidden.
    Run(2.1);
    EXPECT_TRUE(_tap->IsShown()) << "tap to continue after two real seconds";
    // The step notices the tap in its wait condition, so the routine needs a short run before the
    // runner is free.
    _runner->ProgressTutorial();
    Run(0.1);
    EXPECT_EQ(_runner->RunningAction(), nullptr);
    EXPECT_FALSE(GameManagerHooks::RequestedTimeScale().has_value());
    EXPECT_FALSE(_runner->Focus().has_value());
    EXPECT_FALSE(_panel->IsShown());

    // Without a timer panel it ends at once.
    built.hud->SetTimerPanel(Ref<engine::RectTransform>());
    // No Step or Run follows, so the routine has to finish inside StartTutorial, before it asks
    // for slow time.
    _runner->StartTutorial(timer, false);
    EXPECT_EQ(_runner->RunningAction(), nullptr);
    EXPECT_FALSE(GameManagerHooks::RequestedTimeScale().has_value());
}

} // namespace
} // namespace Velmont::Stockvale::testing
