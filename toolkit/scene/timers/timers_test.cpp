/*
 * Drives the timer components through a scene fixture that advances frames of chosen length, and
 * checks the events they raise. Listeners append to vectors or bump counters, so the tests can
 * check how often and in what order events fired as well as their values. The countdown tests
 * share one factory; the others build their component directly. Lengths are picked so that the
 * expected step counts can be worked out by hand.
 */
#include "engine/runtime/play_mode.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/immediate/gui.h"
#include "toolkit/scene/scene_test_fixture.h"
#include "toolkit/scene/timers/count_down_timer.h"
#include "toolkit/scene/timers/custom_timer_component.h"
#include "toolkit/scene/timers/fps_counter.h"
#include "toolkit/scene/timers/timer_component.h"

#include <string>
#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using Kestrov::Utilities::CountDownTimer;
using Kestrov::Utilities::CustomSinCosTimerComponent;
using Kestrov::Utilities::CustomTimerComponent;
using Kestrov::Utilities::FPSCounter;
using Kestrov::Utilities::MagnitudeMode;
using Kestrov::Utilities::SinCosTimerComponent;
using Kestrov::Utilities::TimerComponent;

// The two vectors record every countdown made through the factory, so a test that wants only later
// events clears them first.
class TimersTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    // A countdown on an inactive object, configured, then woken.
    Ref<CountDownTimer> MakeCountdown(float seconds, engine::AnimatorUpdateMode mode) {
        const Ref<SceneObject> object = SceneObject::Create("Timer");
        // Awake copies the length into the remainder and OnEnable starts the timer. Keeping the
        // object inactive until the end lets the length, mode and listeners be in place first, so
        // the opening events are recorded.
        object->SetActive(false);
        const Ref<CountDownTimer> timer = object->AddComponent<CountDownTimer>();
        timer->SetTimer(seconds);
        timer->SetUpdateMode(mode);
        timer->OnRunning().AddListener([this](float left) { remaining.push_back(left); });
        timer->OnEnded().AddListener([this] { events.push_back("ended"); });
        timer->OnStarted().AddListener([this] { events.push_back("started"); });
        timer->OnIsRunning().AddListener([this](bool on) { events.push_back(on ? "running" : "stopped"); });
        object->SetActive(true);
        return timer;
    }
    std::vector<float> remaining;
    std::vector<std::string> events;
};

TEST_F(TimersTest, CountdownOfFiveSecondsAtSixtyFramesEndsAfterThreeHundredFrames) {
    const auto timer = MakeCountdown(5.0f, engine::AnimatorUpdateMode::Normal);
    EXPECT_EQ(events, (std::vector<std::string>{"running", "started"}));
    int frames = 0;
    // The cap of 400 ends the loop even if the timer never stops.
    while (timer->IsRunning() && frames < 400) {
        Step(1.0 / 60.0);
        ++frames;
    }
    // Repeated subtraction of a rounded 1/60 can reach zero a frame early or late, hence the
    // tolerance of one.
    EXPECT_NEAR(frames, 300, 1);
    EXPECT_EQ(static_cast<int>(remaining.size()), frames);
    EXPECT_NEAR(remaining.front(), 5.0f - 1.0f / 60.0f, 1e-5f);
    // The last value is reported before EndNow sets the remainder to zero, so it may be slightly
    // negative.
    EXPECT_LE(remaining.back(), 1e-4f);
    // The ended event comes before the stopped one because EndNow raises it before clearing the
    // flag.
    EXPECT_EQ(events, (std::vector<std::string>{"running", "started", "ended", "stopped"}));
}

TEST_F(TimersTest, PhysicsModeTakesOneStepPerFrameAtMost) {
    const auto timer = MakeCountdown(5.0f, engine::AnimatorUpdateMode::AnimatePhysics);
    Frames(10, 0.05); // frames longer than the 0.02 s step: the surplus is dropped
    // Ten frames last 0.5 s in all, yet only one 0.02 s step is taken in each, which leaves 4.8
    // and not 4.5.
    EXPECT_NEAR(timer->CountDown(), 5.0f - 10 * 0.02f, 1e-4f);
    remaining.clear();
    Frames(4, 0.01); // shorter frames wait for a whole step
    // Four frames of 0.01 s add up to 0.04 s, enough for two steps of 0.02 s.
    EXPECT_EQ(remaining.size(), 2u);
}

TEST_F(TimersTest, ScaledCountdownStandsStillWhileTimeIsFrozen) {
    const auto timer = MakeCountdown(1.0f, engine::AnimatorUpdateMode::Normal);
    // Freezing time makes the scaled delta zero, so Update returns before it touches the remainder
    // or raises the running event.
    SetTimeScale(0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(timer->CountDown(), 1.0f);
    EXPECT_TRUE(remaining.empty());
    SetTimeScale(1.0f);
    Step();
    EXPECT_LT(timer->CountDown(), 1.0f);
}

TEST_F(TimersTest, RunningFlagOperations) {
    const auto timer = MakeCountdown(0.05f, engine::AnimatorUpdateMode::UnscaledTime);
    Frames(3);
    EXPECT_FALSE(timer->IsRunning());
    events.clear();
    // EndNow returns at once on a stopped timer, so the list checked below holds only what
    // StartTimer raised.
    timer->EndNow();     // idle: nothing
    timer->StartTimer(); // ended and not reset: runs without moving
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"running", "started"}));
    // Setting the flag to the value it already has raises nothing, so the count stays at two.
    timer->SetIsRunning(true);
    EXPECT_EQ(events.size(), 2u);
    timer->StopTimer();
    // StopTimer refills the remainder, so it reads the full 0.05 again and not the zero left by
    // the end.
    EXPECT_FLOAT_EQ(timer->CountDown(), 0.05f);
    // A length of zero makes StartTimer refuse, so not even the running event is raised.
    timer->SetTimer(0.0f);
    events.clear();
    timer->StartTimer();
    EXPECT_TRUE(events.empty());
}

TEST_F(TimersTest, DisableResetsWithoutStopping) {
    const auto timer = MakeCountdown(1.0f, engine::AnimatorUpdateMode::Normal);
    // Turned off after the first start, so enabling again does not call Restart. The countdown
    // moving at the end then shows that the running flag outlived the disable.
    timer->SetStartWhenEnabled(false);
    Frames(5);
    timer->SetEnabled(false);
    // The reset on disable is on by default, so the five frames already counted are given back.
    EXPECT_FLOAT_EQ(timer->CountDown(), 1.0f);
    EXPECT_TRUE(timer->IsRunning());
    timer->SetEnabled(true);
    Step();
    EXPECT_LT(timer->CountDown(), 1.0f);
}

TEST_F(TimersTest, ClockEventsCarryTheFrameValuesTimesTheFactor) {
    const auto clock = SceneObject::Create("Clock")->AddComponent<TimerComponent>();
    clock->SetDeltaTimeFactor(2.0f);
    std::vector<float> deltas, fixed;
    std::vector<int> frames;
    clock->onTimeDeltaTime.AddListener([&](float v) { deltas.push_back(v); });
    clock->onTimeFixedDeltaTime.AddListener([&](float v) { fixed.push_back(v); });
    clock->onFrame.AddListener([&](int v) { frames.push_back(v); });
    SetTimeScale(0.5f);
    Step(0.08); // 0.04 s scaled: two physics steps
    // Half speed turns 0.08 s into 0.04 s, and the factor of 2 brings it back to 0.08.
    EXPECT_EQ(deltas, std::vector<float>{0.08f});
    // Each physics step of 0.02 s is doubled to 0.04, and two of them fit into the 0.04 s of
    // scaled time.
    EXPECT_EQ(fixed, (std::vector<float>{0.04f, 0.04f}));
    EXPECT_EQ(frames, std::vector<int>{engine::Time::frameCount()});
}

TEST_F(TimersTest, EditorTimersActOnlyWhenAskedTo) {
    const auto clock = SceneObject::Create("Clock")->AddComponent<TimerComponent>();
    const auto ticker = SceneObject::Create("Ticker")->AddComponent<CustomTimerComponent>();
    int clockCalls = 0, tickerCalls = 0;
    clock->onTime.AddListener([&](float) { ++clockCalls; });
    ticker->onDeltaTime.AddListener([&](float) { ++tickerCalls; });
    // With play off and the editor flag still at its default of false, both components return
    // before raising anything.
    engine::PlayMode::SetPlayingForTesting(false);
    Step();
    EXPECT_EQ(clockCalls + tickerCalls, 0);
    clock->SetUpdateInEditor(true);
    ticker->SetUpdateInEditor(true);
    Step();
    EXPECT_EQ(clockCalls, 1);
    // The ticker added nothing to its carry during the gated frame, so this single tick comes from
    // the second frame alone.
    EXPECT_EQ(tickerCalls, 1);
}

// Takes one sample in each magnitude mode, at times where sine and cosine are 0, 1 or -1.
TEST_F(TimersTest, WaveAtAQuarterSecond) {
    const auto wave = SceneObject::Create("Wave")->AddComponent<SinCosTimerComponent>();
    std::vector<float> sin, cos;
    std::vector<bool> sinPeak, cosPeak;
    wave->onSinTimeRad.AddListener([&](float v) { sin.push_back(v); });
    wave->onCosTimeRad.AddListener([&](float v) { cos.push_back(v); });
    wave->onSinBoolean.AddListener([&](bool v) { sinPeak.push_back(v); });
    wave->onCosBoolean.AddListener([&](bool v) { cosPeak.push_back(v); });
    wave->SetMagnitude(3.0f);
    Step(0.25);
    ASSERT_EQ(sin.size(), 1u);
    // A quarter of a second at the default frequency of 1 is a quarter turn: sine 1 times the
    // magnitude of 3.
    EXPECT_NEAR(sin[0], 3.0f, 1e-5f);
    EXPECT_NEAR(cos[0], 0.0f, 1e-5f);
    // The flags look at the unit wave, so the magnitude of 3 does not affect them.
    EXPECT_EQ(sinPeak, std::vector<bool>{true});
    EXPECT_EQ(cosPeak, std::vector<bool>{false});
    wave->magnitudeMode = MagnitudeMode::Range;
    // Given in reverse order on purpose of the check: half the width is 1 either way.
    wave->SetMagnitudeRange({2.0f, 0.0f});
    EXPECT_FLOAT_EQ(wave->MeanMagnitude(), 1.0f);
    Step(0.25); // t = 0.5: sin 0, cos -1
    // The range's middle is 1 and its half width 1, so sine 0 maps to 1 and cosine -1 maps to the
    // lower end, 0.
    EXPECT_NEAR(sin[1], 1.0f, 1e-5f);
    EXPECT_NEAR(cos[1], 0.0f, 1e-5f);
}

TEST_F(TimersTest, CustomTickerProcessesEveryWholeStepAndCarriesTheRest) {
    const auto ticker = SceneObject::Create("Ticker")->AddComponent<CustomSinCosTimerComponent>();
    std::vector<float> steps;
    int waves = 0;
    ticker->onDeltaTime.AddListener([&](float v) { steps.push_back(v); });
    ticker->onSinTimeRad.AddListener([&](float) { ++waves; });
    Step(0.04);
    // 0.04 s holds 2.4 steps of 1/60 s, so two ticks arrive, each carrying the step length and not
    // the frame time.
    EXPECT_EQ(steps, (std::vector<float>{1.0f / 60.0f, 1.0f / 60.0f}));
    // The wave is emitted once after the ticks, however many of them the frame had.
    EXPECT_EQ(waves, 1);
    Step(0.011); // 0.00667 carried + 0.011 makes one more step
    EXPECT_EQ(steps.size(), 3u);
    ticker->SetCustomDeltaTime(-1.0f);
    // The getter clamps the negative value to zero and stores it, and Update treats a zero step as
    // standing still.
    EXPECT_EQ(ticker->customDeltaTime(), 0.0f);
    Frames(3);
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(TimersTest, FrameCounterMeasuresAtItsRateAndDrawsItsFigures) {
    const auto fps = SceneObject::Create("Fps")->AddComponent<FPSCounter>();
    std::vector<float> measured, counted;
    fps->onFPSUnscaled.AddListener([&](float v) { measured.push_back(v); });
    fps->onFPSFrameCount.AddListener([&](float v) { counted.push_back(v); });
    Frames(50, 0.02); // refresh twice a second: every 26th frame measures (25 frames wait 0.5 s)
    // The first frame measures at once because no wait is set yet; with 25 waiting frames after
    // it, only one more sample fits into 50.
    EXPECT_EQ(measured.size(), 2u);
    // Zero starts no further waits, but it does not cancel the one in progress, so the next 30
    // frames let that run out.
    fps->updateFrequency = 0;
    Frames(30, 0.02); // the wait already started runs out first
    measured.clear();
    Frames(3, 0.02);
    // No wait is left, so each of the three frames gives a sample, and 1 / 0.02 s is 50.
    EXPECT_EQ(measured.size(), 3u);
    EXPECT_FLOAT_EQ(measured.back(), 50.0f);

    fps->showOnGUI = true;
    engine::GUI::RunPass();
    const auto& commands = engine::GUI::Commands();
    // One command for each of the three boxes OnGUI draws.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].text, "FPS:   50");
    EXPECT_EQ(commands[1].text, "FPS Unscaled:   50");
    EXPECT_EQ(commands[0].alignment, engine::TextAnchor::MiddleLeft);
    // Disabling releases the subscription, so the next pass finds nothing to draw even though
    // showOnGUI is still set.
    fps->SetEnabled(false);
    engine::GUI::RunPass();
    EXPECT_TRUE(engine::GUI::Commands().empty());
}

} // namespace
