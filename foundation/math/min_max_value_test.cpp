/*
 * Checks that a range stays ordered through construction, setters, indexed writes, arithmetic and
 * loading from JSON, and covers index errors, clamping, text, conversions and random draws.
 * ExpectRange compares both bounds exactly. Two tests change state shared beyond themselves, the
 * current culture and the random generator, and put it back when they finish.
 */
#include "engine/base/culture.h"
#include "engine/base/error.h"
#include "engine/base/random.h"
#include "engine/serial/record_json.h"
#include "foundation/math/min_max_value.h"

#include <gtest/gtest.h>

namespace {

using Kestrov::EngineExtension::MinMaxValue;

void ExpectRange(const MinMaxValue& range, float min, float max) {
    EXPECT_EQ(range.Min(), min);
    EXPECT_EQ(range.Max(), max);
}

TEST(MinMaxValueTest, EveryBoundWriteKeepsTheOrder) {
    ExpectRange(MinMaxValue(5, 2), 2, 5);
    MinMaxValue range(2, 5);
    range.SetMin(9);
    ExpectRange(range, 5, 9);
    range = MinMaxValue(2, 5);
    range.SetMax(1);
    ExpectRange(range, 1, 2);
    range = MinMaxValue(2, 5);
    // The range is not const, so this goes through the proxy and must give the same result as
    // SetMin(9) above.
    range[0] = 9;
    ExpectRange(range, 5, 9);
    // Writing 0 to index 1 of (5, 9) gives (5, 0), swapped to (0, 5), so index 1 then reads 5 and
    // not the 0 just written.
    range[1] = 0;
    ExpectRange(range, 0, 5);
    EXPECT_EQ(static_cast<float>(range[1]), 5.0f);
    EXPECT_EQ(range.Distance(), 5.0f);
}

TEST(MinMaxValueTest, AnIndexOtherThanZeroOrOneFails) {
    MinMaxValue range(2, 5);
    // The const reference selects the overload that returns a float and checks the index at once,
    // while the other one throws only when its proxy is used.
    const MinMaxValue& constant = range;
    for (int index : {2, -1}) {
        SCOPED_TRACE(index);
        const std::string message = "Trying to access invalid index '" + std::to_string(index) + "', expected [0, 1]";
        try {
            range[index] = 1;
            ADD_FAILURE() << "expected ArgumentOutOfRangeError";
        } catch (const engine::ArgumentOutOfRangeError& error) {
            EXPECT_EQ(error.Message(), message);
            EXPECT_EQ(error.ParamName(), "index");
        }
        EXPECT_THROW((void)constant[index], engine::ArgumentOutOfRangeError);
        // The failed write must leave both bounds as they were.
        ExpectRange(range, 2, 5);
    }
}

TEST(MinMaxValueTest, ArithmeticWorksBoundByBoundAndReorders) {
    struct Case {
        const char* name;
        MinMaxValue result;
        float min, max;
    };
    const MinMaxValue a(1, 3);
    const MinMaxValue b(2, 4);
    // Bounds are paired by position, not combined as intervals: (2, 4) * (-3, 1) is (2 * -3, 4 *
    // 1) = (-6, 4), although 4 * -3 would be smaller. The operand MinMaxValue(1, -3) is already
    // swapped to (-3, 1) before it is multiplied. Scaling (2, 4) by -1 gives (-2, -4), which the
    // constructor turns into (-4, -2). With the number on the left the operands trade places, so 8
    // / (2, 4) is (2 / 8, 4 / 8).
    const Case cases[] = {
        {"(1,3) - 10", a - 10.0f, -9, -7},
        {"10 - (1,3)", 10.0f - a, -9, -7},
        {"(2,4) * -1", b * -1.0f, -4, -2},
        {"-1 * (2,4)", -1.0f * b, -4, -2},
        {"(1,3) + 2", a + 2.0f, 3, 5},
        {"2 + (1,3)", 2.0f + a, 3, 5},
        {"(2,4) / 2", b / 2.0f, 1, 2},
        {"8 / (2,4)", 8.0f / b, 0.25f, 0.5f},
        {"(1,3) + (2,4)", a + b, 3, 7},
        {"(1,3) - (2,4)", a - b, -1, -1},
        {"(2,4) * (-3,1)", b * MinMaxValue(1, -3), -6, 4},
        {"(2,4) / (-2,1)", b / MinMaxValue(-2, 1), -1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRange(c.result, c.min, c.max);
    }
}

TEST(MinMaxValueTest, RangeValuesClampingTextAndConversions) {
    const MinMaxValue range(0, 10);
    EXPECT_EQ(range.GetRangeValue(1.5f), 10.0f);
    EXPECT_EQ(range.GetRangeValue(-1.0f), 0.0f);
    EXPECT_EQ(range.GetRangeValue(0.25f), 2.5f);
    EXPECT_EQ(range.ClampValue(-3.0f), 0.0f);
    EXPECT_EQ(range.ClampValue(12.0f), 10.0f);
    EXPECT_EQ(range.ClampValue(4.0f), 4.0f);

    // ToString formats in the current culture, so it is fixed here to make the expected text
    // independent of the machine, and reset right after.
    engine::Culture::SetCurrentForTesting(engine::Culture::Invariant());
    EXPECT_EQ(MinMaxValue(1.4f, 2.6f).ToString(), "(1,3)");
    engine::Culture::ResetCurrent();

    const MinMaxValue spread(-1.7f, 2.9f);
    EXPECT_EQ(static_cast<float>(spread), 2.9f); // the upper bound
    EXPECT_EQ(static_cast<engine::Vector2>(spread), engine::Vector2(-1.7f, 2.9f));
    // Truncation goes towards zero, so -1.7 becomes -1 where rounding down would give -2.
    EXPECT_EQ(static_cast<engine::Vector2Int>(spread), engine::Vector2Int(-1, 2));
    ExpectRange(MinMaxValue(3.0f), 3, 3);
    ExpectRange(MinMaxValue(engine::Vector2(5, 2)), 2, 5);
    ExpectRange(MinMaxValue(engine::Vector2Int(7, -1)), -1, 7);
}

TEST(MinMaxValueTest, RandomValuesDrawOnceFromTheEngineGenerator) {
    engine::Random::InitState(77);
    const MinMaxValue range(2, 6);
    for (int i = 0; i < 20; ++i) {
        const float either = range.GetRandomEitherValue();
        EXPECT_TRUE(either == 2.0f || either == 6.0f);
        const float within = range.GetRandomRangeValue();
        EXPECT_GE(within, 2.0f);
        EXPECT_LE(within, 6.0f);
    }
    // Replays the same seed with 40 plain draws and keeps the resulting state. The 20 rounds below
    // make two calls each, so they reach that state only if every call draws exactly once.
    engine::Random::InitState(77);
    for (int i = 0; i < 40; ++i)
        engine::Random::Value();
    const engine::Random::State afterForty = engine::Random::GetState();
    engine::Random::InitState(77);
    for (int i = 0; i < 20; ++i) {
        range.GetRandomEitherValue();
        range.GetRandomRangeValue();
    }
    EXPECT_EQ(engine::Random::GetState(), afterForty);
    engine::Random::ResetForTesting();
}

TEST(MinMaxValueTest, AStoredPairOutOfOrderIsSwappedOnLoad) {
    engine::TypeRegistry registry;
    registry.Register<MinMaxValue>("MinMaxValue");
    MinMaxValue range(1, 2);
    // The JSON holds the pair as (5, 2); it must read as (2, 5) once loaded, and writing it again
    // must store the ordered pair.
    engine::ReadRecordJsonOverlay(range, R"({"_min":5.0,"_max":2.0})", {.registry = &registry});
    ExpectRange(range, 2, 5);
    EXPECT_EQ(engine::WriteRecordJson(range, {.registry = &registry}), R"({"_min":2.0,"_max":5.0})");
}

} // namespace
