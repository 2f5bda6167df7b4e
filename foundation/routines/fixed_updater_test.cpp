/*
 * Drives the fixed-rate gate through tables of calls and checks two things after a call: the count
 * it returned and the time it still carries. A scenario's calls share one gate, so each expected
 * value depends on the calls before it. Separate tests cover what the step may be, counts too
 * large for 32 bits, and writing the carried time directly.
 */
#include "foundation/routines/fixed_updater.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::FixedUpdater;

// Steps such as 0.1 have no exact binary form, so the carried time is compared within this
// tolerance, while counts must match exactly.
constexpr float kFloatPrecision = 1e-6f;

// One call on the gate and what it must leave behind. Count ignores value, and SetStep ignores
// resetTime and expectedCount; expectedCarried is checked after all three kinds.
struct Call {
    enum Kind { Progress, Count, SetStep } kind;
    float value; // the frame's time, or the new step
    bool resetTime;
    std::int32_t expectedCount;
    float expectedCarried;
};

struct Scenario {
    const char* name;
    float step;
    std::vector<Call> calls;
};

TEST(FixedUpdaterTest, CountsWholeStepsAndCarriesTheRest) {
    // In the first scenario 0.25 gives 2 steps and carries 0.05; adding 0.04 makes 0.09, which is
    // no step; adding 0.02 makes 0.11, which is 1 step and carries 0.01.
    const Scenario scenarios[] = {
        {"step 0.1",
         0.1f,
         {{Call::Progress, 0.25f, true, 2, 0.05f},
          {Call::Progress, 0.04f, true, 0, 0.09f},
          {Call::Progress, 0.02f, true, 1, 0.01f}}},
        {"step 0.5 without reset counts the same steps again",
         0.5f,
         {{Call::Progress, 0.3f, false, 0, 0.3f},
          {Call::Progress, 0.3f, false, 1, 0.6f},
          {Call::Progress, 0.3f, false, 1, 0.9f}}},
        {"step 0 only accumulates until a step is set",
         0.0f,
         {{Call::Progress, 1.0f, true, 0, 1.0f},
          {Call::Progress, 2.5f, true, 0, 3.5f},
          {Call::SetStep, 1.0f, true, 0, 3.5f},
          {Call::Progress, 0.0f, true, 3, 0.5f}}},
        {"negative step counts as 0", -1.0f, {{Call::Progress, 2.0f, true, 0, 2.0f}}},
        {"one long frame", 1.0f, {{Call::Progress, 2.5f, true, 2, 0.5f}}},
        {"GetUpdateCount adds no time",
         0.5f,
         {{Call::Progress, 1.2f, false, 2, 1.2f},
          {Call::Count, 0.0f, true, 2, 0.2f},
          {Call::Count, 0.0f, true, 0, 0.2f}}},
        {"negative time truncates towards zero and keeps its sign",
         0.1f,
         {{Call::Progress, -0.25f, true, -2, -0.05f}}},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        FixedUpdater gate(scenario.step);
        for (std::size_t i = 0; i < scenario.calls.size(); ++i) {
            SCOPED_TRACE("call " + std::to_string(i));
            const Call& call = scenario.calls[i];
            switch (call.kind) {
            case Call::Progress:
                EXPECT_EQ(gate.ProgressAndGetUpdateCount(call.value, call.resetTime), call.expectedCount);
                break;
            case Call::Count:
                EXPECT_EQ(gate.GetUpdateCount(call.resetTime), call.expectedCount);
                break;
            case Call::SetStep:
                gate.SetFixedDeltaTime(call.value);
                break;
            }
            EXPECT_NEAR(gate.currentDeltaTime(), call.expectedCarried, kFloatPrecision);
        }
    }
}

TEST(FixedUpdaterTest, StepIsNeverNegative) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float written;
        float stored;
    };
    // The stored value for NaN has to be a real 0, since a NaN would not compare equal even to
    // itself.
    const Case cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {-0.0f, 0.0f}, {nan, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(FixedUpdater(c.written).fixedDeltaTime(), c.stored);
        // The gate starts with a step of 1, so a stored 0 can only come from the write.
        FixedUpdater gate(1.0f);
        gate.SetFixedDeltaTime(c.written);
        EXPECT_EQ(gate.fixedDeltaTime(), c.stored);
    }
    EXPECT_EQ(FixedUpdater().fixedDeltaTime(), 0.0f);
    EXPECT_EQ(FixedUpdater().currentDeltaTime(), 0.0f);
}

TEST(FixedUpdaterTest, HugeCountsSaturateAtTheInt32Maximum) {
    FixedUpdater gate(1e-30f); // 1e10 / 1e-30 overflows float to infinity
    // Counting without a reset keeps the 1e10 carried, and the next count divides that same time
    // by the new step.
    EXPECT_EQ(gate.ProgressAndGetUpdateCount(1e10f, false), std::numeric_limits<std::int32_t>::max());
    gate.SetFixedDeltaTime(1e-3f); // 1e13 steps: finite, still beyond 32 bits
    EXPECT_EQ(gate.GetUpdateCount(false), std::numeric_limits<std::int32_t>::max());
    gate.SetCurrentDeltaTime(-1e10f);
    EXPECT_EQ(gate.GetUpdateCount(false), std::numeric_limits<std::int32_t>::min());

    // Resetting drops every whole step, not only the counted ones: less than one step is left.
    gate.SetCurrentDeltaTime(1e10f);
    // The count stops at the 32-bit maximum, but the remainder is taken from the carried time
    // itself and not worked out from the count.
    EXPECT_EQ(gate.GetUpdateCount(true), std::numeric_limits<std::int32_t>::max());
    EXPECT_GE(gate.currentDeltaTime(), 0.0f);
    EXPECT_LT(gate.currentDeltaTime(), 1e-3f);
}

TEST(FixedUpdaterTest, CarriedTimeCanBeWrittenAsIs) {
    FixedUpdater gate(0.5f);
    gate.SetCurrentDeltaTime(-3.0f); // written as is: no clamping of the carried time
    EXPECT_EQ(gate.currentDeltaTime(), -3.0f);
    gate.ProgressTime(4.25f);
    // These values are exact in binary, so plain equality holds: -3 + 4.25 is 1.25, which is 2
    // steps of 0.5 and a rest of 0.25.
    EXPECT_EQ(gate.currentDeltaTime(), 1.25f);
    EXPECT_EQ(gate.GetUpdateCount(), 2);
    EXPECT_EQ(gate.currentDeltaTime(), 0.25f);
}

} // namespace
