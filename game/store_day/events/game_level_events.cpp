// GameLevel: the day's random events: the schedule built at set-up, the countdown while no event is
// alive, spawning, the player's tap that opens the event, and the worker summoned and sent back.

#include "engine/runtime/time.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/transform.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/customers/npc.h"
#include "game/store_day/events/event_schedule.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/level/tutorial_runner_hooks.h"

namespace Velmont::Stockvale {

void GameLevel::BuildRandomEventSchedule(std::int32_t level) {
    _listWillSpawnEvents =
        BuildEventSchedule(level, GameManager::GetRandomEventListByLevel(level), GameManager::GetEventsCount(level),
                           GameManager::GetMustHaveEventAtLevel(level), EventScheduleGenerator::Engine());
}

void GameLevel::CountdownRandomEvent(bool ready) {
    if (_listWillSpawnEvents.empty() || GameLevelEvent::Instance())
        return;
    EventSpawning& next = _listWillSpawnEvents.front();
    next.TimeLeft -= engine::Time::deltaTime();
    // A due entry waits, its time still falling, for a frame in which the cart is unloaded.
    if (next.TimeLeft > 0.0f || !ready)
        return;
    const engine::Ref<GameLevelEvent> eventTemplate = next.Event;
    _listWillSpawnEvents.erase(_listWillSpawnEvents.begin());
    SpawnRandomEvent(eventTemplate);
}

void GameLevel::SpawnRandomEvent(const engine::Ref<GameLevelEvent>& eventTemplate) {
    if (!eventTemplate.IsAlive())
        return;
    const engine::Ref<GameLevelEvent> instance = engine::Instantiate(eventTemplate);
    if (instance.IsAlive() && instance->NeedsWorkerNotification())
        SummonWorker();
    TutorialRunnerHooks::ResetAllTimeToShow();
}

void GameLevel::HandleRandomAction() {
    const engine::Ref<GameLevelEvent> event = GameLevelEvent::Instance();
    if (!event.IsAlive())
        return;
    SetIsInPlayArea(event->IsInPlayArea());
    event->OpenMiniGame();
}

void GameLevel::SummonWorker() {
    if (!_worker.IsAlive() || _worker->IsPanic())
        return;
    _worker->SetIsPanic(true);
    if (_workerPanicPos.IsAlive())
        _worker->SetTargetPosition(_workerPanicPos->position());
}

void GameLevel::ReturnWorker() {
    if (!_worker.IsAlive() || !_worker->IsPanic())
        return;
    _worker->SetIsPanic(false);
    if (_workerIdlePos.IsAlive())
        _worker->SetTargetPosition(_workerIdlePos->position());
}

} // namespace Velmont::Stockvale
