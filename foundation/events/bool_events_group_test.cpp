/*
 * Checks which events one Invoke raises, with what argument and in what order. The fixture puts a
 * listener on each of the four events, and all of them append to one log that the tests compare
 * whole, so an extra, missing or misplaced raise fails.
 */
#include "foundation/events/bool_events_group.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Kestrov::Utilities::BoolEventsGroup;

using CallLog = std::vector<std::pair<std::string, bool>>;

// Records every raise of the group's four events in one log, so order across events shows.
class BoolEventsGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Record(_group.OnTrue, "OnTrue");
        Record(_group.OnFalse, "OnFalse");
        Record(_group.OnEvent, "OnEvent");
        Record(_group.OnEventReverse, "OnEventReverse");
    }
    void Record(Kestrov::Utilities::BoolEvent& event, std::string name) {
        // The name is captured by copy because the parameter ends with this call, while the
        // listener runs later.
        event.AddListener([this, name](bool value) { _calls.emplace_back(name, value); });
    }

    BoolEventsGroup _group;
    CallLog _calls;
};

TEST_F(BoolEventsGroupTest, RaisesOneSideThenValueThenReverse) {
    struct Case {
        bool value;
        CallLog expected;
    };
    const Case cases[] = {
        {true, {{"OnTrue", true}, {"OnEvent", true}, {"OnEventReverse", false}}},
        {false, {{"OnFalse", false}, {"OnEvent", false}, {"OnEventReverse", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Both cases share one group and one log, so the entries of the previous case must go
        // first.
        _calls.clear();
        _group.Invoke(c.value);
        EXPECT_EQ(_calls, c.expected);
    }
}

// Two equal calls must leave six entries, which a group that skipped unchanged values would not
// do.
TEST_F(BoolEventsGroupTest, RepeatedValueRaisesAgain) {
    _group.Invoke(true);
    _group.Invoke(true);
    const CallLog expected{{"OnTrue", true},  {"OnEvent", true}, {"OnEventReverse", false},
                           {"OnTrue", true},  {"OnEvent", true}, {"OnEventReverse", false}};
    EXPECT_EQ(_calls, expected);
}

// Uses a bare group, since the fixture would already have added listeners.
TEST(BoolEventsGroupCreationTest, EventsStartWithoutListeners) {
    BoolEventsGroup group;
    for (const auto* event : {&group.OnTrue, &group.OnFalse, &group.OnEvent, &group.OnEventReverse}) {
        EXPECT_EQ(event->ListenerCount(), 0);
        EXPECT_EQ(event->PersistentListenerCount(), 0);
    }
    group.Invoke(true); // raising with no listeners is harmless
}

} // namespace
