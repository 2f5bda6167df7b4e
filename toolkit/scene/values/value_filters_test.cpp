/*
 * Checks the number filters, the range remap component and the math helpers through their public
 * calls. The component tests attach listeners that append to vectors, call SetValue and compare
 * the vectors, so the number of events counts as well as their values. Remaps built by MakeRemap
 * within one test all write to the same three vectors, which is why the loops clear the one they
 * read before each case. The operator test and the last three tests call the code directly,
 * without events.
 */
#include "engine/base/error.h"
#include "engine/scene/scene_object.h"
#include "toolkit/scene/scene_test_fixture.h"
#include "toolkit/scene/values/math_helpers.h"
#include "toolkit/scene/values/value_number_filters.h"
#include "toolkit/scene/values/value_range_remap.h"

#include <vector>

namespace {

using engine::Ref;
using engine::SceneObject;
using Kestrov::Utilities::ValueNumberFilters;
using Kestrov::Utilities::ValueRangeRemap;
using Kestrov::Utilities::Maths::CachedVector3;
using Kestrov::Utilities::Maths::MathUtils;
using Kestrov::Utilities::Maths::TqVector;
using Op = ValueNumberFilters::NumberOperator;
using Proc = ValueNumberFilters::NumberProcessor;
using Rounding = ValueRangeRemap::RoundingBehaviour;
using OutOfRange = ValueRangeRemap::OutOfRangeBehaviour;

class ValueFiltersTest : public Kestrov::testing::SceneToolkitFixture {
protected:
    // Listeners are added after the three setters, so the vectors hold only what is raised once
    // the remap is configured. They capture this, which ties them to the vectors of the running
    // test; googletest builds a new fixture for each test, so the vectors start empty.
    Ref<ValueRangeRemap> MakeRemap(engine::Vector2 input, engine::Vector2 output, float interval = 0.0f) {
        const Ref<ValueRangeRemap> remap = SceneObject::Create("Remap")->AddComponent<ValueRangeRemap>();
        remap->SetInputRange(input);
        remap->SetOutputRange(output);
        remap->SetInterval(interval);
        remap->OnValueChangedRaw().AddListener([this](float v) { raw.push_back(v); });
        remap->OnFloatValueChanged().AddListener([this](float v) { snapped.push_back(v); });
        remap->OnIntValueChanged().AddListener([this](int v) { whole.push_back(v); });
        return remap;
    }
    std::vector<float> raw, snapped;
    std::vector<int> whole;
};

TEST_F(ValueFiltersTest, FiltersPreprocessCompareAndPassOn) {
    const auto filters = SceneObject::Create("Filters")->AddComponent<ValueNumberFilters>();
    ValueNumberFilters::IntFilter roundTwo;
    roundTwo._numberInProcessor = Proc::Round;
    roundTwo.value = 2;
    ValueNumberFilters::FloatFilter halfEven;
    halfEven._numberInProcessor = Proc::Round;
    halfEven.value = 2;
    ValueNumberFilters::FloatFilter floorPositive;
    floorPositive._operator = Op::Greater;
    floorPositive._numberOutProcessor = Proc::Floor;
    filters->ListIntFilterEvent().push_back(roundTwo);
    filters->ListFloatFilterEvent() = {halfEven, floorPositive};
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<bool> matched, unmatched;
    // Listeners go on the entries inside the lists, not on the locals those entries were copied
    // from.
    filters->ListIntFilterEvent()[0].OutputValue().AddListener([&](int v) { ints.push_back(v); });
    filters->ListFloatFilterEvent()[0].OutputValue().AddListener([&](float v) { floats.push_back(v); });
    filters->ListFloatFilterEvent()[1].OutputValue().AddListener([&](float v) { floats.push_back(v); });
    filters->ListFloatFilterEvent()[1].OnMatched().OnTrue.AddListener([&](bool v) { matched.push_back(v); });
    filters->ListFloatFilterEvent()[1].OnMatched().OnFalse.AddListener([&](bool v) { unmatched.push_back(v); });
    filters->SetValue(2);
    filters->SetValue(3);
    // Of 2 and 3 only 2 passes. The int calls must not reach the float filters either, or floats
    // and matched would hold extra entries below.
    EXPECT_EQ(ints, std::vector<int>{2});
    filters->SetValue(2.5f); // rounds to 2 (half to even): matches; floor passes 2
    // The first filter rounds only for the comparison and passes on 2.5 itself, while the second
    // floors what it passes on.
    EXPECT_EQ(floats, (std::vector<float>{2.5f, 2.0f}));
    floats.clear();
    filters->SetValue(-1.0f);
    EXPECT_TRUE(floats.empty());
    EXPECT_EQ(matched, std::vector<bool>{true});
    // OnFalse hands its listener the value false, so one failed match shows up as a single false
    // entry.
    EXPECT_EQ(unmatched, std::vector<bool>{false});
}

TEST_F(ValueFiltersTest, OperatorsCompareAsNamed) {
    ValueNumberFilters::NumericFilter filter;
    filter.value = 3;
    filter.valueMin = 1;
    filter.valueMax = 3;
    struct Case {
        Op op;
        double input;
        bool match;
    };
    // The bounds are 1 and 3 and the compared value is 3, so the rows sit on the edges where
    // strict and inclusive operators differ. The last row casts 42 instead of naming an operator
    // and expects no match.
    for (const Case c :
         {Case{Op::Equal, 3, true}, Case{Op::NotEqual, 3, false}, Case{Op::Greater, 3, false},
          Case{Op::GreaterOrEqual, 3, true}, Case{Op::Less, 2.9, true}, Case{Op::LessOrEqual, 3.1, false},
          Case{Op::RangeInclusiveMinInclusiveMax, 1, true}, Case{Op::RangeInclusiveMinInclusiveMax, 3, true},
          Case{Op::RangeInclusiveMinInclusiveMax, 3.5, false}, Case{static_cast<Op>(42), 3, false}}) {
        filter.SetOperator(c.op);
        EXPECT_EQ(filter.IsMatch(c.input), c.match) << static_cast<int>(c.op) << " " << c.input;
    }
    filter._numberInProcessor = Proc::Round;
    filter.SetOperator(Op::Equal);
    filter.value = 4;
    // 3.5 becomes 4 before the comparison, which shows that the input processor also runs when
    // IsMatch is called directly.
    EXPECT_TRUE(filter.IsMatch(3.5));
}

TEST_F(ValueFiltersTest, RemapSnapsToTheGrid) {
    struct Case {
        Rounding rounding;
        float input;
        float expected;
    };
    // Input 3 maps to 30, between the grid points 25 and 50: floor and closest give 25, ceil gives
    // 50. Input 5 maps to 50, already on the grid, so no rounding mode may move it.
    for (const Case c :
         {Case{Rounding::Floor, 3, 25}, Case{Rounding::Ceil, 3, 50}, Case{Rounding::ToClosestValue, 3, 25},
          Case{Rounding::Floor, 5, 50}, Case{Rounding::Ceil, 5, 50}, Case{Rounding::ToClosestValue, 5, 50}}) {
        SCOPED_TRACE(c.input);
        snapped.clear();
        const auto remap = MakeRemap({0, 10}, {0, 100}, 25);
        remap->SetValueRounding(c.rounding);
        remap->SetValue(c.input);
        ASSERT_EQ(snapped.size(), 1u);
        EXPECT_FLOAT_EQ(snapped[0], c.expected);
    }
    // raw is not cleared in the loop, so its first entry comes from the first case: 30, untouched
    // by the interval of 25.
    EXPECT_FLOAT_EQ(raw[0], 30.0f);
}

TEST_F(ValueFiltersTest, RemapIntegerOutput) {
    struct Case {
        Rounding rounding;
        float input;
        int expected;
    };
    // 3.75 maps to 37.5, where the modes part: Nothing drops the fraction, and ToClosestValue goes
    // to the even neighbour 38.
    for (const Case c : {Case{Rounding::Nothing, 3.75f, 37}, Case{Rounding::ToClosestValue, 3.75f, 38},
                         Case{Rounding::Floor, 3.75f, 37}, Case{Rounding::Ceil, 3.75f, 38}}) {
        whole.clear();
        const auto remap = MakeRemap({0, 10}, {0, 100});
        remap->SetIntValueRounding(c.rounding);
        remap->SetValue(c.input);
        // ASSERT stops the test here when nothing was raised, since whole[0] would then read past
        // the end.
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_EQ(whole[0], c.expected) << static_cast<int>(c.rounding) << " " << c.input;
    }
    whole.clear();
    const auto halves = MakeRemap({0, 2}, {0, 73}); // input 1 gives exactly 36.5
    halves->SetIntValueRounding(Rounding::ToClosestValue);
    halves->SetValue(1);
    EXPECT_EQ(whole, std::vector<int>{36}); // half to even
}

TEST_F(ValueFiltersTest, RemapRunsBackwardsAndOrdersItsInput) {
    const auto remap = MakeRemap({10, 0}, {100, 0});
    // Only the input range is reordered. The output keeps its direction, so 0 maps to 100 and 10
    // maps to 0.
    EXPECT_EQ(remap->InputRange(), engine::Vector2(0, 10));
    remap->SetValue(0);
    remap->SetValue(10);
    EXPECT_EQ(raw, (std::vector<float>{100, 0}));
}

TEST_F(ValueFiltersTest, RemapOutOfRangeInput) {
    const auto remap = MakeRemap({0, 10}, {0, 100});
    remap->SetValue(11);
    // With no action chosen, an input outside the range raises nothing.
    EXPECT_TRUE(raw.empty());
    remap->SetOutOfRangeAction(OutOfRange::Clamp);
    remap->SetValue(11);
    // 11 is clamped to 10, which maps to 100. A single entry also confirms that the earlier call
    // added none.
    EXPECT_EQ(raw, std::vector<float>{100});
    remap->SetOutOfRangeAction(OutOfRange::LogException);
    remap->SetValue(-1);
    EXPECT_TRUE(log().ContainsLine("[ValueRangeRemap]Remap - Input value out of range."));
    log().Clear();
    remap->SetOutOfRangeAction(OutOfRange::ThrowException);
    try {
        remap->SetValue(11);
        // Reached only when SetValue returns normally, so a missing exception fails the test.
        ADD_FAILURE() << "no error";
    } catch (const engine::ArgumentOutOfRangeError& error) {
        EXPECT_NE(std::string(error.what()).find("Input value out of range. Expected (0.00, 10.00), got 11 instead"),
                  std::string::npos)
            << error.what();
    }
    // A range of zero width raises nothing even for the one value it contains.
    const auto empty = MakeRemap({5, 5}, {0, 1});
    raw.clear();
    empty->SetValue(5);
    EXPECT_TRUE(raw.empty());
}

TEST_F(ValueFiltersTest, RangeRemapOrdersBothRanges) {
    // The new range 20 to 0 is ordered to 0 to 20, so 5 of 10 gives 10 and 2 of 10 gives 4, not
    // 16.
    EXPECT_FLOAT_EQ(MathUtils::RangeRemap(5, 0, 10, 20, 0), 10.0f);
    EXPECT_FLOAT_EQ(MathUtils::RangeRemap(2, 0, 10, 20, 0), 4.0f);
    EXPECT_FLOAT_EQ(MathUtils::RangeRemap(2, {3, 3}, {0, 1}), 0.0f);
    EXPECT_FLOAT_EQ(MathUtils::RangeRemap(20, {0, 10}, {0, 1}), 1.0f);
}

TEST_F(ValueFiltersTest, TqVectorSharesItsListAndChecksIndices) {
    TqVector<int> a{1, 2, 3};
    TqVector<int> b = a;
    b[0] = 9;
    // The write through b shows up in a because the copy holds the same list.
    EXPECT_EQ(a[0], 9);
    EXPECT_EQ(a.count(), 3);
    EXPECT_THROW(a[3], engine::ArgumentOutOfRangeError);
    EXPECT_THROW(a[-1], engine::ArgumentOutOfRangeError);
}

TEST_F(ValueFiltersTest, CachedVectorLengthAndUnitVector) {
    CachedVector3 v(engine::Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(v.magnitude(), 5.0f);
    EXPECT_EQ(v.normalized(), engine::Vector3(0.6f, 0.8f, 0.0f));
    // Both results were cached above, so reading 2 next proves that SetVector dropped the old
    // length of 5.
    v.SetVector({0, 0, 2});
    EXPECT_FLOAT_EQ(v.magnitude(), 2.0f);
    EXPECT_EQ(CachedVector3(engine::Vector3(1e-6f, 0, 0)).normalized(), engine::Vector3(0, 0, 0));
    // The sum is (3 - 3, 3, 2) in effect: v is now (0, 0, 2), and adding (0, 3, 0) gives (0, 3, 2)
    // with length sqrt(9 + 4).
    EXPECT_FLOAT_EQ((v + CachedVector3(engine::Vector3(0, 3, 0))).magnitude(), std::sqrt(13.0f));
}

} // namespace
