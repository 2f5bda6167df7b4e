/*
 * Starts, opens and finishes the three puzzle events of a level. Each StartEvent first runs the
 * base version, which spawns the puzzle, and then hides the trigger or breaks a machine.
 * IsGameDone reads the spawned puzzle; in the scale and broken-machine events a true answer also
 * mends the machine, so asking has a side effect although the method is const.
 */
#include "game/store_day/minigames/standalone_mini_game_event.h"

#include "game/store_day/drag/item_drag_receiver.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/store_day_screen_hooks.h"
#include "game/store_day/minigames/sort_game.h"
#include "game/store_day/minigames/ui_electronic_puzzle.h"
#include "game/store_day/minigames/ui_repair_scale_puzzle.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"

namespace Velmont::Stockvale {

// --- SortMiniGameEvent ---

void SortMiniGameEvent::Reflect(engine::TypeBuilder<SortMiniGameEvent>& type) {
    ReflectBase(type);
}

// A board without shelves reports itself complete, so both flags must be set before its answer
// counts. Started() is set on opening, isStarted by the routine once its waits are over.
bool SortMiniGameEvent::IsGameDone() const {
    const SortGameLevel* board = CurrentGame().TryGet();
    return Started() && isStarted && board != nullptr && board->IsCompleted();
}

void SortMiniGameEvent::StartEvent() {
    StandaloneMiniGameEvent::StartEvent();
    if (UIBase* trigger = TriggerUI().TryGet())
        trigger->SetIsShown(false);
    isStarted = false;
    // The routine outlives this call, so it gets a Ref it can test later instead of a bare this.
    StartRoutine(WaitAndOpen(engine::Ref<SortMiniGameEvent>(this)));
}

// The event is marked as started even when the level is missing or the camera is in the play area;
// the panel then stays hidden.
void SortMiniGameEvent::OpenMiniGame() {
    SetStarted(true);
    const engine::Ref<GameLevel> level = GameLevel::Instance();
    if (level.IsAlive() && !level->IsInPlayArea())
        StandaloneMiniGameEvent::OpenMiniGame();
}

engine::Routine SortMiniGameEvent::WaitAndOpen(engine::Ref<SortMiniGameEvent> event) {
    while (StoreDayScreenHooks::IsShowingPictureTutorial())
        co_await engine::NextFrame{};
    while (true) {
        // The level is looked up again on each pass, so one that appears later is still found.
        const engine::Ref<GameLevel> level = GameLevel::Instance();
        if (level.IsAlive() && !level->IsInPlayArea())
            break;
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{1.0f};
    // The event may have been destroyed during the waits, in which case nothing is opened.
    if (SortMiniGameEvent* live = event.TryGet()) {
        live->isStarted = true;
        live->OpenMiniGame();
    }
}

// --- ScaleMiniGameEvent ---

namespace {

engine::Ref<ItemReceiver_Scale> FindScale() {
    return ItemDragReceiver::Find<ItemReceiver_Scale>();
}

} // namespace

void ScaleMiniGameEvent::Reflect(engine::TypeBuilder<ScaleMiniGameEvent>& type) {
    ReflectBase(type);
}

bool ScaleMiniGameEvent::CanStart() const {
    return FindScale().IsAlive();
}

bool ScaleMiniGameEvent::IsGameDone() const {
    if (!Started())
        return false;
    const UIRepairScalePuzzle* dial = CurrentGame().TryGet();
    if (dial == nullptr || !dial->IsGameWon())
        return false;
    // A scale that has gone in the meantime does not hold up the event: a won dial is enough to
    // finish it.
    if (ItemReceiver_Scale* scale = FindScale().TryGet())
        scale->SetIsBroken(false);
    return true;
}

void ScaleMiniGameEvent::StartEvent() {
    StandaloneMiniGameEvent::StartEvent();
    if (!CurrentGame().IsAlive())
        return;
    if (ItemReceiver_Scale* scale = FindScale().TryGet())
        scale->SetIsBroken(true);
}

// --- BrokenMachineMiniGameEvent ---

void BrokenMachineMiniGameEvent::Reflect(engine::TypeBuilder<BrokenMachineMiniGameEvent>& type) {
    ReflectBase(type);
    type.Field("receiver", &BrokenMachineMiniGameEvent::receiver);
}

// The wiring alone decides; unlike the other two events, this one does not ask Started().
bool BrokenMachineMiniGameEvent::IsGameDone() const {
    const UIElectronicPuzzle* puzzle = CurrentGame().TryGet();
    if (puzzle == nullptr || !puzzle->CheckGameComplete())
        return false;
    if (ItemDragReceiver* machine = receiver.TryGet())
        machine->SetIsBroken(false);
    return true;
}

void BrokenMachineMiniGameEvent::StartEvent() {
    StandaloneMiniGameEvent::StartEvent();
    UIBase* trigger = TriggerUI().TryGet();
    // The trigger marks the broken machine for the player, so without a trigger no machine is
    // broken.
    if (trigger == nullptr || !CurrentGame().IsAlive())
        return;
    const std::vector<engine::Ref<ItemDragReceiver>> machines =
        ItemDragReceiver::FindAll<ItemDragReceiver>([](const engine::Ref<ItemDragReceiver>& candidate) {
            return candidate.As<ItemReceiver_Cashier>().IsAlive() ||
                   candidate.As<ItemReceiver_PriceTagScanner>().IsAlive() ||
                   candidate.As<ItemReceiver_Scale>().IsAlive();
        });
    // The choice is kept in the field so that IsGameDone mends the same machine that was broken
    // here.
    receiver = Kestrov::EngineExtension::EngineRandomHelper::RandomInSet(machines, 0);
    if (ItemDragReceiver* machine = receiver.TryGet()) {
        trigger->transform().SetPosition(machine->transform().position());
        machine->SetIsBroken(true);
    }
}

} // namespace Velmont::Stockvale
