/*
 * Exercises the idle-hint runner inside a playing level, frame by frame, using steps whose answers
 * the tests set by hand. The fixture starts a day, builds one runner with its hands and UI layers,
 * and swaps the configured steps for two scripted ones. Each runner test then advances real time,
 * flips a step's flags, and reads the result from the step's counters, the runner and the global
 * hooks. Frame counts matter: the runner needs its idle time filled in earlier frames before a
 * later one starts a hint. The last test stands apart and checks the material of the overlay
 * image.
 */
#include "engine/assets/material.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/screens/screens_types.h"
#include "game/screens/tutorials/inverted_mask_image.h"
#include "game/screens/tutorials/tutorial_actions.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/level_test_fixture.h"
#include "game/store_day/level/tutorial_runner_hooks.h"

#include <gtest/gtest.h>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// A step whose answers the test sets; its routine slows the game, shows a reminder and waits while
// it stays runnable.
class ScriptedStep : public TutorialActions {
public:
    bool runnable = false;
    bool oneTime = false;
    // Read at the moment of a touch, so a test may change it between two runs of the same step.
    bool interruptible = true;
    bool lock = false;
    int starts = 0;
    // Grows when the runner really ends the step; a touch that leaves an uninterruptible step
    // running does not change it.
    int closes = 0;
    bool lastFirstTime = false;

    bool IsRunnable() const override { return runnable; }
    bool OneTimeTutorial() const override { return oneTime; }
    bool CanBeInterrupted() const override { return interruptible; }
    bool LockGamePlay() const override { return lock; }
    // The helpers come by value, so the coroutine frame keeps its own copy across the waits. The
    // routine never undoes what it switched on, which lets the tests prove that the runner itself
    // hides the hand and the reminder and drops the slowed clock.
    engine::Routine RunRoutine(TutorialHelperObjects helpers) override {
        ++starts;
        lastFirstTime = helpers.firstTime;
        helpers.handObject->SetActive(true);
        helpers.tutorialObject->SetTargetTimeScale(0.1f);
        // Without a world position the reminder goes to the screen-wide panel, not the bubble. The
        // last two values allow a tap and hold the tap layer back for half a second.
        helpers.tutorialObject->ShowReminder(ReminderSettings{std::nullopt, "hint", true, 0.5f});
        // The flag is read again on each resume, so setting runnable to false ends the routine on
        // the next frame.
        while (runnable)
            co_await engine::NextFrame{};
    }
    void OnTutorialClosed() override { ++closes; }
};

// Frames of 1/4 s of real time (exact in binary).
class TutorialRunnerTest : public LevelTest {
protected:
    // Sums of this step carry no rounding error: 12 frames give exactly 3.0. With a step such as
    // 0.1 the threshold could be met a frame early or late, and the exact start counts below would
    // break.
    static constexpr double kDt = 0.25;

    void RegisterTypes(engine::TypeRegistry& registry) override {
        LevelTest::RegisterTypes(registry);
        RegisterScreensTypes(registry);
    }

    void SetUp() override {
        LevelTest::SetUp();
        StartDay();
        // Hints start only while the level plays, so without this call no test would see a step
        // start.
        _day.level->StartGame();
        ASSERT_TRUE(_day.level->IsPlaying());
        _hand = engine::SceneObject::Create("Hand");
        _uiHand = engine::SceneObject::Create("UIHand");
        _tapLayer = engine::SceneObject::Create("Tap")->AddComponent<UIBase>();
        _screenReminder = engine::SceneObject::Create("Reminder")->AddComponent<UIBase>();
        _overlay = engine::SceneObject::Create("Overlay")->AddComponent<UIBase>();
        _runner = engine::SceneObject::Create("Runner")->AddComponent<TutorialObject>();
        _runner->SetHandObject(_hand);
        _runner->SetUIHandObject(_uiHand);
        _runner->SetUITapToContinue(_tapLayer);
        _runner->SetUIAbstractReminder(_screenReminder);
        _runner->SetUIFocusMaskUIController(_overlay);
        _runner->SetTimeToShow(3.0f);
        // Both delays get the same value, so the 3 second threshold holds whichever of them
        // applies to a step; the default here would be 1 second.
        _runner->SetTutorialTimeToShow(3.0f);
        // Only the test's steps: every configured slot emptied, two scripted steps in slots 0 and 4.
        for (std::size_t i = 0; i < TutorialObject::kStepCount; ++i)
            _runner->SetStep(i, nullptr);
        auto first = std::make_unique<ScriptedStep>();
        auto second = std::make_unique<ScriptedStep>();
        // The raw pointers are taken before ownership moves into the runner. They stay valid only
        // while slots 0 and 4 keep these steps, so a test must not call SetStep on those slots and
        // then use them.
        _first = first.get();
        _second = second.get();
        // The GUID is the key under which a step is recorded as shown; two different ones keep the
        // records of the steps apart.
        _first->SetGUID("first-guid");
        _second->SetGUID("second-guid");
        _runner->SetStep(0, std::move(first));
        _runner->SetStep(4, std::move(second));
        Step(kDt);
        // Drops any idle time counted by the settling frame above, so each test begins its count
        // at 0.
        _runner->SetCurrentTimeToShow(0.0f);
    }

    Ref<engine::SceneObject> _hand;
    Ref<engine::SceneObject> _uiHand;
    Ref<UIBase> _tapLayer;
    Ref<UIBase> _screenReminder;
    Ref<UIBase> _overlay;
    Ref<TutorialObject> _runner;
    ScriptedStep* _first = nullptr;
    ScriptedStep* _second = nullptr;
};

TEST_F(TutorialRunnerTest, IdleDueRunningClearedOnRealTime) {
    // With the game clock stopped, the idle count can only advance if it uses real time.
    SetTimeScale(0.0f);
    _second->runnable = true;
    _second->lock = true;
    // 12 frames of 1/4 s count the idle time up to 3; the frame after that starts the hint.
    for (int frame = 0; frame < 12; ++frame) {
        Step(kDt);
        ASSERT_EQ(_second->starts, 0) << frame;
    }
    // The count has reached the threshold, yet nothing has started: the frame that completes the 3
    // seconds does not itself launch the hint.
    EXPECT_FLOAT_EQ(_runner->CurrentTimeToShow(), 3.0f);
    Step(kDt);
    ASSERT_EQ(_second->starts, 1);
    EXPECT_TRUE(_second->lastFirstTime) << "first time recorded as shown";
    EXPECT_TRUE(GameManager::HasTutorialShown("second-guid"));
    EXPECT_EQ(_runner->RunningAction(), _second);
    EXPECT_TRUE(_hand->ActiveSelf()) << "gameplay steps get the world hand";
    EXPECT_EQ(GameManagerHooks::RequestedTimeScale(), std::optional<float>(0.1f));
    EXPECT_FLOAT_EQ(GameManager::TargetTimeScale(), 0.1f);
    EXPECT_TRUE(TutorialRunnerHooks::NeedsLockGamePlay());
    EXPECT_TRUE(_screenReminder->IsShown());
    EXPECT_FALSE(_tapLayer->IsShown()) << "the tap layer waits half a real second";
    // Two frames of 1/4 s cover the half second delay, although the game clock is slowed by then.
    Run(0.5, kDt);
    EXPECT_TRUE(_tapLayer->IsShown());

    // The situation passes: the step ends, the runner clears everything and, still due, tries again
    // on the very next frame.
    _second->runnable = false;
    Step(kDt);
    EXPECT_EQ(_second->closes, 1);
    EXPECT_EQ(_runner->RunningAction(), nullptr);
    EXPECT_FALSE(_hand->ActiveSelf());
    EXPECT_FALSE(GameManagerHooks::RequestedTimeScale().has_value());
    EXPECT_FALSE(TutorialRunnerHooks::NeedsLockGamePlay());
    EXPECT_FALSE(_screenReminder->IsShown());
    _second->runnable = true;
    Step(kDt);
    EXPECT_EQ(_second->starts, 2);
    // The first run recorded the GUID as shown, so the repeat is no longer a first time.
    EXPECT_FALSE(_second->lastFirstTime);

    // Nothing runnable: a failed search starts a new idle period.
    _runner->StopTutorial(true);
    // A forced stop leaves the idle time as it was, so the runner is still due and searches on the
    // next frame. Neither slot is runnable now, and that empty search is what sets the count back
    // to 0; a touch would have zeroed it beforehand and proved nothing.
    _second->runnable = false;
    Step(kDt);
    EXPECT_FLOAT_EQ(_runner->CurrentTimeToShow(), 0.0f);
}

TEST_F(TutorialRunnerTest, PriorityAndOneTimeSteps) {
    _first->runnable = true;
    _second->runnable = true;
    _first->oneTime = true;
    // Marks the step as shown without running it. Being shown blocks only one-time steps, which is
    // why clearing oneTime below makes the same step eligible again.
    ASSERT_TRUE(GameManager::UnlockTutorial("first-guid"));
    // 3.5 s is 14 frames: 12 fill the idle time, the 13th starts the hint and one is spare.
    Run(3.5, kDt);
    EXPECT_EQ(_first->starts, 0) << "a one-time step already seen is skipped";
    EXPECT_EQ(_second->starts, 1);

    _runner->StopTutorial(true);
    _first->oneTime = false;
    // One frame is enough because the forced stop did not restart the idle time. Both steps can
    // run now, and slot 0 is tried before slot 4.
    Step(kDt);
    EXPECT_EQ(_first->starts, 1) << "list order: the earlier slot wins";
}

TEST_F(TutorialRunnerTest, TouchesStopOnlyInterruptibleSteps) {
    _second->runnable = true;
    Run(2.0, kDt);
    TutorialRunnerHooks::ResetAllTimeToShow();
    Run(2.0, kDt);
    EXPECT_EQ(_second->starts, 0) << "a touch every two seconds keeps the hints away";
    // Idle time since the touch is now 2.0 + 1.5 = 3.5 s, past the threshold; the 4 s before this
    // line never held 3 s without a touch.
    Run(1.5, kDt);
    ASSERT_EQ(_second->starts, 1);
    TutorialRunnerHooks::ResetAllTimeToShow();
    EXPECT_EQ(_second->closes, 1);
    EXPECT_EQ(_runner->RunningAction(), nullptr);

    _second->interruptible = false;
    Run(3.5, kDt);
    ASSERT_EQ(_second->starts, 2);
    TutorialRunnerHooks::ResetAllTimeToShow();
    EXPECT_EQ(_runner->RunningAction(), _second) << "not interruptible: survives the touch";
    // The touch restarts the idle time even when the step survives it, so the two effects are
    // independent.
    EXPECT_FLOAT_EQ(_runner->CurrentTimeToShow(), 0.0f);
    EXPECT_EQ(_second->closes, 1);
}

TEST_F(TutorialRunnerTest, PausedLevelKeepsTheRunnerDue) {
    _second->runnable = true;
    _day.level->SetCurrentGameState(GameState::Paused);
    // The idle time began at 0 and all 20 frames pass while paused, so the single playing frame
    // below can start the hint only if the count goes on during a pause.
    Run(5.0, kDt);
    EXPECT_EQ(_second->starts, 0);
    _day.level->SetCurrentGameState(GameState::Started);
    Step(kDt);
    EXPECT_EQ(_second->starts, 1) << "the first playing frame starts the hint";
}

TEST_F(TutorialRunnerTest, ReminderBubbleIsMirroredLeftOfTheCamera) {
    const Ref<engine::SceneObject> canvasObject = engine::SceneObject::Create("Bubble");
    const Ref<engine::Canvas> canvas = canvasObject->AddComponent<engine::Canvas>();
    // The panel sits on the same object as the canvas, and the runner is handed only the canvas;
    // showing the bubble shows this panel.
    const Ref<UIBase> bubblePanel = canvasObject->AddComponent<UIBase>();
    const Ref<engine::SceneObject> panelObject = engine::SceneObject::Create("Panel");
    const Ref<engine::RectTransform> panel = panelObject->AddComponent<engine::RectTransform>();
    const Ref<engine::Image> image = engine::SceneObject::Create("Image")->AddComponent<engine::Image>();
    const Ref<engine::Text> text = engine::SceneObject::Create("Text")->AddComponent<engine::Text>();
    _runner->SetWorldReminderCanvas(canvas);
    _runner->SetWorldReminderPositionOffset(Vector3(1.0f, 2.0f, 0.0f));
    _runner->SetPanelReminder(panel);
    _runner->SetImageBubble(image);
    _runner->SetTextReminder(text);
    const Ref<engine::Camera> camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    const Vector3 eye = camera->transform().position();

    struct Case {
        float dx;
        float pivotX;
        float angle;
        float offsetX;
    };
    // A point straight ahead counts as on the right.
    const Case cases[] = {{3.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {-3.0f, 0.0f, 180.0f, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        const Vector3 point(eye.x + c.dx, eye.y, 0.0f);
        _runner->ShowReminder(point, "Scale Item Here", false);
        EXPECT_TRUE(bubblePanel->IsShown());
        EXPECT_FLOAT_EQ(panel->pivot().x, c.pivotX);
        EXPECT_NEAR(image->transform().localEulerAngles().y, c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(canvasObject->transform().position().x, point.x + c.offsetX);
        EXPECT_FLOAT_EQ(canvasObject->transform().position().y, point.y + 2.0f);
        EXPECT_EQ(text->text(), "Scale Item Here");
    }
    _runner->HideReminder();
    EXPECT_FALSE(bubblePanel->IsShown());
    // An empty reference has no scene object to take a position from, so the call reports false.
    EXPECT_FALSE(_runner->TryShowReminder(Ref<engine::Object>(), "none", false));
}

TEST_F(TutorialRunnerTest, FocusFollowsARectangleAndAPlainTransformClearsIt) {
    const Ref<engine::RectTransform> hole = engine::SceneObject::Create("Hole")->AddComponent<engine::RectTransform>();
    const Ref<engine::RectTransform> target =
        engine::SceneObject::Create("Target")->AddComponent<engine::RectTransform>();
    _runner->SetUIMaskRectTransform(hole);
    target->SetPosition(Vector3(40.0f, 60.0f, 0.0f));
    target->SetSizeDelta(engine::Vector2(30.0f, 20.0f));
    target->SetPivot(engine::Vector2(0.0f, 1.0f));
    _runner->SetTargetFocus(target, false);
    // SetTargetFocus only stores the focus; the hole and the overlay follow when the runner
    // applies it during a frame.
    Step(kDt);
    EXPECT_TRUE(_overlay->sceneObject().ActiveSelf());
    EXPECT_TRUE(_overlay->IsShown());
    EXPECT_FLOAT_EQ(hole->position().x, 40.0f);
    EXPECT_FLOAT_EQ(hole->sizeDelta().x, 30.0f);
    EXPECT_FLOAT_EQ(hole->pivot().y, 1.0f);
    target->SetPosition(Vector3(10.0f, 60.0f, 0.0f));
    Step(kDt);
    EXPECT_FLOAT_EQ(hole->position().x, 10.0f) << "read afresh every frame";

    const Ref<engine::SceneObject> plain = engine::SceneObject::Create("Plain");
    // A transform that is not a rectangle has no size to copy to the hole, so it clears the focus,
    // and the overlay object is switched off with it.
    _runner->SetTargetFocus(Ref<engine::Transform>(&plain->transform()), false);
    Step(kDt);
    EXPECT_FALSE(_runner->Focus().has_value());
    EXPECT_FALSE(_overlay->sceneObject().ActiveSelf());
}

} // namespace
} // namespace Velmont::Stockvale::testing

namespace Velmont::Stockvale::testing {
namespace {

TEST_F(TutorialRunnerTest, OverlayImageDrawsOutsideTheCutOut) {
    const Ref<InvertedMaskImage> image =
        engine::SceneObject::Create("Overlay image")->AddComponent<InvertedMaskImage>();
    engine::Material own("UI/Default");
    own.SetFloat("_Alpha", 0.5f);
    image->SetMaterial(Ref<engine::Material>(&own));
    const Ref<engine::Material> rendered = image->GetMaterialForRendering();
    ASSERT_TRUE(rendered);
    EXPECT_NE(rendered.TryGet(), &own) << "a copy; the shared material is left alone";
    EXPECT_EQ(rendered->GetInt("_StencilComp"), 6);
    EXPECT_FLOAT_EQ(rendered->GetFloat("_Alpha"), 0.5f);
    EXPECT_FALSE(own.HasProperty("_StencilComp"));
    // Covers an image with no material of its own, which must still render with the same stencil
    // setting. It also drops the image's reference to own, which lives on this function's stack.
    image->SetMaterial(Ref<engine::Material>());
    EXPECT_EQ(image->GetMaterialForRendering()->GetInt("_StencilComp"), 6);
}

} // namespace
} // namespace Velmont::Stockvale::testing
