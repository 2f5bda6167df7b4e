/*
 * Raises level state changes through the static hook and checks what the recording analytics
 * backend and the log received. The component under test reads the same global player record that
 * the tests edit, so a test prepares the record, adds the component, raises a change and then
 * compares events. Hook, record, services and the initialised flag are shared by the whole
 * process, which is why the fixture prepares them before each test.
 */
#include "engine/scene/scene_object.h"
#include "engine/services/analytics.h"
#include "engine/services/services.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/core/manager/game_manager_globals.h"
#include "game/core/save/player_data.h"
#include "game/core/save/player_data_utils.h"
#include "game/core/services/progress_analytics.h"
#include "game/core/ui/panel_world_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Velmont::Stockvale {
namespace {

using engine::AnalyticsEvent;
using engine::AnalyticsEventKind;
using engine::AnalyticsParameters;

class ProgressAnalyticsTest : public Velmont::testing::PanelWorldTest {
protected:
    void SetUp() override {
        PanelWorldTest::SetUp();
        // Services are reset here and again after the base tear-down, so events recorded by one
        // test do not count in the next.
        engine::ResetServicesForTesting();
        // The component ignores changes while this flag is off, so the tests that expect events
        // depend on it; one test turns it off again.
        GameManagerGlobals::SetInitialized(true);
    }
    void TearDown() override {
        PanelWorldTest::TearDown();
        engine::ResetServicesForTesting();
    }

    // The component is enabled as soon as it is added, so a test can raise a change straight
    // afterwards without stepping a frame.
    static engine::Ref<ProgressAnalytics> AddAnalytics() {
        return engine::SceneObject::Create("Analytics")->AddComponent<ProgressAnalytics>();
    }
    static void ChangeState(GameState from, GameState to) {
        // The level reference is left empty, which is enough because the component discards that
        // argument.
        GameLevelHooks::OnGameStateChanged.Invoke(engine::Ref<IGameLevel>(), from, to);
    }
    static engine::RecordingAnalyticsBackend& Backend() { return engine::Services::GetRecordingAnalytics(); }

    // What a record with creation defaults sends: day 1, no coin pair, no goods, no shelves.
    static AnalyticsParameters FreshRecordParameters() {
        // A record without a coin balance still sends "profit" as 0.0. A pair without a value
        // appears just for balances that are not finite, as the test of extreme records shows.
        return {
            {"missionName", "Level 1"}, {"profit", 0.0},       {"itemCount", 0},
            {"averageItemLevel", 0.0f}, {"equipItemCount", 0}, {"averageEquipItemLevel", 0.0f},
            {"equipSlotCount", 0},      {"shelfCount", 0},
        };
    }
};

// Each row gives a transition and the event kind it must send; an empty kind stands for a new
// state that the component's switch leaves to its default branch. The three rows ending in Started
// have different old states, which shows that the old state is not consulted.
TEST_F(ProgressAnalyticsTest, NewStateChoosesTheProgressionEvent) {
    AddAnalytics();
    struct Case {
        GameState from;
        GameState to;
        std::optional<AnalyticsEventKind> sent;
    };
    const Case cases[] = {
        {GameState::NotStarted, GameState::Started, AnalyticsEventKind::MissionStarted},
        {GameState::Paused, GameState::Started, AnalyticsEventKind::MissionStarted},
        // The change raised when a level becomes active has equal states.
        {GameState::Started, GameState::Started, AnalyticsEventKind::MissionStarted},
        {GameState::Started, GameState::Finished, AnalyticsEventKind::MissionCompleted},
        {GameState::Started, GameState::Win, AnalyticsEventKind::MissionCompleted},
        {GameState::Started, GameState::Lose, AnalyticsEventKind::MissionFailed},
        {GameState::Started, GameState::Interrupted, std::nullopt},
        {GameState::Started, GameState::Paused, std::nullopt},
        {GameState::NotStarted, GameState::NotStarted, std::nullopt},
    };
    for (const Case& c : cases) {
        // Labels a failing row with both states in one number: values 1 and 2 would show as 12.
        // The digits stay readable as long as the enumerators are below 10.
        SCOPED_TRACE(static_cast<int>(c.from) * 10 + static_cast<int>(c.to));
        // One component listens through the whole table, so without clearing, events of earlier
        // rows would break the size check.
        Backend().Clear();
        ChangeState(c.from, c.to);
        const std::vector<AnalyticsEvent> events = Backend().Events();
        if (!c.sent) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        // The expected event starts without a level, because completed and failed missions are
        // sent without one; just a started mission adds day 1.
        AnalyticsEvent expected{*c.sent, std::nullopt, FreshRecordParameters()};
        if (*c.sent == AnalyticsEventKind::MissionStarted)
            expected.level = 1;
        EXPECT_EQ(events[0], expected);
    }
}

// Builds a shop whose counts and averages all differ from the defaults, so a pair that is missing,
// swapped or read from the wrong counter shows up in the comparison.
TEST_F(ProgressAnalyticsTest, ParametersSnapshotTheShopInOrder) {
    PlayerData& record = GameManagerGlobals::GlobalPlayerData();
    record.SetTutorialLevel(4);
    record.SetCurrentPlayerLevel(7); // L = 11: day 12
    PlayerDataUtils::SetResourceOrCreate(&record, PlayerDataResources::Coin, 1234.5);
    const char* names[] = {"A", "B", "C", "D", "E", "F"};
    // The levels add up to 12 over 6 items, an average of 2.0. The three items equipped below have
    // levels 1, 3 and 4, so their average is 8 / 3, or 2.6666667.
    const int levels[] = {1, 1, 2, 3, 1, 4};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(record.AddItem(GoodsItem(names[i], 0), levels[i]));
    // Two shelves with one and two extra slots give the expected 5, so each shelf counts one slot
    // from the moment it is unlocked: (1 + 1) + (1 + 2).
    record.UnlockShelf();
    record.UnlockShelf();
    record.UnlockShelfSlot(0);
    record.UnlockShelfSlot(1);
    record.UnlockShelfSlot(1);                 // 2 + 3 slots
    for (const char* placed : {"A", "D", "F"}) // levels 1, 3 and 4
        ASSERT_TRUE(record.EquipItem(GoodsItem(placed, 0)));

    AddAnalytics();
    ChangeState(GameState::NotStarted, GameState::Started);

    const AnalyticsParameters expected = {
        {"missionName", "Level 12"}, {"profit", 1234.5},    {"itemCount", 6},
        {"averageItemLevel", 2.0f},  {"equipItemCount", 3}, {"averageEquipItemLevel", 2.6666667f},
        {"equipSlotCount", 5},       {"shelfCount", 2},
    };
    const std::vector<AnalyticsEvent> events = Backend().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (AnalyticsEvent{AnalyticsEventKind::MissionStarted, 12, expected}));

    const std::vector<engine::LogEntry> entries = log().Entries();
    // The last field is the name of the scene object made by AddAnalytics, since the component
    // passes itself to the log as the context.
    const engine::LogEntry line{engine::LogLevel::Info,
                                "[ProgressAnalytics] Level 12 State becomes NotStarted ---> Started", "Analytics"};
    EXPECT_NE(std::find(entries.begin(), entries.end(), line), entries.end());
}

// The log is checked as well as the events, because the component logs before it chooses an event:
// a check of the flag placed after the log line would satisfy the first expectation but not the
// second.
TEST_F(ProgressAnalyticsTest, NothingHappensBeforeTheGameManagerIsInitialised) {
    GameManagerGlobals::SetInitialized(false);
    AddAnalytics();
    ChangeState(GameState::NotStarted, GameState::Started);
    ChangeState(GameState::Started, GameState::Finished);
    EXPECT_TRUE(Backend().Events().empty());
    EXPECT_FALSE(log().Contains("[ProgressAnalytics]"));
}

// Follows one component through enabled, disabled and enabled again, watching both the listener
// count and the events, so a subscription that outlives disabling is noticed.
TEST_F(ProgressAnalyticsTest, EnablingSetsUpAndListensDisablingStopsListening) {
    engine::Ref<ProgressAnalytics> analytics = AddAnalytics();
    EXPECT_EQ(Backend().InitializeCount(), 1);
    EXPECT_EQ(GameLevelHooks::OnGameStateChanged.ListenerCount(), 1);

    analytics->SetEnabled(false);
    EXPECT_EQ(GameLevelHooks::OnGameStateChanged.ListenerCount(), 0);
    ChangeState(GameState::Started, GameState::Finished);
    EXPECT_TRUE(Backend().Events().empty());

    analytics->SetEnabled(true);
    // Each enabling calls the service's set-up again, so the count goes from 1 to 2; the component
    // keeps no note of having done it before.
    EXPECT_EQ(Backend().InitializeCount(), 2);
    ChangeState(GameState::Started, GameState::Finished);
    // A subscription left over from the first enabling would make this two events for one change.
    ASSERT_EQ(Backend().Events().size(), 1u) << "one listener after enabling again";
    EXPECT_EQ(Backend().Events()[0].kind, AnalyticsEventKind::MissionCompleted);
}

// Feeds in a balance of NaN and the largest level, and expects one complete event: neither value
// may stop the report or wrap the day level round to a negative number.
TEST_F(ProgressAnalyticsTest, ExtremeRecordsStillReport) {
    PlayerData& record = GameManagerGlobals::GlobalPlayerData();
    PlayerDataUtils::SetResourceOrCreate(&record, PlayerDataResources::Coin, std::numeric_limits<double>::quiet_NaN());
    record.SetCurrentPlayerLevel(std::numeric_limits<std::int32_t>::max());
    AddAnalytics();
    ChangeState(GameState::NotStarted, GameState::Started);

    const std::vector<AnalyticsEvent> events = Backend().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, std::numeric_limits<std::int32_t>::max()) << "the day level saturates";
    // Index 0 is "missionName" and index 1 is "profit", in the order in which the component lists
    // its parameters.
    EXPECT_EQ(events[0].parameters[0].value.Text(), "Level 2147483647");
    EXPECT_EQ(events[0].parameters[1].name, "profit");
    EXPECT_EQ(events[0].parameters[1].value.GetKind(), engine::AnalyticsValue::Kind::None)
        << "a coin balance that is not a number is sent without a value";
}

} // namespace
} // namespace Velmont::Stockvale
