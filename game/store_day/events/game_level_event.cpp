/*
 * Carries the life shared by random events. Opening one marks it started and requests its
 * tutorial; each update asks the derived class whether its game is solved, counts real time while
 * it is, passes the answer to the done panel and then runs the derived class's own step.
 */
#include "game/store_day/events/game_level_event.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"

#include <algorithm>
#include <utility>

namespace Velmont::Stockvale {

GameLevelEvent::GameLevelEvent() = default;

void GameLevelEvent::Reflect(engine::TypeBuilder<GameLevelEvent>& type) {
    type.Base<engine::Behaviour>()
        .Field("_tutorialGUID", &GameLevelEvent::_tutorialGUID)
        .Field("_expectedEventDuration", &GameLevelEvent::_expectedEventDuration)
        .Field("_doneTime", &GameLevelEvent::_doneTime)
        .Field("_doneUI", &GameLevelEvent::_doneUI)
        .Field("_triggerButtonPosition", &GameLevelEvent::_triggerButtonPosition)
        .Field("_currentDoneTime", &GameLevelEvent::_currentDoneTime)
        .Method("OpenMiniGame", &GameLevelEvent::OpenMiniGame);
}

void GameLevelEvent::SetDoneUI(engine::Ref<UIBase> value) {
    _doneUI = std::move(value);
}

void GameLevelEvent::SetClickablePosition(engine::Ref<engine::Transform> value) {
    _triggerButtonPosition = std::move(value);
}

bool GameLevelEvent::IsDone() const {
    // The counted time is kept if a solved game becomes unsolved, so the timer alone would not be
    // enough.
    return IsGameDone() && _currentDoneTime >= _doneTime;
}

void GameLevelEvent::SetTutorialGUID(std::string value) {
    _tutorialGUID = std::move(value);
}

void GameLevelEvent::SetExpectedEventDuration(float value) {
    // The schedule adds this duration to the next entry's time, so a negative one would pull that
    // event forward.
    _expectedEventDuration = std::max(value, 0.0f);
}

void GameLevelEvent::OpenMiniGame() {
    _started = true;
    GameManager::ShowTutorial(TutorialGUID(), false);
}

void GameLevelEvent::Update() {
    // Asked once, so the timer and the panel agree within the frame; a change made in UpdateEvent
    // shows in the next one.
    const bool gameDone = IsGameDone();
    if (gameDone)
        _currentDoneTime += engine::Time::unscaledDeltaTime();
    if (UIBase* doneUI = _doneUI.TryGet())
        doneUI->SetIsShown(gameDone);
    UpdateEvent();
}

void GameLevelEvent::LateUpdate() {
    LateUpdateEvent();
}

void EventSpawning::Reflect(engine::TypeBuilder<EventSpawning>& type) {
    type.Field("TimeLeft", &EventSpawning::TimeLeft).Field("Event", &EventSpawning::Event);
}

} // namespace Velmont::Stockvale
