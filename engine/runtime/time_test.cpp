/*
 * Checks FrameClock with hand-worked numbers: clamping and scaling, the number of physics steps
 * per frame, the switch to fixed time inside a step, refused input and the static Time access.
 * StepFrame plays the part of the frame loop by draining the pending steps after BeginFrame. Times
 * are mostly binary fractions, so exact comparison is possible.
 */
#include "engine/base/error.h"
#include "engine/runtime/time.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Runs one frame and counts the physics steps it holds.
int StepFrame(FrameClock& clock, double realDt) {
    clock.BeginFrame(realDt);
    int steps = 0;
    while (clock.HasPendingFixedStep()) {
        clock.BeginFixedStep();
        ++steps;
        clock.EndFixedStep();
    }
    return steps;
}

TEST(FrameClockTest, FrameTimesFollowScaleAndClamp) {
    // Binary fractions throughout, so every sum is exact and the expectations are worked by hand.
    struct Case {
        const char* name;
        float timeScale;
        float maximumDeltaTime;
        double realDt;
        float deltaTime;
        float unscaledDeltaTime;
    };
    // Clamping comes before scaling: in the last case min(2.0, 0.5) x 2.0 gives 1.0, above the
    // maximum of 0.5, while the unscaled delta stays 2.0.
    const Case cases[] = {
        {"scale 1", 1.0f, 0.5f, 0.25, 0.25f, 0.25f},
        {"half speed", 0.5f, 0.5f, 0.25, 0.125f, 0.25f},
        {"paused", 0.0f, 0.5f, 0.25, 0.0f, 0.25f},
        {"clamped long frame", 1.0f, 0.5f, 2.0, 0.5f, 2.0f},
        {"clamped then scaled", 2.0f, 0.5f, 2.0, 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameClock clock;
        clock.SetTimeScale(c.timeScale);
        clock.SetMaximumDeltaTime(c.maximumDeltaTime);
        clock.BeginFrame(c.realDt);
        // A second equal frame tells the accumulating clocks from the per-frame values: the clocks
        // double, the deltas do not.
        clock.BeginFrame(c.realDt);
        EXPECT_EQ(clock.deltaTime(), c.deltaTime);
        EXPECT_EQ(clock.unscaledDeltaTime(), c.unscaledDeltaTime);
        EXPECT_EQ(clock.time(), 2.0f * c.deltaTime);
        EXPECT_EQ(clock.unscaledTime(), static_cast<float>(2.0 * c.realDt));
        EXPECT_EQ(clock.realtimeSinceStartup(), static_cast<float>(2.0 * c.realDt));
        EXPECT_EQ(clock.frameCount(), 2);
    }
}

TEST(FrameClockTest, PhysicsStepsCatchUpWithScaledTime) {
    FrameClock clock;
    clock.SetFixedDeltaTime(0.125f);
    clock.SetMaximumDeltaTime(1.0f);
    EXPECT_EQ(clock.frameCount(), 0);
    // t = 0.3125: steps end at 0.125, 0.25. t = 0.625: 0.375, 0.5, 0.625. A zero frame: none.
    // t = 1.0: 0.75, 0.875, 1.0.
    EXPECT_EQ(StepFrame(clock, 0.3125), 2);
    EXPECT_EQ(clock.frameCount(), 1);
    // The 0.0625 left by the first frame plus 0.3125 makes 0.375, so the same frame time now holds
    // three steps.
    EXPECT_EQ(StepFrame(clock, 0.3125), 3);
    EXPECT_EQ(StepFrame(clock, 0.0), 0);
    EXPECT_EQ(StepFrame(clock, 0.375), 3);
    EXPECT_DOUBLE_EQ(clock.fixedTimeAsDouble(), 1.0);

    clock.SetTimeScale(0.0f);
    EXPECT_EQ(StepFrame(clock, 1.0 / 3.0), 0) << "no physics while time stands still";
}

TEST(FrameClockTest, InsideAPhysicsStepTimeReadsTheFixedClock) {
    FrameClock clock;
    clock.SetFixedDeltaTime(0.25f);
    // 0.3125 lies under the default maximum of 1/3, so it is not clamped, and above one step of
    // 0.25, so frame and fixed time differ.
    clock.BeginFrame(0.3125);
    clock.BeginFixedStep();
    EXPECT_EQ(clock.deltaTime(), 0.25f);
    EXPECT_EQ(clock.time(), 0.25f);
    EXPECT_TRUE(clock.inFixedTimeStep());
    clock.EndFixedStep();
    EXPECT_EQ(clock.deltaTime(), 0.3125f);
    EXPECT_EQ(clock.time(), 0.3125f);
}

TEST(FrameClockTest, RejectsBadSettings) {
    FrameClock clock;
    EXPECT_THROW(clock.SetTimeScale(-1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(clock.SetFixedDeltaTime(0.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(clock.SetMaximumDeltaTime(-0.5f), ArgumentOutOfRangeError);
    EXPECT_THROW(clock.BeginFrame(-0.01), ArgumentOutOfRangeError);
    EXPECT_THROW(clock.BeginFrame(std::numeric_limits<double>::infinity()), ArgumentOutOfRangeError);
    EXPECT_EQ(clock.frameCount(), 0) << "a rejected frame changes nothing";
}

TEST(FrameClockTest, StaticTimeReadsTheCurrentClock) {
    FrameClock clock;
    FrameClock::SetCurrent(&clock);
    clock.BeginFrame(0.25);
    EXPECT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 1);
    Time::SetTimeScale(0.5f);
    EXPECT_EQ(clock.timeScale(), 0.5f);
    // Unregisters the local clock before it goes out of scope; this also resets the fallback
    // clock, which the checks below then read.
    FrameClock::SetCurrent(nullptr);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

} // namespace
} // namespace engine
