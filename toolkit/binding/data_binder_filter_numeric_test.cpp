/*
 * Records the events a numeric filter raises as text lines and compares them, so order and number
 * kind are checked along with the outcome. Make wires listeners to each condition, Log appends to
 * a shared journal and Take empties it between steps. A matched condition writes four lines, its
 * typed event and three from the group; a failed one writes three.
 */
#include "engine/scene/scene_object.h"
#include "toolkit/binding/binding_test_fixture.h"
#include "toolkit/binding/data_binder_filter_numeric.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Kestrov::Utilities::DataBinder;
using Kestrov::Utilities::DataBinderFilterNumeric;
using Kestrov::Utilities::NumberOperator;
using Kestrov::Utilities::StringHashPair;
using Condition = DataBinderFilterNumeric::EventNumericFilter;
using Entry = DataBinderFilterNumeric::NumericFilter;
using Lines = std::vector<std::string>;

class NumericFilterTest : public Kestrov::testing::BindingFixture {
protected:
    // A numeric filter beside a binder with the slot "Score"; `entries` lists, per entry, its key and
    // its conditions.
    engine::Ref<DataBinderFilterNumeric> Make(std::vector<std::pair<const char*, std::vector<Condition>>> entries) {
        binder = MakeBinder("Hud", {"Score"});
        auto filter = binder->sceneObject().AddComponent<DataBinderFilterNumeric>();
        filter->SetCurrentBinder(binder);
        for (auto& [key, conditions] : entries)
            filter->ListData().emplace_back(StringHashPair(key)).filters = conditions;
        // Listeners are added in a second pass, once the list has stopped growing and its entries
        // no longer move. The tag gives entry and condition, so e0c1 is the second condition of
        // the first entry.
        for (std::size_t e = 0; e < filter->ListData().size(); ++e) {
            Entry& entry = filter->ListData()[e];
            for (std::size_t i = 0; i < entry.filters.size(); ++i) {
                Watch(entry.filters[i], "e" + std::to_string(e) + "c" + std::to_string(i));
            }
        }
        return filter;
    }
    void Watch(Condition& condition, const std::string& tag) {
        condition.onMatchInt().AddListener([=, this](std::int32_t v) { Log(tag + ".int", v); });
        condition.onMatchLong().AddListener([=, this](std::int64_t v) { Log(tag + ".long", v); });
        condition.onMatchingFloat().AddListener([=, this](float v) { Log(tag + ".float", v); });
        condition.onMatchingDouble().AddListener([=, this](double v) { Log(tag + ".double", v); });
        condition.OnMatched().OnTrue.AddListener([=, this](bool v) { Log(tag + ".true", v); });
        condition.OnMatched().OnFalse.AddListener([=, this](bool v) { Log(tag + ".false", v); });
        condition.OnMatched().OnEvent.AddListener([=, this](bool v) { Log(tag + ".value", v); });
        condition.OnMatched().OnEventReverse.AddListener([=, this](bool v) { Log(tag + ".reverse", v); });
    }
    template <class T>
    void Log(const std::string& name, T value) {
        // The invariant culture keeps the decimal point a dot on each machine, as the expected
        // texts need.
        journal.push_back(name + "(" + engine::Value(value).ToString({}, engine::Culture::Invariant()) + ")");
    }
    // Moves the lines out and leaves the journal empty, so the next check sees only what came
    // after.
    Lines Take() { return std::exchange(journal, {}); }

    engine::Ref<DataBinder> binder;
    Lines journal;
};

TEST_F(NumericFilterTest, EveryConditionOfTheFirstEntryReportsAndMatchesRaiseFirst) {
    auto filter = Make({{"Score", {Condition(NumberOperator::Equal, 5), Condition(NumberOperator::Greater, 10)}},
                        {"Score", {Condition(NumberOperator::Equal, 5)}}});
    // Equal 5 matches and writes its int line first; Greater 10 fails and writes only group lines.
    // The second entry, though it would match, stays silent.
    binder->SetData("Score", 5);
    EXPECT_EQ(Take(), (Lines{"e0c0.int(5)", "e0c0.true(True)", "e0c0.value(True)", "e0c0.reverse(False)",
                             "e0c1.false(False)", "e0c1.value(False)", "e0c1.reverse(True)"}));
}

TEST_F(NumericFilterTest, OnlySignedIntegersOfThirtyTwoAndSixtyFourBitsAndFloatingPointAreTested) {
    // A tested number would write lines whether it matched or not, so an empty journal proves the
    // value was turned away by kind or key.
    auto filter = Make({{"Score", {Condition(NumberOperator::NotEqual, 1000)}}});
    const std::int32_t key = StringHashPair::Hash("Score");
    filter->SetData(key, true);
    filter->SetData(key, std::uint8_t{1});
    filter->SetData(key, u'5');
    filter->SetData(key, std::string("5"));
    filter->SetData(key, std::uint32_t{5});
    filter->SetData(key, engine::Value());
    // An accepted kind, but no entry has this hash.
    filter->SetData(StringHashPair::Hash("Other"), 5);
    EXPECT_TRUE(Take().empty());
    filter->SetData(key, engine::Value(2.5)); // a boxed double
    EXPECT_EQ(Take().front(), "e0c0.double(2.5)");
}

TEST_F(NumericFilterTest, NumbersComeBackInTheirOwnKind) {
    auto filter = Make({{"Score", {Condition(NumberOperator::Greater, 0)}}});
    const std::int32_t key = StringHashPair::Hash("Score");
    filter->SetData(key, (std::int64_t{1} << 53) + 1);
    filter->SetData(key, std::numeric_limits<std::int64_t>::max());
    filter->SetData(key, 0.25f);
    const Lines lines = Take();
    // Three matches at four lines each, so the typed events stand at 0, 4 and 8.
    ASSERT_EQ(lines.size(), 12u);
    // 2^53 + 1 lies halfway between two doubles and rounds to the even one, 2^53.
    EXPECT_EQ(lines[0], "e0c0.long(9007199254740992)");
    // Rounded up to 2^63 as a double, then saturated back to the int64 maximum.
    EXPECT_EQ(lines[4], "e0c0.long(9223372036854775807)");
    EXPECT_EQ(lines[8], "e0c0.float(0.25)");
}

TEST_F(NumericFilterTest, AFloatIsComparedWidenedToDouble) {
    auto filter = Make({{"Score", {Condition(NumberOperator::Equal, 0.1), Condition(NumberOperator::Greater, 0.1)}}});
    // 0.1f widens to about 0.1000000015, just above the double 0.1, so Equal fails and Greater
    // matches.
    filter->SetData(StringHashPair::Hash("Score"), 0.1f);
    const Lines lines = Take();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "e0c0.false(False)");
    // Index 3 follows the three lines of the failed first condition.
    EXPECT_EQ(lines[3].substr(0, 15), "e0c1.float(0.1)");
}

TEST_F(NumericFilterTest, ANaNMatchesOnlyNotEqualAndEveryGroupIsRaised) {
    auto filter = Make({{"Score",
                         {Condition(NumberOperator::Equal, 1), Condition(NumberOperator::NotEqual, 1),
                          Condition(NumberOperator::LessOrEqual, 1)}}});
    // A comparison with NaN is false except for not-equal, so only the middle condition raises its
    // double event.
    filter->SetData(StringHashPair::Hash("Score"), std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Take(), (Lines{"e0c0.false(False)", "e0c0.value(False)", "e0c0.reverse(True)", "e0c1.double(NaN)",
                             "e0c1.true(True)", "e0c1.value(True)", "e0c1.reverse(False)", "e0c2.false(False)",
                             "e0c2.value(False)", "e0c2.reverse(True)"}));
}

TEST_F(NumericFilterTest, ValidationRehashesAnEditedKey) {
    auto filter = Make({{"Old", {Condition(NumberOperator::Equal, 1)}}});
    filter->SetData("Old", 1);
    EXPECT_FALSE(Take().empty());
    // Changes the key but not the stored hash, which Validate recomputes below.
    filter->ListData()[0].bindingName.SetBindingKey(std::string("New"));
    filter->SetData("New", 1);
    EXPECT_TRUE(Take().empty()); // the old hash still answers
    filter->Validate();
    filter->SetData("Old", 1);
    EXPECT_TRUE(Take().empty());
    filter->SetData("New", 1);
    EXPECT_FALSE(Take().empty());
}

} // namespace
