/*
 * Checks the random events of a store day from the drawing of their schedule to their destruction.
 * The first tests call BuildEventSchedule directly with scripted draws, so order and times can be
 * worked out by hand; the next reads the schedule a day builds from the level database. The rest
 * run a level frame by frame: an entry counts down, an event is spawned from its template, a tap
 * opens it, and it goes once its game is done or the day ends. They reach the spawned event
 * through GameLevelEvent::Instance(), not through the template they made.
 */
#include "engine/reflect/type_builder.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/config/game_level_config_database.h"
#include "game/core/config/random_event_info.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/customers/item_receiver_customer.h"
#include "game/store_day/customers/npc.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/events/event_schedule.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/level_test_fixture.h"
#include "game/store_day/level/tutorial_runner_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::Vector3;

// Stands in for the concrete mini-game events: its game is done when told.
class TestEvent : public GameLevelEvent {
public:
    // The flags are registered because tests set inPlayArea and needsWorker on a template and then
    // expect the event spawned from it to behave accordingly.
    static void Reflect(engine::TypeBuilder<TestEvent>& type) {
        type.Base<GameLevelEvent>()
            .Field("inPlayArea", &TestEvent::inPlayArea)
            .Field("gameDone", &TestEvent::gameDone)
            .Field("needsWorker", &TestEvent::needsWorker);
    }
    bool inPlayArea = true;
    // Tests set this on the live event after the spawn; from then on the done time runs.
    bool gameDone = false;
    bool needsWorker = true;
    bool IsInPlayArea() const override { return inPlayArea; }
    void SetIsInPlayArea(bool value) override { inPlayArea = value; }
    bool IsGameDone() const override { return gameDone; }
    bool NeedsWorkerNotification() const override { return needsWorker; }
};

// Counts the resets so a test can tell whether a spawn got past its check for a missing template.
// It asks for no gameplay lock itself, so a lock seen on the item mover comes from the event.
class CountingRunner : public engine::Behaviour, public ITutorialRunner {
public:
    int resets = 0;
    bool NeedsLockGamePlay() const override { return false; }
    void ResetAllTimeToShow() override { ++resets; }
};

// Builds a template whose TestEvent has the given expected duration. The duration matters to the
// schedule, where it delays the entry appended after this one.
Ref<engine::SceneObject> MakeTemplate(const std::string& name, float duration, bool inPlayArea = true) {
    const Ref<engine::SceneObject> object = engine::SceneObject::CreateTemplate(name);
    const Ref<TestEvent> event = object->AddComponent<TestEvent>();
    event->SetExpectedEventDuration(duration);
    event->inPlayArea = inPlayArea;
    return object;
}

// Joins the template names with commas, so one string comparison covers both the order and the
// number of entries; an empty schedule gives an empty string. Each entry must have its Event set.
std::string Names(const std::vector<EventSpawning>& schedule) {
    std::string names;
    for (const EventSpawning& entry : schedule)
        names += (names.empty() ? "" : ",") + entry.Event->sceneObject().name();
    return names;
}

// Draws: each range call gives the next scripted fraction of its range; the shuffle reverses.
struct Script {
    // Used in turn and started over when they run out; with none given, each draw returns the
    // lower end of its range.
    std::vector<float> fractions;
    // The limits of each draw in call order. Its size is also the call counter that picks the
    // fraction.
    std::vector<std::pair<float, float>> ranges;
    // The range function captures this, so the Script has to outlive the generator and stay where
    // it is while the generator is in use.
    EventScheduleGenerator Generator() {
        return {[this](float min, float max) {
                    ranges.emplace_back(min, max);
                    // The range was just recorded, hence the minus one. With fractions 0, 0.5, 1
                    // and the range 5 to 7, the third call has size 3, takes index 2 and returns
                    // 7; a fourth call wraps to index 0 and returns 5.
                    const float f = fractions.empty() ? 0.0f : fractions[(ranges.size() - 1) % fractions.size()];
                    return min + (max - min) * f;
                },
                [](std::vector<EventSpawning>& list) { std::reverse(list.begin(), list.end()); }};
    }
};

class RandomEventsTest : public LevelTest {
protected:
    // The base registers the level's types first; TestEvent is added so that it can be used as a
    // component of the templates.
    void RegisterTypes(engine::TypeRegistry& registry) override {
        LevelTest::RegisterTypes(registry);
        registry.Register<TestEvent>("TestEvent");
    }
    Ref<TestEvent> LiveEvent() const { return GameLevelEvent::Instance().As<TestEvent>(); }
};

// A single template causes a single draw, whose limits are the gap range of the level. The ranges
// do not simply grow with the level: level 6 has 7 to 15, while level 7 goes back to 6 to 8.
TEST_F(RandomEventsTest, GapsAreDrawnFromTheRangeOfTheLevelsRow) {
    struct Case {
        int level;
        float min, max;
    };
    const Case cases[] = {{1, 5, 7},  {3, 5, 7},  {4, 6, 8},    {5, 6, 8},    {6, 7, 15},  {7, 6, 8},
                          {8, 7, 15}, {9, 7, 15}, {10, 10, 15}, {19, 10, 15}, {20, 9, 17}, {40, 9, 17}};
    const Ref<engine::SceneObject> a = MakeTemplate("A", 15.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Script script;
        BuildEventSchedule(c.level, {a}, 1, {}, script.Generator());
        // Has to stop the test on failure, since the next check reads the first element.
        ASSERT_EQ(script.ranges.size(), 1u);
        EXPECT_EQ(script.ranges[0], std::make_pair(c.min, c.max));
    }
}

TEST_F(RandomEventsTest, ScheduleIsShuffledTrimmedFromTheFrontWithTheMustHaveEventFirst) {
    const Ref<engine::SceneObject> a = MakeTemplate("A", 15.0f);
    const Ref<engine::SceneObject> b = MakeTemplate("B", 4.0f);
    const Ref<engine::SceneObject> c = MakeTemplate("C", 20.0f);
    const Ref<engine::SceneObject> empty = engine::SceneObject::CreateTemplate("No Event");
    // The null reference and the template without an event must give no entry and use up no draw;
    // otherwise B and C would get other fractions than the times below assume.
    const std::vector<Ref<engine::SceneObject>> templates = {a, {}, empty, b, c};
    struct Case {
        const char* name;
        int level;
        int count;
        Ref<engine::SceneObject> mustHave;
        const char* order;
        std::vector<float> times;
    };
    // Gaps at level 2 are 5 + 2 f; with fractions 0, 0.5, 1 they are 5, 6, 7, and each entry adds the
    // duration of the template appended before it: A 0 + 5, B 15 + 6, C 4 + 7. Reversed: C, B, A.
    const Case cases[] = {
        {"all kept", 2, 5, {}, "C,B,A", {11, 21, 5}},
        {"trimmed from the front", 2, 2, {}, "B,A", {21, 5}},
        {"must-have put in front", 2, 2, c, "C,B,A", {5 + 2 * 0.0f, 21, 5}},
        {"must-have kept in place", 2, 2, a, "B,A", {21, 5}},
        {"no events but the must-have", 2, 0, b, "B", {5}},
        {"no events", 2, 0, {}, "", {}},
        {"must-have time at level 15", 15, 0, b, "B", {8}},
        {"must-have time at level 25", 25, 0, b, "B", {9}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The first three fractions go to A, B and C. The fourth is for a must-have event that the
        // trim removed, and being 0 it yields the lower end of that event's own range.
        Script script{{0.0f, 0.5f, 1.0f, 0.0f}, {}};
        const std::vector<EventSpawning> schedule =
            BuildEventSchedule(k.level, templates, k.count, k.mustHave, script.Generator());
        EXPECT_EQ(Names(schedule), k.order);
        ASSERT_EQ(schedule.size(), k.times.size());
        // The times in the table are worked out for the gaps of level 2. The cases at other levels
        // keep only the must-have event, so its time is the one value to compare.
        if (k.level == 2) {
            for (std::size_t i = 0; i < schedule.size(); ++i)
                EXPECT_FLOAT_EQ(schedule[i].TimeLeft, k.times[i]) << i;
        } else {
            EXPECT_FLOAT_EQ(schedule[0].TimeLeft, k.times[0]) << "the lower end of the must-have range";
        }
    }
}

TEST_F(RandomEventsTest, TheDaySetUpBuildsTheScheduleFromTheLevelDatabase) {
    SetFinalLevel(10); // day level 11: one event; the row starting at 11 is the must-have
    // Adds a row to the level database that offers the event from the given level on. The rows
    // have to be in place before StartDay, which builds the schedule from them.
    const auto row = [this](const Ref<engine::SceneObject>& event, int level) {
        RandomEventInfo info;
        info.SetEvent(event);
        info.SetStartAtLevel(level);
        LevelDatabase().ListRandomEvents().push_back(info);
    };
    const Ref<engine::SceneObject> must = MakeTemplate("Must", 15.0f);
    row(MakeTemplate("A", 15.0f), 8);
    row(MakeTemplate("B", 15.0f), 9);
    row(must, 11);
    // Starts one level after the day's level 11, so it must not get into the schedule.
    row(MakeTemplate("Later", 15.0f), 12);
    StartDay();
    const std::vector<EventSpawning>& schedule = _day.level->ListWillSpawnEvents();
    ASSERT_FALSE(schedule.empty());
    EXPECT_EQ(schedule.front().Event->sceneObject().name(), "Must");
    // Kept by the trim, it has its scheduled time (15 + a gap of 10 to 15); put in front, one of 8 to 13.
    const float time = schedule.front().TimeLeft;
    // The real shuffle is random, so both outcomes are accepted. If Must ends up last, the trim to
    // one event keeps it and the size is 1; otherwise it is inserted before the one that was kept
    // and the size is 2.
    if (schedule.size() == 1u) {
        EXPECT_GE(time, 25.0f);
        EXPECT_LE(time, 30.0f);
    } else {
        ASSERT_EQ(schedule.size(), 2u);
        EXPECT_GE(time, 8.0f);
        EXPECT_LE(time, 13.0f);
    }
    for (const EventSpawning& entry : schedule)
        EXPECT_NE(entry.Event->sceneObject().name(), "Later");
}

TEST_F(RandomEventsTest, CountdownWaitsForTheReadyFlagAndStandsStillWhileAnEventLives) {
    StartDay();
    GameLevel& level = *_day.level;
    // Without a customer count and a time per game, neither limit cuts the day short while the
    // test runs.
    level.SetCustomersCount(std::nullopt);
    level.SetTimePerGame(std::nullopt);
    level.ListWillSpawnEvents() = {EventSpawning{0.2f, MakeTemplate("First", 15.0f)->GetComponent<TestEvent>()},
                                   EventSpawning{1.0f, MakeTemplate("Second", 15.0f)->GetComponent<TestEvent>()}};
    level.StartGame();
    // Takes the first entry from 0.2 to about -0.3 seconds, so it is due but still held back.
    Run(0.5);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet()) << "no customer is unloaded yet";
    EXPECT_LT(level.ListWillSpawnEvents().front().TimeLeft, 0.0f) << "a due entry's time keeps falling";

    // The first frame in which the current customer's cart holds no unmarked goods spawns it.
    bool spawnedWhenReady = false;
    // The condition is evaluated in the very frame in which the event appears, because the
    // customer may have moved on later. It records whether the current customer was then heading
    // for the cashier position.
    ASSERT_TRUE(StepUntil([&] {
        if (!GameLevelEvent::Instance().IsSet())
            return false;
        const Ref<Customer> current = level.CurrentCustomer();
        spawnedWhenReady = current && current->TargetPosition() == level.CustomerCashierPos()->position();
        return true;
    }));
    EXPECT_TRUE(spawnedWhenReady);
    // Compares only the start of the name, so a suffix added to the spawned copy does not matter.
    EXPECT_EQ(LiveEvent()->sceneObject().name().rfind("First", 0), 0u) << LiveEvent()->sceneObject().name();
    // Spawning removed the first entry, so the second one is now at the front.
    ASSERT_EQ(level.ListWillSpawnEvents().size(), 1u);

    Run(3.0);
    // Still the full 1.0: the second entry did not count down while the first was waiting either,
    // as only the front entry runs.
    EXPECT_FLOAT_EQ(level.ListWillSpawnEvents().front().TimeLeft, 1.0f) << "stands still while an event lives";
    LiveEvent()->gameDone = true;
    // Just over the three seconds of done time, which leaves a little time for the next entry to
    // start counting.
    Run(3.1);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet()) << "destroyed DoneTime seconds after its game was done";
    EXPECT_LT(level.ListWillSpawnEvents().front().TimeLeft, 1.0f) << "counting again";
}

// The time scale is set to 0 before the game is done, so only unscaled time can move the done
// timer. It is checked on both sides of three seconds: at 2.9 the event lives and shows its panel,
// at 3.1 it is gone.
TEST_F(RandomEventsTest, DoneTimerRunsOnRealTimeWithTheDonePanel) {
    StartDay();
    GameLevel& level = *_day.level;
    level.SetCustomersCount(std::nullopt);
    level.SetTimePerGame(std::nullopt);
    level.StartGame();
    const Ref<engine::SceneObject> eventTemplate = MakeTemplate("Event", 15.0f);
    const Ref<UIBase> panel = engine::SceneObject::Create("Done Panel")->AddComponent<UIBase>();
    // Set on the template before the spawn, so that the live event refers to this same panel.
    eventTemplate->GetComponent<TestEvent>()->SetDoneUI(panel);
    level.SpawnRandomEvent(eventTemplate->GetComponent<TestEvent>());
    Step();
    EXPECT_FALSE(panel->IsShown()) << "hidden while the game runs";
    SetTimeScale(0.0f);
    LiveEvent()->gameDone = true;
    Run(2.9);
    ASSERT_TRUE(LiveEvent().IsAlive());
    EXPECT_TRUE(panel->IsShown());
    EXPECT_NEAR(LiveEvent()->CurrentDoneTime(), 2.9f, 1e-4f);
    EXPECT_FALSE(LiveEvent()->IsDone());
    Run(0.2);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet()) << "gone at time scale 0";
}

// One level goes through all the cases, so each case also relies on the previous one having left
// no live event and on StartGame beginning the day again.
TEST_F(RandomEventsTest, TheEventIsDestroyedWhenTheDayEndsInAnyState) {
    struct Case {
        const char* name;
        bool opened, gameDone, stop;
    };
    const Case cases[] = {
        {"spawned, day over by its timer", false, false, false},
        {"opened, day over by its timer", true, false, false},
        {"game done, day over by its timer", true, true, false},
        {"spawned, day stopped", false, false, true},
        {"game done, day stopped", true, true, true},
    };
    StartDay();
    GameLevel& level = *_day.level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level.SetTimePerGame(5.0f);
        level.SetCustomersCount(std::nullopt);
        level.StartGame(); // a new start after the day ended restarts it
        level.SpawnRandomEvent(MakeTemplate("Event", 15.0f)->GetComponent<TestEvent>());
        Step();
        if (c.opened)
            level.HandleRandomAction();
        // Assigned after the optional tap, which opens the event while its game is still running.
        LiveEvent()->gameDone = c.gameDone;
        if (c.stop)
            level.StopGame();
        else
            Run(5.0);
        // The stopped cases have run no frame since StopGame, so this one lets the end of the day
        // take effect before the checks.
        Step();
        EXPECT_TRUE(level.IsGameFinished());
        EXPECT_FALSE(GameLevelEvent::Instance().IsSet());
    }
}

// Follows one event of the sort area from spawn to return: worker called, counter locked, camera
// moved by the tap, then all of it undone after the event is gone. A last event that needs no
// worker shows that the call depends on the event.
TEST_F(RandomEventsTest, SpawnSummonsTheWorkerAndATapMovesTheCameraAndOpensTheEvent) {
    StartDay();
    GameLevel& level = *_day.level;
    level.SetCustomersCount(std::nullopt);
    level.SetTimePerGame(std::nullopt);
    const Ref<NotificationWorker> worker = engine::SceneObject::Create("Worker")->AddComponent<NotificationWorker>();
    const Ref<engine::SceneObject> panic = engine::SceneObject::Create("Panic");
    panic->transform().SetPosition(Vector3(2.0f, -3.0f, 0.0f));
    const Ref<engine::SceneObject> idle = engine::SceneObject::Create("Idle");
    idle->transform().SetPosition(Vector3(6.0f, -3.0f, 0.0f));
    level.SetWorker(worker);
    level.SetWorkerPanicPos(panic->transform());
    level.SetWorkerIdlePos(idle->transform());
    const Ref<CountingRunner> runner = engine::SceneObject::Create("Runner")->AddComponent<CountingRunner>();
    // The hook is static, so the lambda keeps its own reference to the runner instead of pointing
    // at the local variable.
    TutorialRunnerHooks::SetTutorialRunner([runner] { return Ref<ITutorialRunner>(runner); });
    const Ref<ItemMover> mover = engine::SceneObject::Create("Item Mover")->AddComponent<ItemMover>();
    level.StartGame();

    level.SpawnRandomEvent({});
    EXPECT_EQ(runner->resets, 0) << "a missing template does nothing";
    Step();
    EXPECT_FALSE(mover->LockGameplay());
    level.HandleRandomAction(); // no event: nothing

    // The false puts the event outside the play area; the lock on the counter and the camera's
    // move to the sort area both follow from it.
    const Ref<engine::SceneObject> eventTemplate = MakeTemplate("Sort", 15.0f, false);
    eventTemplate->GetComponent<TestEvent>()->SetTutorialGUID("0f8fad5b-d9cb-469f-a165-70867728950e");
    level.SpawnRandomEvent(eventTemplate->GetComponent<TestEvent>());
    EXPECT_EQ(runner->resets, 1);
    EXPECT_TRUE(worker->IsPanic());
    EXPECT_EQ(worker->TargetPosition(), panic->transform().position());
    Step();
    EXPECT_TRUE(mover->LockGameplay()) << "an event of the sort area locks the counter";

    // The same call did nothing above because no event was alive. Now it starts the event, records
    // its tutorial as shown and leaves the play area.
    level.HandleRandomAction();
    EXPECT_TRUE(LiveEvent()->Started());
    EXPECT_TRUE(GameManager::HasTutorialShown("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_FALSE(level.IsInPlayArea());
    EXPECT_EQ(_station.cameraControl->CurrentArea(), _station.sortArea);

    LiveEvent()->gameDone = true;
    Run(3.1);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet());
    // The worker and the camera are sent back in a frame that finds no live event, so one more
    // frame is run after the destruction.
    Step();
    EXPECT_FALSE(worker->IsPanic()) << "sent back once no event is alive";
    EXPECT_EQ(worker->TargetPosition(), idle->transform().position());
    EXPECT_TRUE(level.IsInPlayArea()) << "back at the counter: the mover holds nothing";
    EXPECT_EQ(_station.cameraControl->CurrentArea(), _station.gameplayArea);

    const Ref<engine::SceneObject> quiet = MakeTemplate("Scale", 15.0f);
    quiet->GetComponent<TestEvent>()->needsWorker = false;
    level.SpawnRandomEvent(quiet->GetComponent<TestEvent>());
    EXPECT_FALSE(worker->IsPanic()) << "an event that needs no worker leaves the worker alone";
}

} // namespace
} // namespace Velmont::Stockvale::testing
