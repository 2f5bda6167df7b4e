// The mini-game events and the fire event in a running day: each breaks, opens and repairs as it
// should, played by taps, drags and the items' own operations; and a day with each of them.

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/events/event_system.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/camera/camera_area.h"
#include "game/store_day/camera/camera_control.h"
#include "game/store_day/events/fire_event.h"
#include "game/store_day/events/map_object.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/level_test_fixture.h"
#include "game/store_day/level/store_day_level.h"
#include "game/store_day/minigames/mini_game_templates.h"
#include "game/store_day/minigames/mini_game_test_fixture.h"
#include "game/store_day/minigames/sort_game.h"
#include "game/store_day/minigames/standalone_mini_game_event.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"
#include "game/store_day/station/checkout_station.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Velmont::Stockvale::testing {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

// The shared moves of the mini-games, under this suite's name.
class MiniGameEventsTest : public MiniGameTest {};

// Follows the event from spawning through an early win that must not count to opening and removal.
// The scale is broken once the event has spawned, and is repaired one step after opening because
// the dial has already been won by then.
TEST_F(MiniGameEventsTest, TheScaleEventBreaksTheScaleUntilTheDialIsWon) {
    GameLevel& level = StartRunningDay();
    const Ref<ItemReceiver_Scale> scale = _station.scale;
    const Ref<ScaleMiniGameEvent> eventTemplate = BuildScaleEventTemplate();
    EXPECT_TRUE(eventTemplate->CanStart());
    // The level is given the template; the running event is a separate object, looked up with Live
    // after a step.
    level.SpawnRandomEvent(eventTemplate);
    Step();
    const Ref<ScaleMiniGameEvent> event = Live<ScaleMiniGameEvent>();
    ASSERT_TRUE(event.IsAlive());
    EXPECT_FALSE(event->NeedsWorkerNotification());
    ASSERT_TRUE(event->CurrentGame().IsAlive());
    EXPECT_EQ(event->CurrentGame()->transform().parent(), event->GameplayUIParent().TryGet());
    EXPECT_TRUE(scale->IsBroken());
    EXPECT_FALSE(event->MiniGameUIParent()->IsShown());

    // Until opened the puzzle's panel is inactive: taps on the day below reach no dial.
    UIRepairScalePuzzle& dial = *event->CurrentGame();
    EXPECT_EQ(dial.PointerSpeed(), MiniGameContent::kDialPointerSpeed);
    EXPECT_FALSE(event->MiniGameUIParent()->sceneObject().ActiveSelf());
    for (int tap = 0; tap < 5; ++tap)
        Tap(Vector2(1.0f, 1.0f));
    // Five taps leave both the game count and the pointer angle at zero, so the dial neither
    // counted a round nor turned.
    EXPECT_EQ(dial.CurrentGameCount(), 0);
    EXPECT_EQ(dial.Pointer->localEulerAngles().z, 0.0f);

    // Won before the event is opened (its panel made active by other means): not done; the scale
    // stays broken.
    event->MiniGameUIParent()->sceneObject().SetActive(true);
    // Gives the newly activated dial the frame in which it sets itself up; without it WinDial
    // would play a dial that is not ready.
    Step();
    WinDial(dial);
    ASSERT_TRUE(dial.IsGameWon());
    EXPECT_FALSE(event->IsGameDone());
    EXPECT_TRUE(scale->IsBroken());

    // HandleRandomAction opens the waiting event: it starts, its trigger hides and its panel
    // shows. The camera stays at the counter, unlike with the sort event.
    level.HandleRandomAction();
    EXPECT_TRUE(level.IsInPlayArea());
    EXPECT_TRUE(event->Started());
    EXPECT_FALSE(event->TriggerUI()->IsShown());
    EXPECT_TRUE(event->MiniGameUIParent()->IsShown());
    Step();
    EXPECT_FALSE(scale->IsBroken());
    // A finished event does not have to vanish at once; after 3.1 seconds no instance may be left.
    Run(3.1);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet());
}

TEST_F(MiniGameEventsTest, AScaleEventWithoutADialBreaksNothingAndIsNeverDone) {
    GameLevel& level = StartRunningDay();
    const Ref<ScaleMiniGameEvent> eventTemplate = BuildScaleEventTemplate();
    // Cleared on the template before spawning, so the live event has no dial to choose.
    eventTemplate->ListPuzzleTemplates().clear();
    level.SpawnRandomEvent(eventTemplate);
    Step();
    const Ref<ScaleMiniGameEvent> event = Live<ScaleMiniGameEvent>();
    ASSERT_TRUE(event.IsAlive());
    EXPECT_FALSE(event->CurrentGame().IsSet());
    EXPECT_FALSE(_station.scale->IsBroken()) << "nothing could repair it";
    level.HandleRandomAction();
    // Five seconds is well past the 3.1 in which a finished event goes, so an instance still
    // present confirms that it was not done.
    Run(5.0);
    EXPECT_FALSE(event->IsGameDone());
    EXPECT_TRUE(GameLevelEvent::Instance().IsSet());
}

// The machine is broken from spawning until the wiring is complete, and the event's trigger is
// placed on the machine it broke.
TEST_F(MiniGameEventsTest, TheBrokenMachineEventBreaksAMachineUntilTheWiringIsComplete) {
    GameLevel& level = StartRunningDay();
    level.SpawnRandomEvent(BuildBrokenMachineEventTemplate());
    Step();
    const Ref<BrokenMachineMiniGameEvent> event = Live<BrokenMachineMiniGameEvent>();
    ASSERT_TRUE(event.IsAlive());
    const Ref<ItemDragReceiver> machine = event->Receiver();
    ASSERT_TRUE(machine.IsAlive());
    // The test does not fix which machine breaks, so it accepts a cash register, a price tag
    // scanner or a scale.
    EXPECT_TRUE(machine.As<ItemReceiver_Cashier>().IsAlive() || machine.As<ItemReceiver_PriceTagScanner>().IsAlive() ||
                machine.As<ItemReceiver_Scale>().IsAlive());
    EXPECT_TRUE(machine->IsBroken());
    EXPECT_EQ(event->TriggerUI()->transform().position(), machine->transform().position());

    level.HandleRandomAction();
    Step();
    UIElectronicPuzzle& puzzle = *event->CurrentGame();
    SolveWiring(puzzle);
    EXPECT_TRUE(puzzle.CheckGameComplete());
    // The completed wiring is acted on in the next frame, so the machine is checked only after a
    // step.
    Step();
    EXPECT_FALSE(machine->IsBroken());
    Run(3.1);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet());
}

// Starting with final level 0 makes this day level 1, which counts as a tutorial map. The first
// half solves the easy puzzle; the second half empties the easy list and expects neither a puzzle
// nor a broken machine.
TEST_F(MiniGameEventsTest, InATutorialMapTheEasyPuzzleIsSpawned) {
    GameLevel& level = StartRunningDay(0);
    ASSERT_TRUE(GameManager::IsInTutorialMap());
    level.SpawnRandomEvent(BuildBrokenMachineEventTemplate());
    Step();
    const Ref<BrokenMachineMiniGameEvent> event = Live<BrokenMachineMiniGameEvent>();
    level.HandleRandomAction();
    Step();
    UIElectronicPuzzle& puzzle = *event->CurrentGame();
    // Two straight paths of five cells, from (0, 0) to (0, 4) and from (4, 0) to (4, 4), complete
    // the easy puzzle.
    DragPath(puzzle, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    DragPath(puzzle, {{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}});
    EXPECT_TRUE(puzzle.CheckGameComplete());

    // With an empty easy list nothing is spawned and the game never completes.
    Run(3.2);
    // The first event must be gone before the next is spawned, or the checks below could find the
    // old one.
    ASSERT_FALSE(GameLevelEvent::Instance().IsSet());
    const Ref<BrokenMachineMiniGameEvent> empty = BuildBrokenMachineEventTemplate();
    empty->ListEzPuzzleTemplates().clear();
    level.SpawnRandomEvent(empty);
    Step();
    EXPECT_FALSE(Live<BrokenMachineMiniGameEvent>()->CurrentGame().IsSet());
    EXPECT_FALSE(Live<BrokenMachineMiniGameEvent>()->Receiver().IsSet()) << "nothing broken without a puzzle";
    level.HandleRandomAction();
    // Longer than the 3.2 seconds that removed the solved event above, so this one is still there
    // because it never completed.
    Run(4.0);
    EXPECT_TRUE(GameLevelEvent::Instance().IsSet());
}

// The trigger is removed on the template, so the live event has nothing to show the player. It
// must then choose no receiver, and none in the scene may be broken.
TEST_F(MiniGameEventsTest, ABrokenMachineEventWithoutATriggerBreaksNothing) {
    GameLevel& level = StartRunningDay();
    const Ref<BrokenMachineMiniGameEvent> eventTemplate = BuildBrokenMachineEventTemplate();
    eventTemplate->SetTriggerUI({});
    level.SpawnRandomEvent(eventTemplate);
    Step();
    EXPECT_FALSE(Live<BrokenMachineMiniGameEvent>()->Receiver().IsSet());
    for (const Ref<ItemDragReceiver>& receiver : ItemDragReceiver::FindAll())
        EXPECT_FALSE(receiver->IsBroken()) << receiver->sceneObject().name();
}

TEST_F(MiniGameEventsTest, TheSortEventOpensASecondAfterTheCameraReachesTheSortArea) {
    GameLevel& level = StartRunningDay();
    level.SpawnRandomEvent(BuildSortEventTemplate(_station.sortArea->transform().position()));
    Step();
    const Ref<SortMiniGameEvent> event = Live<SortMiniGameEvent>();
    ASSERT_TRUE(event.IsAlive());
    ASSERT_TRUE(event->CurrentGame().IsAlive());
    EXPECT_FALSE(event->TriggerUI()->IsShown());
    // Two seconds without starting show that the event is not opened by time passing alone.
    Run(2.0);
    EXPECT_FALSE(event->Started()) << "waits for the camera";

    SortGameLevel& board = *event->CurrentGame();
    // Opening this event moves the camera from the counter to the sort area, so the level is no
    // longer in the play area.
    level.HandleRandomAction();
    EXPECT_FALSE(level.IsInPlayArea());
    EXPECT_EQ(_station.cameraControl->CurrentArea(), _station.sortArea);
    EXPECT_TRUE(event->MiniGameUIParent()->IsShown());
    // The board is solved straight after opening, to show that a completed board is not accepted
    // during the first second.
    SolveSortBoard(board);
    ASSERT_TRUE(board.IsCompleted());
    EXPECT_FALSE(event->IsGameDone()) << "sorted within the first second";
    Run(1.0);
    EXPECT_TRUE(event->IsGameDone());
    // Once the event is done the items can no longer be dragged, so the solved board cannot be
    // disturbed while the event waits to go.
    for (const Ref<Draggable_SortItem>& item : DraggableItem::FindAll<Draggable_SortItem>())
        EXPECT_FALSE(item->Draggable());
    Run(3.1);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet());
    // The camera's return is checked one step after the event has gone.
    Step();
    EXPECT_TRUE(level.IsInPlayArea()) << "the camera returns to the counter";
}

// The rows sit on both sides of each change: 7 and 8, 21 and 22, 34 and 35. The upper bound is
// exclusive, so {4, 7} means 4, 5 or 6 fires.
TEST_F(MiniGameEventsTest, FireCountByLevel) {
    const std::vector<std::pair<std::int32_t, std::pair<std::int32_t, std::int32_t>>> rows = {
        {1, {2, 4}}, {7, {2, 4}}, {8, {2, 5}}, {21, {2, 5}}, {22, {3, 6}}, {34, {3, 6}}, {35, {4, 7}}, {80, {4, 7}}};
    for (const auto& [level, range] : rows)
        EXPECT_EQ(FireEvent::FireCountRange(level), range) << "level " << level;
}

TEST_F(MiniGameEventsTest, FiresBurnOnPointsServingFireInTheEventsArea) {
    GameLevel& level = StartRunningDay(34); // day level 35: 4 to 6 fires
    // Eight points at x 0 to 7 may take a fire, more than the 6 that day level 35 can ask for, so
    // a lack of points does not limit the count.
    std::vector<Ref<MapObject>> serving;
    for (SupportEvents events : {SupportEvents::Fire, SupportEvents::Pet, SupportEvents::Machine, SupportEvents::Sort})
        for (int i = 0; i < 2; ++i)
            serving.push_back(MapPoint(events, true, Vector3(static_cast<float>(serving.size()), 3.0f, 0.0f)));
    std::set<float> refused;
    // These three kinds do not serve fire and stand at x 20, 21 and 22, so a fire wrongly put on
    // one fails the x < 8 check below.
    for (SupportEvents events : {SupportEvents::Scale, SupportEvents::Dirt, SupportEvents::IntrusiveAnimal}) {
        MapPoint(events, true, Vector3(20.0f + static_cast<float>(refused.size()), 3.0f, 0.0f));
        refused.insert(20.0f + static_cast<float>(refused.size()));
    }
    // This point serves fire but lies outside the checkout area; at x 40 it is caught by the same
    // check.
    MapPoint(SupportEvents::Fire, false, Vector3(40.0f, 3.0f, 0.0f));

    std::set<std::size_t> counts;
    // The number of fires is drawn anew for each event, so twenty spawns give 4, 5 and 6 ample
    // chance to appear at least once.
    for (int day = 0; day < 20; ++day) {
        level.SpawnRandomEvent(BuildFireEventTemplate(true));
        Step();
        const Ref<FireEvent> event = Live<FireEvent>();
        ASSERT_TRUE(event.IsAlive());
        counts.insert(event->ListFire().size());
        for (const Ref<ItemReceiver_Fire>& fire : event->ListFire()) {
            const float x = fire->transform().position().x;
            EXPECT_LT(x, 8.0f) << "only points serving fire in the checkout area";
        }
        // The event is destroyed instead of played, and the step lets that take effect before the
        // scene is searched for leftover fires.
        engine::Object::Destroy(event->sceneObject());
        Step();
        EXPECT_TRUE(ItemDragReceiver::FindAll<ItemReceiver_Fire>().empty()) << "fires go with their event";
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{4, 5, 6}));
}

// Takes one fire through its cases: an extinguisher that is not held, one held and then moved
// away, and one held to the end at half speed. Last, it checks that putting the fire out does not
// finish an event that was never opened.
TEST_F(MiniGameEventsTest, AHeldExtinguisherPutsTheFireOutOnScaledTime) {
    GameLevel& level = StartRunningDay();
    // The lowest range in FireCountByLevel starts at 2 fires, so getting one here shows that the
    // number of points caps the count.
    MapPoint(SupportEvents::Fire, true, Vector3(3.0f, 3.0f, 0.0f));
    level.SpawnRandomEvent(BuildFireEventTemplate(true));
    Step();
    const Ref<FireEvent> event = Live<FireEvent>();
    ASSERT_EQ(event->ListFire().size(), 1u) << "one point: one fire";
    const Ref<ItemReceiver_Fire> fire = event->ListFire()[0];
    std::vector<float> progress;
    // Records each reported progress value, so that the last one can be compared with the hover
    // time and the drop to zero on leaving is seen by listeners too.
    fire->OnHoveringEvent().AddListener([&progress](float value) { progress.push_back(value); });
    const Ref<DraggableFireExtinguisher> extinguisher = BuildFireExtinguisher(Vector3(-3.0f, 3.0f, 0.0f));
    Step();

    // Over the fire but not held: nothing.
    extinguisher->transform().SetPosition(fire->transform().position());
    Run(0.5);
    EXPECT_EQ(fire->CurrentHoverTime(), 0.0f);
    EXPECT_FALSE(extinguisher->HoverOnFire());

    extinguisher->OnItemPickUp();
    // The frames are 0.1 seconds long and the tolerance is about half of that, so counting one
    // frame too many or too few fails.
    Run(0.6, 0.1);
    EXPECT_NEAR(fire->CurrentHoverTime(), 0.6f, 0.051f);
    EXPECT_TRUE(extinguisher->HoverOnFire());
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 0.6f, 0.051f);
    extinguisher->transform().SetPosition(Vector3(-3.0f, 3.0f, 0.0f));
    Frames(2);
    EXPECT_EQ(fire->CurrentHoverTime(), 0.0f) << "progress is lost when it leaves";
    EXPECT_EQ(progress.back(), 0.0f);
    EXPECT_FALSE(extinguisher->HoverOnFire());

    // Half speed: the full second of scaled time again.
    GameManager::SetTargetTimeScale(0.5f);
    extinguisher->transform().SetPosition(fire->transform().position());
    // At half speed 1.5 seconds add only 0.75 of scaled time, short of the full second, so the
    // fire still burns. The 0.7 below brings the total to 2.2 seconds, or 1.1 scaled, and the fire
    // is out.
    Run(1.5, 0.1);
    EXPECT_TRUE(fire.IsAlive());
    EXPECT_FALSE(event->IsGameDone());
    Run(0.7, 0.1);
    EXPECT_FALSE(fire.IsAlive());
    // Back to normal speed before the event's closing wait, which would otherwise cover only half
    // as much scaled time.
    GameManager::SetTargetTimeScale(1.0f);
    extinguisher->OnItemPutDown();
    Step();
    EXPECT_FALSE(event->IsGameDone()) << "not opened yet";
    level.HandleRandomAction();
    Step();
    EXPECT_TRUE(event->IsGameDone());
    Run(3.1);
    EXPECT_FALSE(GameLevelEvent::Instance().IsSet());
}

// Plays the scale, machine, sort and fire events one after another in a single day, then lets the
// day run out. Each event must be gone before the next is spawned.
TEST_F(MiniGameEventsTest, ADayWithEachEventPlayedToItsEnd) {
    GameLevel& level = StartRunningDay();
    // The waits for the four events add up to about 16 seconds, so a 120 second day does not end
    // while they are played.
    level.SetTimePerGame(120.0f);
    level.StartGame();
    MapPoint(SupportEvents::Fire, true, Vector3(3.0f, 3.0f, 0.0f));
    MapPoint(SupportEvents::Fire, true, Vector3(5.0f, 3.0f, 0.0f));
    const Ref<DraggableFireExtinguisher> extinguisher = BuildFireExtinguisher(Vector3(-3.0f, 3.0f, 0.0f));
    Step();
    // Shared ending of each event: waits for the finished one to go, checks that none is left and
    // gives the level a frame before the next spawn.
    const auto finish = [&] {
        Run(3.2);
        EXPECT_FALSE(GameLevelEvent::Instance().IsSet());
        Step();
    };

    level.SpawnRandomEvent(BuildScaleEventTemplate());
    Step();
    level.HandleRandomAction();
    Step(); // the dial sets up on its first active frame
    WinDial(*Live<ScaleMiniGameEvent>()->CurrentGame());
    finish();
    EXPECT_FALSE(_station.scale->IsBroken());

    level.SpawnRandomEvent(BuildBrokenMachineEventTemplate());
    Step();
    // Taken while the event is live, because the event is gone by the time the repair is checked.
    const Ref<ItemDragReceiver> machine = Live<BrokenMachineMiniGameEvent>()->Receiver();
    level.HandleRandomAction();
    Step();
    SolveWiring(*Live<BrokenMachineMiniGameEvent>()->CurrentGame());
    finish();
    EXPECT_FALSE(machine->IsBroken());

    level.SpawnRandomEvent(BuildSortEventTemplate(_station.sortArea->transform().position()));
    Step();
    level.HandleRandomAction();
    SolveSortBoard(*Live<SortMiniGameEvent>()->CurrentGame());
    // A sorted board counts only after the first second, so this wait comes before the usual
    // closing one.
    Run(1.1);
    finish();
    EXPECT_TRUE(level.IsInPlayArea());

    level.SpawnRandomEvent(BuildFireEventTemplate(true));
    Step();
    // Opened before the fires are put out, so the event can finish once the last of them is gone.
    level.HandleRandomAction();
    extinguisher->OnItemPickUp();
    // Loops over a copy of the list, because putting a fire out may change the event's own list
    // during the loop.
    for (const Ref<ItemReceiver_Fire>& fire : std::vector<Ref<ItemReceiver_Fire>>(Live<FireEvent>()->ListFire())) {
        extinguisher->transform().SetPosition(fire->transform().position());
        // A little over the full second of hovering that a fire needs at normal speed.
        Run(1.2);
        EXPECT_FALSE(fire.IsAlive());
    }
    extinguisher->OnItemPutDown();
    finish();

    // Runs the whole day length again, so the day is over however much of it the events used.
    Run(120.0, 0.1);
    EXPECT_TRUE(level.IsGameFinished());
}

} // namespace
} // namespace Velmont::Stockvale::testing
