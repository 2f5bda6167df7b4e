#pragma once
// GameLevelEvent: the base of the random level events (a fire, a broken scale or machine, a shelf to
// sort). An event is a scene object made from a template; at most one is alive, found as Instance.
// It counts real seconds once its own game is done, shows its done panel meanwhile, and counts as
// done DoneTime real seconds later, so it ends on time even while the game runs at time scale 0; the
// level destroys it then, or when the day ends. EventSpawning is one entry of the level's schedule.
//
// Choices:
// - PlayTutorial hands the idle-hint runner a step the event owns (the steps are built on the
//   screens' tutorial base, above this library), or none; the runner never owns it.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/singleton_object.h"

#include <string>

namespace engine {
class Transform;
}

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class TutorialActions;

class GameLevelEvent : public SingletonObject<GameLevelEvent> {
public:
    static void Reflect(engine::TypeBuilder<GameLevelEvent>& type);

    bool Started() const noexcept { return _started; }
    float DoneTime() const noexcept { return _doneTime; }
    void SetDoneTime(float value) noexcept { _doneTime = value; }
    const engine::Ref<UIBase>& DoneUI() const noexcept { return _doneUI; }
    void SetDoneUI(engine::Ref<UIBase> value);
    const engine::Ref<engine::Transform>& ClickablePosition() const noexcept { return _triggerButtonPosition; }
    void SetClickablePosition(engine::Ref<engine::Transform> value);
    float CurrentDoneTime() const noexcept { return _currentDoneTime; }

    // The game is done and has been for DoneTime real seconds.
    virtual bool IsDone() const;
    // Played in the checkout area (true) or in the sort area (false).
    virtual bool IsInPlayArea() const = 0;
    virtual void SetIsInPlayArea(bool value) = 0;
    // Spawning the event summons the worker.
    virtual bool NeedsWorkerNotification() const { return true; }
    virtual bool CanStart() const { return true; }
    virtual const std::string& TutorialGUID() const { return _tutorialGUID; }
    virtual void SetTutorialGUID(std::string value);
    // Seconds the schedule reserves for the event.
    virtual float ExpectedEventDuration() const { return _expectedEventDuration; }
    // Clamped to 0 or more.
    virtual void SetExpectedEventDuration(float value);
    // The event's own game is solved.
    virtual bool IsGameDone() const = 0;
    // Marks the event started and shows its picture tutorial (once: the game manager decides).
    virtual void OpenMiniGame();
    // The hint step the idle-hint runner should play for this event, or none.
    virtual TutorialActions* PlayTutorial() { return nullptr; }

protected:
    GameLevelEvent();

    void SetStarted(bool value) noexcept { _started = value; }

    virtual void UpdateEvent() {}
    virtual void LateUpdateEvent() {}

    void Update() final;
    void LateUpdate() final;

private:
    bool _started = false;
    std::string _tutorialGUID;
    float _expectedEventDuration = 15.0f;
    float _doneTime = 3.0f;
    engine::Ref<UIBase> _doneUI;
    engine::Ref<engine::Transform> _triggerButtonPosition;
    float _currentDoneTime = 0.0f;
};

// One entry of the level's random-event schedule.
struct EventSpawning {
    static void Reflect(engine::TypeBuilder<EventSpawning>& type);

    // Seconds until the event may spawn.
    float TimeLeft = 0.0f;
    engine::Ref<GameLevelEvent> Event;
};

} // namespace Velmont::Stockvale
