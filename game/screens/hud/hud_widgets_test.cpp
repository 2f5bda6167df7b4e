/*
 * Checks the HUD widgets against a started day: the goal tracker, the two data displays and the
 * icons over a customer. The fixture starts the day once per test, and the tests then write
 * straight into the level, its statistics or the player data before they read a widget back. Some
 * checks call Evaluate or ValueText directly and need no frame. Others move time on with Run or
 * Step, because they test the refresh rate or what the component's own update writes.
 */
#include "engine/base/date_time.h"
#include "engine/base/time_span.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/text.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/player_data_utils.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/game_data_display.h"
#include "game/screens/hud/goal_tracking_ui.h"
#include "game/screens/screens_test_fixture.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/level/game_level.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;

class HudWidgetsTest : public ScreensTest {
protected:
    // The base fixture is set up first and the day is started on top of it. Level() dereferences
    // _day.level, so it is for use after this point.
    void SetUp() override {
        ScreensTest::SetUp();
        StartDay();
    }
    GameLevel& Level() { return *_day.level; }
};

// Runs one tracker through a table of level states with Evaluate, then lets real frames pass to
// check the text that Update joins together.
TEST_F(HudWidgetsTest, GoalsReadTheLevelAndATimedDayEndingOnItsTimerCompletesItsTimeGoal) {
    Ref<GoalTrackingUI> goal = engine::SceneObject::Create("Goal")->AddComponent<GoalTrackingUI>();
    // The fields from timePerGame to state are written into the level; those from goalText on are
    // what Evaluate must return.
    struct Case {
        const char* name;
        GameStatisticType category;
        std::optional<float> timePerGame;
        float timer;
        std::optional<std::int32_t> customers;
        std::int32_t done;
        GameState state;
        std::string goalText;
        std::string progress;
        bool shown;
        bool completed;
        bool failed;
    };
    // The time rows differ in how the day ends. With a limit of 120, a timer at 120 leaves 0 s:
    // that completes the goal in state Finished but fails it in Interrupted, while an interruption
    // at 60 still has 60 s left and completes it. The profit row sets no goal or income of its
    // own, so it relies on the day starting with both at 0.
    const Case cases[] = {
        {"time in play",
         GameStatisticType::Time,
         120.0f,
         30.4f,
         {},
         0,
         GameState::Started,
         "120s",
         "90s",
         true,
         false,
         false},
        {"no timer",
         GameStatisticType::Time,
         std::nullopt,
         5.0f,
         {},
         0,
         GameState::Started,
         "\u221E",
         "\u221E",
         true,
         false,
         false},
        {"timer ran out",
         GameStatisticType::Time,
         120.0f,
         120.0f,
         {},
         0,
         GameState::Finished,
         "120s",
         "0s",
         true,
         true,
         false},
        {"stopped early",
         GameStatisticType::Time,
         120.0f,
         60.0f,
         {},
         0,
         GameState::Interrupted,
         "120s",
         "60s",
         true,
         true,
         false},
        {"stopped at the end",
         GameStatisticType::Time,
         120.0f,
         120.0f,
         {},
         0,
         GameState::Interrupted,
         "120s",
         "0s",
         true,
         false,
         true},
        {"no profit goal",
         GameStatisticType::Profit,
         {},
         0.0f,
         {},
         0,
         GameState::Started,
         "0",
         "0",
         false,
         true,
         false},
        {"3 of 5 customers",
         GameStatisticType::CustomersCount,
         {},
         0.0f,
         5,
         3,
         GameState::Started,
         "",
         "3",
         true,
         false,
         false},
        {"5 of 5 customers",
         GameStatisticType::CustomersCount,
         {},
         0.0f,
         5,
         5,
         GameState::Finished,
         "",
         "5",
         true,
         true,
         false},
        {"no count",
         GameStatisticType::CustomersCount,
         {},
         0.0f,
         {},
         5,
         GameState::Finished,
         "",
         "5",
         true,
         false,
         true},
        {"none", GameStatisticType::None, {}, 0.0f, {}, 0, GameState::Finished, "", "", true, false, true},
    };
    for (const Case& c : cases) {
        // The rows share one assertion block, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        goal->SetTrackingCategory(c.category);
        Level().SetTimePerGame(c.timePerGame);
        Level().SetCurrentTimer(c.timer);
        Level().SetCustomersCount(c.customers);
        Level().StageStatistics().CustomersDoneCount = c.done;
        // The state is set last, when the timer, limit and counts of the row are already in place.
        Level().SetCurrentGameState(c.state);
        const GoalTrackingUI::Goal result = goal->Evaluate(Level());
        EXPECT_EQ(result.goal, c.goalText);
        EXPECT_EQ(result.progress, c.progress);
        EXPECT_EQ(result.shown, c.shown);
        EXPECT_EQ(result.completed, c.completed);
        EXPECT_EQ(result.failed, c.failed);
        // The day goes back into play after each row, so the next row's setters and the frames run
        // after the loop do not act on an ended day.
        Level().SetCurrentGameState(GameState::Started);
    }

    // With only a goal text and the progression on: "3/" for a customers goal.
    Ref<engine::TextGraphic> text = engine::SceneObject::Create("GoalText")->AddComponent<engine::Text>();
    // No progress text is set, which is the condition for Update to put the progress in front of
    // the goal. A customers goal has no goal text, so nothing follows the slash.
    goal->SetTextGoal(text);
    goal->SetDisplayProgression(true);
    goal->SetTrackingCategory(GameStatisticType::CustomersCount);
    Level().SetCustomersCount(5);
    Level().StageStatistics().CustomersDoneCount = 3;
    SetTimeScale(0.0f); // refreshes on real time, also while paused
    // At the default rate of 10 a step lasts 0.1 s, so 0.2 s is long enough for a refresh to come
    // due.
    Run(0.2);
    EXPECT_EQ(text->text(), "3/");
}

// Covers the refresh rate and format of GameDataDisplay through its text, then the values of
// single labels through ValueText, and last the labels of ResourceDisplay.
TEST_F(HudWidgetsTest, DisplaysRefreshAtTheirRateAndWriteTheirLabels) {
    Ref<engine::SceneObject> object = engine::SceneObject::Create("Display");
    Ref<engine::Text> text = object->AddComponent<engine::Text>();
    Ref<GameDataDisplay> display = object->AddComponent<GameDataDisplay>();
    display->SetText(text);
    // The count is 4 before any frame runs, so an empty text after the first second shows that no
    // refresh happened, not that there was nothing to write.
    Level().StageStatistics().CustomersDoneCount = 4;
    display->SetLabel(GameLevelDataLabel::StageCustomerCount);

    display->SetUpdateFPS(0);
    Run(1.0);
    EXPECT_EQ(text->text(), "") << "a rate of 0 never refreshes";
    display->SetUpdateFPS(-1);
    // A single frame is enough here, since a negative rate does not wait for an interval.
    Step();
    EXPECT_EQ(text->text(), "4") << "a negative rate refreshes every frame";
    display->DisplayFormat().SetDefaultText("Served: {0}");
    // The count changes together with the format, so "Served: 5" proves that both the new value
    // and the new format were read.
    Level().StageStatistics().CustomersDoneCount = 5;
    Step();
    EXPECT_EQ(text->text(), "Served: 5");
    display->DisplayFormat().SetDefaultText("");

    struct Case {
        GameLevelDataLabel label;
        std::string expected;
    };
    // 75 seconds are one minute and 15 seconds, hence "1m15s" in the table.
    Level().SetCurrentTimer(75.0f);
    Level().StageStatistics().WrongBagCount = 2;
    const Case cases[] = {
        {GameLevelDataLabel::StageTimePlayed, "1m15s"},
        {GameLevelDataLabel::StageTimeLeft, GameManager::HasStageTimer() ? "" : "-"},
        {GameLevelDataLabel::StageWrongBagCount, "2"},
        {GameLevelDataLabel::StageAverageCustomerSatisfaction, ""},
    };
    for (const Case& c : cases) {
        // The "-" is expected for a day without a stage timer, so this row is passed over when
        // there is one.
        if (c.label == GameLevelDataLabel::StageTimeLeft && GameManager::HasStageTimer())
            continue;
        display->SetLabel(c.label);
        EXPECT_EQ(display->ValueText(), c.expected) << static_cast<int>(c.label);
    }

    Ref<ResourceDisplay> resource = engine::SceneObject::Create("Resource")->AddComponent<ResourceDisplay>();
    PlayerData& record = GameManager::GlobalPlayerData();
    PlayerDataUtils::SetResourceOrCreate(&record, PlayerDataResources::Coin, 1500.0);
    // The expected coin text comes from the same formatter and culture as the game uses, so the
    // check holds whatever separators that culture has.
    const struct {
        PlayerDataResources label;
        std::string expected;
    } resources[] = {
        {PlayerDataResources::Coin, Utils::NumberToStringFilter(1500.0, &GameManager::CurrentCulture())},
        {PlayerDataResources::StageTimePlayed, "\u221E"},
        {PlayerDataResources::BattlePassLevel, ""},
    };
    // Without a time limit the StageTimePlayed resource reads as infinity, so the limit has to be
    // cleared before the loop.
    Level().SetTimePerGame(std::nullopt);
    for (const auto& c : resources) {
        resource->SetLabel(c.label);
        EXPECT_EQ(resource->ValueText(), c.expected) << static_cast<int>(c.label);
    }
    // An end time five minutes ahead keeps the infinite lives running while the label is read.
    record.SetTimeUntilNoInifiniteLives(engine::DateTime::Now() + engine::TimeSpan::FromMinutes(5));
    resource->SetLabel(PlayerDataResources::LivesCount);
    EXPECT_EQ(resource->ValueText(), "\u221E") << "infinite lives";
}

// Follows the icon list of CustomerUI while needs are added and one is taken away, and checks that
// the icons left over are the same objects as before.
TEST_F(HudWidgetsTest, CustomerIconsFollowTheExtraNeedsInOrder) {
    Ref<Customer> customer = engine::SceneObject::Create("Customer")->AddComponent<Customer>();
    Ref<engine::SceneObject> iconTemplate = engine::SceneObject::Create("Icon");
    Ref<CustomerNeedsUI> icon = iconTemplate->AddComponent<CustomerNeedsUI>();
    Ref<engine::SceneObject> overhead = engine::SceneObject::Create("Overhead");
    Ref<CustomerUI> ui = overhead->AddComponent<CustomerUI>();
    ui->SetCustomerNeedsUITemplate(icon);
    ui->SetParentCustomer(customer);
    // Builds an out-of-stock need for one piece of the given goods; the goods name is what tells
    // the icons apart at the end.
    const auto need = [](const char* goods, NeedsState state) {
        CustomerNeeds n;
        n.type = CustomerNeedsType::OutOfStockItem;
        n.item = GoodsItem(goods, 1);
        n.state = state;
        return n;
    };
    customer->AdditionalNeeds() = {need("milk", NeedsState::None), need("bread", NeedsState::Failed),
                                   need("tea", NeedsState::None)};
    Step();
    // This stops the test on a wrong size, since the next line indexes the list.
    ASSERT_EQ(ui->ListNeedsUI().size(), 3u);
    // The bread icon is kept by reference, so the later comparison can tell a reused icon from a
    // newly made one with the same content.
    const Ref<CustomerNeedsUI> second = ui->ListNeedsUI()[1];
    EXPECT_EQ(second->ParentCustomer(), customer);
    // Removing milk from the front moves bread from index 1 to 0 and tea from 2 to 1; the icons
    // must shift in the same way.
    customer->AdditionalNeeds().erase(customer->AdditionalNeeds().begin());
    Step();
    ASSERT_EQ(ui->ListNeedsUI().size(), 2u);
    EXPECT_EQ(ui->ListNeedsUI()[0], second) << "the first icon goes; the others stay in order";
    EXPECT_EQ(ui->ListNeedsUI()[0]->Needs()->item, GoodsItem("bread", 1));
    EXPECT_EQ(ui->ListNeedsUI()[1]->Needs()->item, GoodsItem("tea", 1));
}

} // namespace
} // namespace Velmont::Stockvale::testing
