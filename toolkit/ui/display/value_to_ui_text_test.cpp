/*
 * Drives a ValueToUIText on a live text component and checks both what it shows and what it
 * raises. The fixture puts the text and the display on one object and records each onSetValue
 * string; the tests then set up filters and push values through Show. Filters can be changed
 * between two pushes and the next value already follows them, as the boolean test does.
 */
#include "engine/math/vector2.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/graphics/text.h"
#include "toolkit/ui/display/value_to_ui_text.h"
#include "toolkit/ui/ui_toolkit_test_support.h"

#include <gtest/gtest.h>

namespace Kestrov::Utilities::Ui {
namespace {

using engine::Ref;
using engine::Value;
using NumericFilter = ValueToUIText::NumberFiltersCollection::NumericFilter;
using Processor = ValueToUIText::NumberProcessor;

class ValueToUITextTest : public testing::UiToolkitFixture {
protected:
    void SetUp() override {
        UiToolkitFixture::SetUp();
        Ref<engine::SceneObject> host = engine::SceneObject::Create("Label");
        label = host->AddComponent<engine::Text>();
        display = host->AddComponent<ValueToUIText>();
        display->Validate(); // takes the text on the same object
        display->onSetValue.AddListener([this](std::string s) { raised.push_back(s); });
    }
    std::string Show(const Value& v) {
        display->SetValue(v);
        return label->text();
    }

    Ref<engine::Text> label;
    Ref<ValueToUIText> display;
    std::vector<std::string> raised;
};

TEST_F(ValueToUITextTest, FirstMatchingNumberFilterFormatsElseTheDefaultText) {
    NumericFilter capped;
    capped.numberOperator = NumberOperator::Greater;
    capped.value = 99;
    capped.SetFormat("99+");
    // The vector takes a copy, so the filter has to be complete before it is pushed.
    display->filters.numberFilters.numberFilters.push_back(capped);
    EXPECT_EQ(Show(Value(150)), "99+");
    EXPECT_EQ(Show(Value(12)), "12");
    EXPECT_EQ(raised, (std::vector<std::string>{"99+", "12"}));
}

TEST_F(ValueToUITextTest, InputProcessorRoundsHalvesToEvenBeforeComparing) {
    NumericFilter two;
    two.numberOperator = NumberOperator::Equal;
    two.value = 2;
    two.numberInProcessor = Processor::Round;
    two.SetFormat("two");
    display->filters.numberFilters.numberFilters.push_back(two);
    // 2.5 lies halfway and rounds to the even 2, which equals the filter value; rounding away from
    // zero would give 3 and miss.
    EXPECT_EQ(Show(Value(2.5)), "two");
    // 3.5 rounds to 4 and misses, and the default text then comes from the unrounded value.
    EXPECT_EQ(Show(Value(3.5)), "3.5");
}

TEST_F(ValueToUITextTest, DefaultOutProcessorAppliesBeforeTheDefaultFormat) {
    display->filters.numberFilters.defaultNumberOutProcessor = Processor::Floor;
    display->filters.numberFilters.defaultFormat = "{0}";
    EXPECT_EQ(Show(Value(7.9f)), "7");
}

TEST_F(ValueToUITextTest, BooleanFilterOrItsDefault) {
    auto& booleans = display->filters.booleanFilters;
    booleans.booleanFilter.trueString = "On";
    booleans.booleanFilter.SetFormat("[{0}]");
    EXPECT_EQ(Show(Value(true)), "[On]");
    booleans.booleanFilter.enable = false;
    // With the filter off the default text is used, so the custom trueString "On" no longer
    // appears.
    EXPECT_EQ(Show(Value(true)), "True");
}

TEST_F(ValueToUITextTest, MatchingStringFilterWithoutAFormatGivesTheEmptyText) {
    ValueToUIText::StringFilterCollection::StringFilter filter;
    filter.Set("^sale", "");
    display->filters.stringFilters.stringFilters.push_back(filter);
    // A match settles the result even with an empty format; falling through to the default would
    // show the whole value.
    EXPECT_EQ(Show(Value("sale today")), "");
    EXPECT_EQ(Show(Value("no match")), "no match");
}

TEST_F(ValueToUITextTest, MalformedFormatLogsAndShowsTheUnformattedValue) {
    display->filters.numberFilters.defaultFormat = "{0";
    EXPECT_EQ(Show(Value(4)), "4");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "[NumberFiltersCollection]Failed to format string, will return unformatted value. "
                               "Exception details:\n"));
}

TEST_F(ValueToUITextTest, OtherObjectsShowTheirOwnText) {
    const Value vector = Value::Box(engine::Vector2(1, 2));
    // Compared with the value's own ToString, so the test does not depend on how a vector is
    // written out.
    EXPECT_EQ(Show(vector), vector.ToString());
    EXPECT_EQ(Show(Value()), "");
}

} // namespace
} // namespace Kestrov::Utilities::Ui
