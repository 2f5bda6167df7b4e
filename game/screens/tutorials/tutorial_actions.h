#pragma once
// TutorialActions: the base of a tutorial step, a small serialisable object held in a field of its
// owner (the idle-hint runner, an event, a menu screen) that knows whether it can help the player
// now and builds the routine that shows the help: a pointing hand that glides from one thing to
// another (MoveFromAToB) or pulses on one spot (ClickAt), reminder texts, a focus hole, a slowed
// game. Tutorial_Gameplay is the flavour of steps that point at checkout objects and refuse to run
// while the main gameplay is locked. The records handed between the runner and the steps live in
// tutorial_types.h.
//
// Choices:
// - The hand routines are static: they use nothing of the step, so a routine never outlives a step
//   it points into. They run on real time (the frame's unscaled time), so a step that slows the game
//   keeps its pace.
// - A step "exists" exactly when a pointer to it is not null; no further truth conversion is needed.
// - The routines take Refs and functions by value, as every coroutine must.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "game/core/common/game_enums.h"
#include "game/screens/tutorials/tutorial_types.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Object;
class SceneObject;
} // namespace engine

namespace Velmont::Stockvale {

class TutorialActions {
public:
    using PositionFunc = std::function<engine::Vector3()>;
    using ObjectFunc = std::function<engine::Ref<engine::SceneObject>()>;
    using Condition = std::function<bool()>;

    virtual ~TutorialActions() = default;
    static void Reflect(engine::TypeBuilder<TutorialActions>& type);

    virtual const std::string& GUID() const { return _guid; }
    virtual void SetGUID(std::string value);
    // Whether the step can show its help now.
    virtual bool IsRunnable() const = 0;
    virtual Velmont::Stockvale::TutorialType TutorialType() const { return TutorialType::Gameplay; }
    virtual bool OneTimeTutorial() const { return false; }
    virtual bool CanBeInterrupted() const { return true; }
    virtual bool LockGamePlay() const { return false; }
    // Invokes nextAction when set.
    virtual void MoveNext();
    // Builds the routine that shows the help.
    virtual engine::Routine RunRoutine(TutorialHelperObjects helperObjects) = 0;
    // Invokes arbitraryAction when set; its errors are caught and not logged.
    virtual void ArbitraryInvokeAction();
    // The outline status of the draggable and the receiver on each object, in order.
    virtual void SetHighlight(ElementStatus status, const std::vector<engine::Ref<engine::Object>>& objs);
    // Steps undo what they changed.
    virtual void OnTutorialClosed() {}
    // An empty GUID gets a new random identifier (8-4-4-4-12 lowercase hexadecimal digits).
    virtual void OnValidate();

    // The hand glides from a() to b() in 1 / lerpSpeed real seconds, following both ends; the
    // condition, evaluated once a frame (missing or failing: true), ends it early when false.
    static engine::Routine MoveFromAToB(engine::Ref<engine::SceneObject> handObject, PositionFunc a, PositionFunc b,
                                        float lerpSpeed, Condition additionalAction = {});
    // The object form: the world positions of the objects given (zero for none or a gone one).
    static engine::Routine MoveFromAToB(engine::Ref<engine::SceneObject> handObject, ObjectFunc a, ObjectFunc b,
                                        float lerpSpeed, Condition additionalAction = {});
    // The hand pulses on position() between minMaxScale.x and .y, one pulse per `time` real seconds
    // (2 s for a time of 0 or less); once, or until the condition is false with `repeat`.
    static engine::Routine ClickAt(engine::Ref<engine::SceneObject> handObject, PositionFunc position,
                                   engine::Vector2 minMaxScale, float time, bool repeat,
                                   Condition additionalAction = {});

protected:
    TutorialActions() = default;

    std::function<void()> nextAction;
    std::function<void()> arbitraryAction;

private:
    std::string _guid;
};

class Tutorial_Gameplay : public TutorialActions {
public:
    static void Reflect(engine::TypeBuilder<Tutorial_Gameplay>& type);

    // The item mover exists and locks the main gameplay.
    virtual bool IsGameplayLocked() const;

protected:
    Tutorial_Gameplay() = default;
};

} // namespace Velmont::Stockvale
