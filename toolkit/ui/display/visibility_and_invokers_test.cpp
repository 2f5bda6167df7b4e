/*
 * Runs visibility checkers, event invokers and an animator clip on live scene objects and compares
 * what they raise with complete expected lists, which catches missing, extra and misordered events
 * alike. Where a component acts on being enabled, its host is built inactive, given its targets
 * and listeners, and only then activated; otherwise the first event would be lost. The tests
 * advance time themselves through Step, Frames or the graph's Evaluate, so the number of checks in
 * a stretch of frames can be predicted.
 */
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/canvas_renderer.h"
#include "engine/ui/graphics/image.h"
#include "toolkit/ui/display/event_invokers.h"
#include "toolkit/ui/display/visibility_checkers.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::Ref;
using engine::SceneObject;

class VisibilityTest : public testing::UiToolkitFixture {
protected:
    // Call this before the host is activated, because the check in OnEnable can already raise. The
    // listener holds this, so the checker must not raise once the fixture is gone.
    void Watch(UIVisibilityChecker& checker) {
        checker.OnVisible().OnEvent.AddListener([this](bool v) { seen.push_back(v); });
    }
    std::vector<bool> seen;
};

TEST_F(VisibilityTest, ImageAlphaIsTestedAtTheChosenRateInRealTime) {
    Ref<SceneObject> host = SceneObject::Create("Badge");
    host->SetActive(false);
    Ref<engine::Image> image = host->AddComponent<engine::Image>();
    Ref<UIVisibilityCheckerImage> checker = host->AddComponent<UIVisibilityCheckerImage>();
    checker->SetTargetImage(image);
    checker->SetUpdateFPS(10);
    Watch(*checker);
    host->SetActive(true); // checked at once
    EXPECT_EQ(seen, (std::vector<bool>{true}));
    // Stops scaled time, so a checker that counted scaled time would not notice the new alpha.
    SetTimeScale(0.0f);
    image->SetColor(engine::Color(1, 1, 1, 0));
    int frames = 0;
    while (seen.size() < 2 && frames < 20) {
        Step(1.0 / 60.0);
        ++frames;
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // An interval of 0.1 seconds is 6 steps of 1/60; one step either way leaves room for rounding
    // and for time already counted.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    // 12 frames last 0.2 seconds, enough for further checks at 10 per second, so silence here
    // means that an unchanged result is not raised again.
    Frames(12, 1.0 / 60.0); // unchanged: nothing raised
    EXPECT_EQ(seen.size(), 2u);
    image->SetColor(engine::Color(1, 1, 1, 1));
    // 7 frames last about 0.117 seconds, longer than one interval, so a check must fall among
    // them.
    Frames(7, 1.0 / 60.0);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
}

TEST_F(VisibilityTest, CanvasRendererFollowsInheritedAlphaAndActivity) {
    Ref<SceneObject> panel = SceneObject::Create("Panel");
    Ref<engine::CanvasGroup> group = panel->AddComponent<engine::CanvasGroup>();
    Ref<SceneObject> label = SceneObject::Create("Label", panel->transform());
    Ref<engine::CanvasRenderer> renderer = label->AddComponent<engine::CanvasRenderer>();
    // The checker sits on an object of its own, so switching the label off later does not stop the
    // polling.
    Ref<SceneObject> watcher = SceneObject::Create("Watcher");
    watcher->SetActive(false);
    Ref<UIVisibilityCheckerCanvasRenderer> checker = watcher->AddComponent<UIVisibilityCheckerCanvasRenderer>();
    checker->SetTargetRenderer(renderer);
    Watch(*checker);
    watcher->SetActive(true);
    group->SetAlpha(0.0f);
    // At the default rate of 60 a step of 0.1 seconds spans several intervals, so each such step
    // brings a check.
    Step(0.1);
    group->SetAlpha(0.5f);
    Step(0.1);
    // The group alpha is still 0.5, so the last false comes from the object's activity alone.
    label->SetActive(false);
    Step(0.1);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

class InvokerTest : public testing::UiToolkitFixture {
protected:
    // Hides the fixture's own log() inside these tests; here the name means the list of raised
    // events.
    std::vector<std::string> log;
    // Builds a listener that records the name with its argument, such as "toggle:1" for true. The
    // name is captured by value because the listener outlives this call.
    auto Note(std::string what) {
        return [this, what](bool v) { log.push_back(what + (v ? ":1" : ":0")); };
    }
    auto Plain(std::string what) {
        return [this, what]() { log.push_back(what); };
    }
};

TEST_F(InvokerTest, BooleanInvokerRaisesEachEventOnce) {
    Ref<BooleanEventInvoker> invoker = SceneObject::Create("Fan")->AddComponent<BooleanEventInvoker>();
    invoker->onTrue.AddListener(Plain("true"));
    invoker->onFalse.AddListener(Plain("false"));
    invoker->onValue.AddListener(Note("value"));
    invoker->onValueInverse.AddListener(Note("inverse"));
    invoker->InvokeValue(true);
    EXPECT_EQ(log, (std::vector<std::string>{"true", "value:1", "inverse:0"}));
}

TEST_F(InvokerTest, ToggleRaisesOnChangesAndWhenEnabled) {
    Ref<SceneObject> host = SceneObject::Create("Switch");
    host->SetActive(false);
    Ref<ToggleEventInvoker> toggle = host->AddComponent<ToggleEventInvoker>();
    toggle->onTrue.AddListener(Plain("true"));
    toggle->onFalse.AddListener(Plain("false"));
    toggle->onToggle.AddListener(Note("toggle"));
    toggle->onToggleReverse.AddListener(Note("reverse"));
    host->SetActive(true);
    // std::exchange hands over the log and empties it, so the next check sees only later events.
    // Enabling alone reports the current off state.
    EXPECT_EQ(std::exchange(log, {}), (std::vector<std::string>{"false", "toggle:0", "reverse:1"}));
    toggle->Toggle();
    toggle->Toggle();
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(std::exchange(log, {}),
              (std::vector<std::string>{"true", "toggle:1", "reverse:0", "false", "toggle:0", "reverse:1"}));
    // The toggle is already off, so this adds nothing. InvokeValue(true) then raises onTrue alone
    // and leaves the state off.
    toggle->SetIsOn(false);
    toggle->InvokeValue(true);
    EXPECT_EQ(log, (std::vector<std::string>{"true"}));
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(InvokerTest, TextWithEventsRaisesOnlyForANewText) {
    Ref<SceneObject> host = SceneObject::Create("Label");
    host->SetActive(false);
    Ref<Extension::TextWithEvents> text = host->AddComponent<Extension::TextWithEvents>();
    std::vector<std::string> texts;
    text->onValueChanged.AddListener([&](std::string s) { texts.push_back(s); });
    text->SetText("Hi");
    host->SetActive(true);
    // SetText is called through the base type, so the "Bye" entry shows that the event also fires
    // for callers that know only engine::Text.
    engine::Text& plain = *text;
    plain.SetText("Hi");
    plain.SetText("Bye");
    EXPECT_EQ(texts, (std::vector<std::string>{"Hi", "Hi", "Bye"}));
}

} // namespace
} // namespace Kestrov::Utilities::Ui

#include "engine/anim/animator.h"
#include "toolkit/ui/display/animator_playback.h"

namespace Kestrov::Playable {
namespace {

class AnimatorPlaybackTest : public Utilities::Ui::testing::UiToolkitFixture {};

TEST_F(AnimatorPlaybackTest, ClipCrossFadesTheResolvedAnimatorEveryFrameItPlays) {
    engine::Ref<engine::SceneObject> host = engine::SceneObject::Create("Cashier");
    engine::Ref<engine::Animator> animator = host->AddComponent<engine::Animator>();
    engine::AnimatorGraph graph;
    engine::AnimatorLayerDef layer;
    layer.name = "Base";
    layer.states = {{"Idle"}, {"Wave"}};
    layer.defaultState = "Idle";
    graph.layers = {layer};
    animator->SetGraph(graph);

    auto asset = engine::Object::New<AnimatorPlaybackAssets>();
    asset->animator.exposedName = "cashierAnimator";
    asset->animation = "Wave";
    asset->normalizedTimeTransition = 0.25f;
    engine::PlayableGraph timeline = engine::PlayableGraph::Create("Timeline");
    // The asset holds only a name; this resolver turns it into the animator and answers none for
    // other names.
    timeline.SetResolver([animator](const std::string& name) {
        return name == "cashierAnimator" ? engine::Ref<engine::Object>(animator) : engine::Ref<engine::Object>();
    });
    const engine::Playable clip = asset->CreatePlayable(timeline, *host);
    timeline.Evaluate(0.02f); // not playing yet
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // clip is const, so Play goes through a copy, which still controls the same clip in the graph.
    engine::Playable playing = clip;
    playing.Play();
    timeline.Evaluate(0.02f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_EQ(animator->lastCrossFadeDuration(), 0.25f);

    // Nothing resolved: the clip has nothing to fade.
    engine::PlayableGraph empty = engine::PlayableGraph::Create("Empty");
    // This graph was given no resolver, so the test only requires that the evaluation returns
    // normally.
    engine::Playable lonely = asset->CreatePlayable(empty, *host);
    lonely.Play();
    empty.Evaluate(0.02f);
}

} // namespace
} // namespace Kestrov::Playable
