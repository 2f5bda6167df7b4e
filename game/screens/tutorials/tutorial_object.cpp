/*
 * Waits until the player has been idle long enough, then runs the first tutorial step that fits
 * the moment and cleans up after it. Update counts the idle time and offers the steps in priority
 * order; a step that can run becomes runningAction and is driven by a routine, whose handle is
 * runningTutorial. Both an outside stop and a natural end go through StopTutorial, which closes
 * the step and clears hand, reminder, focus and time scale. While it runs, a step uses the
 * reminder and focus helpers here. A registry shared by all runners holds the enabled ones and the
 * current one, through which the static calls and the hooks work.
 */
#include "game/screens/tutorials/tutorial_object.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/runtime/static_reset.h"
#include "engine/runtime/time.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "foundation/routines/routine_utils.h"
#include "foundation/scene/scene_object_utils.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/core/ui/ui_base_helper.h"
#include "game/screens/tutorials/tutorial_actions.h"
#include "game/screens/tutorials/tutorial_hint_steps.h"
#include "game/screens/tutorials/tutorial_restock_steps.h"
#include "game/store_day/events/game_level_event.h"
#include "game/store_day/level/game_level.h"

#include <map>
#include <utility>

namespace Velmont::Stockvale {

namespace SceneObjectUtils = Kestrov::EngineExtension::SceneObjectUtils;
namespace RoutineUtils = Kestrov::EngineExtension::RoutineUtils;

namespace {

// Keyed by scene object, so an object has at most one entry. The map runs in address order, which
// says nothing about which runner was enabled first; currentActiveTutorial holds the one enabled
// last.
struct Registry {
    std::map<const engine::SceneObject*, engine::Ref<TutorialObject>> dictTutorials;
    engine::Ref<TutorialObject> currentActiveTutorial;
};

Registry& State() {
    static Registry registry;
    // The second static registers the reset once, on first use. Its lambda calls State() again,
    // which is fine when the reset runs later but would re-enter this initialisation if it were
    // called right here.
    static const bool registered = [] {
        engine::StaticResets::Add("Velmont.Stockvale.TutorialObject", [] { State() = Registry(); });
        return true;
    }();
    (void)registered;
    return registry;
}

// The enabled runners, copied: a stop may disable one.
std::vector<engine::Ref<TutorialObject>> EnabledRunners() {
    std::vector<engine::Ref<TutorialObject>> list;
    for (const auto& [object, runner] : State().dictTutorials) {
        // Dead refs are dropped here, but a runner can still die while a caller walks the copy,
        // which is why the stopping loops test again.
        if (runner.IsAlive())
            list.push_back(runner);
    }
    return list;
}

} // namespace

// The runner owns its steps through these slots; runningAction and the cached list are plain
// pointers into them and must not outlive a slot's content.
TutorialObject::TutorialObject()
    : _restockTutorialFull(std::make_unique<Tutorial_RestockItemInGameFull>()),
      _restockTutorial(std::make_unique<Tutorial_RestockItemInGame>()),
      _dragBagTutorial(std::make_unique<Tutorial_DragBag>()),
      _weightItemTutorial(std::make_unique<Tutorial_WeightItem>()),
      _scanItemTutorial(std::make_unique<Tutorial_ScanItem>()),
      _itemToBagTutorial(std::make_unique<Tutorial_ItemToBag>()),
      _itemToTrashTutorial(std::make_unique<Tutorial_ItemToTrash>()),
      _receiptToCustomerTutorial(std::make_unique<Tutorial_ReturnReceiptToCustomer>()),
      _processPaymentTutorial(std::make_unique<Tutorial_ProcessCustomerPayment>()),
      _returnPaymentTutorial(std::make_unique<Tutorial_ReturnPlayerPayment>()),
      _returnBagTutorial(std::make_unique<Tutorial_ReturnBag>()),
      _clickOnWarningTutorial(std::make_unique<Tutorial_ClickOnWarning>()),
      _showTimerTutorial(std::make_unique<Tutorial_ShowTimer>()),
      _showSatisfactionTutorial(std::make_unique<Tutorial_ShowCustomerSatisfaction>()) {}

// Destroying the step slots needs the complete step type, which is included here.
TutorialObject::~TutorialObject() = default;

// The names are plain strings, independent of the C++ members: renaming a member leaves the
// reflected name as it was. The step slots and the running state are not listed.
void TutorialObject::Reflect(engine::TypeBuilder<TutorialObject>& type) {
    type.Base<engine::Behaviour>()
        .Field("_order", &TutorialObject::_order)
        .Field("_timeToShow", &TutorialObject::_timeToShow)
        .Field("_tutorialTimeToShow", &TutorialObject::_tutorialTimeToShow)
        .Field("_lerpSpeed", &TutorialObject::_lerpSpeed)
        .Field("_listActions", &TutorialObject::_listActions)
        .Field("_handObject", &TutorialObject::_handObject)
        .Field("_worldReminderCanvas", &TutorialObject::_worldReminderCanvas)
        .Field("_worldReminderPositionOffset", &TutorialObject::_worldReminderPositionOffset)
        .Field("_panelReminder", &TutorialObject::_panelReminder)
        .Field("_imageBubble", &TutorialObject::_imageBubble)
        .Field("_textReminder", &TutorialObject::_textReminder)
        .Field("_UIHandObject", &TutorialObject::_UIHandObject)
        .Field("_uiFocusMask", &TutorialObject::_uiFocusMask)
        .Field("_uiFocusMaskUIController", &TutorialObject::_uiFocusMaskUIController)
        .Field("_uiTapToContinue", &TutorialObject::_uiTapToContinue)
        .Field("_uiAbstractReminder", &TutorialObject::_uiAbstractReminder)
        .Field("_textAbstractReminder", &TutorialObject::_textAbstractReminder)
        .Field("_uiMaskRectTransform", &TutorialObject::_uiMaskRectTransform)
        .Field("_currentTimeToShow", &TutorialObject::_currentTimeToShow)
        .Method("ResetTimeToShow", &TutorialObject::ResetTimeToShow)
        .Method("ProgressTutorial", &TutorialObject::ProgressTutorial);
}

// A current runner that has died or been disabled is forgotten on reading, so callers get a usable
// runner or an empty ref. No other enabled runner takes its place: with two enabled, disabling the
// later one leaves this empty until a runner is enabled again.
engine::Ref<TutorialObject> TutorialObject::Instance() {
    engine::Ref<TutorialObject>& current = State().currentActiveTutorial;
    if (!current.IsAlive() || !current->isActiveAndEnabled())
        current = engine::Ref<TutorialObject>();
    return current;
}

// Asks the current runner alone; without one, or with no step running, the game is not locked.
bool TutorialObject::StaticNeedsLockGamePlay() {
    const engine::Ref<TutorialObject> instance = Instance();
    return instance && instance->runningAction != nullptr && instance->runningAction->LockGamePlay();
}

void TutorialObject::StaticResetAllTimeToShow() {
    for (const engine::Ref<TutorialObject>& runner : EnabledRunners()) {
        if (runner.IsAlive()) {
            // Zeroed before the stop and whatever its outcome: a step that cannot be interrupted
            // plays on, but the idle wait still starts over.
            runner->_currentTimeToShow = 0.0f;
            runner->StopTutorial(false);
        }
    }
}

// Unlike StaticResetAllTimeToShow this leaves the idle time alone, so a runner already at its
// limit may start a step again on its next Update.
void TutorialObject::StopAllTutorials() {
    for (const engine::Ref<TutorialObject>& runner : EnabledRunners()) {
        if (runner.IsAlive())
            runner->StopTutorial(false);
    }
}

void TutorialObject::ForEach(const std::function<void(const engine::Ref<TutorialObject>&)>& action) {
    if (!action)
        return;
    for (const engine::Ref<TutorialObject>& runner : EnabledRunners())
        action(runner);
}

// Index 0 is offered first, so the order of this table is the priority: the timer at 0, the plain
// restock hint last at 13. It returns the slot itself, not the step, so that SetStep can replace
// the content. An index past the end falls back to the last slot.
std::unique_ptr<TutorialActions>& TutorialObject::StepAt(std::size_t priority) {
    std::unique_ptr<TutorialActions>* const order[kStepCount] = {
        &_showTimerTutorial,      &_showSatisfactionTutorial, &_restockTutorialFull,       &_clickOnWarningTutorial,
        &_processPaymentTutorial, &_returnPaymentTutorial,    &_receiptToCustomerTutorial, &_returnBagTutorial,
        &_dragBagTutorial,        &_weightItemTutorial,       &_scanItemTutorial,          &_itemToBagTutorial,
        &_itemToTrashTutorial,    &_restockTutorial};
    return *order[priority < kStepCount ? priority : kStepCount - 1];
}

void TutorialObject::SetStep(std::size_t priority, std::unique_ptr<TutorialActions> step) {
    if (priority >= kStepCount)
        return;
    std::unique_ptr<TutorialActions>& slot = StepAt(priority);
    // The running step is about to be destroyed by the assignment below. It is stopped by force
    // first, or its routine and runningAction would go on using a deleted object.
    if (slot && slot.get() == runningAction)
        StopTutorial(true);
    slot = std::move(step);
    // The cached list still holds the old step's pointer and has to be rebuilt. An empty slot is
    // allowed: it enters the list as null, which CanRunTutorial turns down.
    GetListInGameTutorials(true);
}

// The camera is looked up again once the cached one has died, for example after a scene change.
engine::Ref<engine::Camera> TutorialObject::MainCamera() {
    if (!_mainCamera.IsAlive())
        _mainCamera = engine::Camera::main();
    return _mainCamera;
}

void TutorialObject::ResetTimeToShow() {
    _currentTimeToShow = 0.0f;
    StopTutorial(false);
}

void TutorialObject::ProgressTutorial() {
    if (runningAction != nullptr)
        runningAction->MoveNext();
}

// Ends the current step and puts everything it may have left on screen back. Without force, a step
// that cannot be interrupted stays untouched and nothing is cleaned. With no step running the
// clean-up still happens, so the call can be repeated at will.
void TutorialObject::StopTutorial(bool forced) {
    if (runningAction != nullptr && !forced && !runningAction->CanBeInterrupted())
        return;
    TutorialActions* const step = runningAction;
    // Stopping the outer routine destroys the step's nested frames with it.
    const engine::RoutineHandle routine = std::exchange(runningTutorial, engine::RoutineHandle());
    if (routine.IsRunning())
        StopRoutine(routine);
    // The step is told after its routine has stopped, so nothing can undo its clean-up, and while
    // runningAction still names it. A step must therefore not call StopTutorial from
    // OnTutorialClosed: it would be closed again and again.
    if (step != nullptr)
        step->OnTutorialClosed();
    TurnOffHand();
    HideReminder();
    runningAction = nullptr;
    UIBaseHelper::SetShownState(_uiFocusMaskUIController, false, false);
    UIBaseHelper::SetShownState(_uiAbstractReminder, false, false);
    UIBaseHelper::SetShownState(UIBaseHelper::FindUIBaseOn(engine::Ref<engine::Component>(_worldReminderCanvas)), false,
                                false);
    // A time scale or focus lasts no longer than its step. With the focus gone, the next
    // ApplyFocus takes the mask away.
    _targetTimeScale.reset();
    _focus.reset();
}

// A null step is turned down, so callers may pass an empty slot or an event without a step.
// One-time steps are refused once their GUID is recorded as shown; without a GUID there is nothing
// to look up, and such a step may run again.
bool TutorialObject::CanRunTutorial(TutorialActions* step) const {
    if (step == nullptr || !step->IsRunnable())
        return false;
    if (!step->OneTimeTutorial() || step->GUID().empty())
        return true;
    return !GameManager::HasTutorialShown(step->GUID());
}

bool TutorialObject::TryRunTutorial(TutorialActions* step) {
    const bool canRun = CanRunTutorial(step);
    // The GUID is unlocked before the step starts, and the answer tells the step whether this is
    // its first run. Call this with no step running, as Update does: StartTutorial ignores a
    // second step, while the result reports just that the step could run.
    if (canRun)
        StartTutorial(step, GameManager::UnlockTutorial(step->GUID()));
    return canRun;
}

TutorialHelperObjects TutorialObject::GetTutorialHelpers(TutorialActions* step, bool firstTime) {
    TutorialHelperObjects helpers;
    helpers.tutorialObject = engine::Ref<TutorialObject>(this);
    helpers.firstTime = firstTime;
    // UI steps get the hand on the canvas, the others, and a null step, the hand in the world.
    helpers.handObject = step != nullptr && step->TutorialType() == TutorialType::UI ? _UIHandObject : _handObject;
    return helpers;
}

// The helpers come by value so that they live in the routine's own frame after StartTutorial has
// returned. The step is a bare pointer, kept valid by SetStep stopping it before replacing it.
engine::Routine TutorialObject::RunTutorial(TutorialActions* step, TutorialHelperObjects helpers) {
    co_await step->RunRoutine(std::move(helpers));
    // This routine is ending on its own: the clean-up must not stop it from inside.
    runningTutorial = engine::RoutineHandle();
    // Forced, because steps that cannot be interrupted also end here.
    StopTutorial(true);
}

void TutorialObject::StartTutorial(TutorialActions* step, bool firstTime) {
    if (step == nullptr || runningAction != nullptr)
        return;
    // Set before the routine starts, because a step may finish inside StartRoutine. Set
    // afterwards, a finished step would remain current and block all later ones.
    runningAction = step;
    TutorialHelperObjects helpers = GetTutorialHelpers(step, firstTime);
    engine::RoutineHandle handle = StartRoutine(RunTutorial(step, std::move(helpers)));
    // A step that ended within its first step has already cleaned up; keep no handle then.
    if (runningAction == step)
        runningTutorial = std::move(handle);
}

// Built once and then reused, as Update walks it. A forced rebuild clears the vector behind the
// returned reference, so it must not happen while someone is looping over it.
const std::vector<TutorialActions*>& TutorialObject::GetListInGameTutorials(bool forced) {
    if (_listRunningTutorials.empty() || forced) {
        _listRunningTutorials.clear();
        for (std::size_t i = 0; i < kStepCount; ++i)
            _listRunningTutorials.push_back(StepAt(i).get());
    }
    return _listRunningTutorials;
}

void TutorialObject::ShowReminder(const ReminderSettings& settings) {
    // With a world position the bubble is placed beside that point; without one the text goes to
    // the fixed screen panel instead.
    if (settings.worldPosition) {
        if (_worldReminderCanvas.IsAlive()) {
            UIBaseHelper::SetShownState(
                UIBaseHelper::FindUIBaseOn(engine::Ref<engine::Component>(_worldReminderCanvas)), true, false);
            engine::Vector3 offset = _worldReminderPositionOffset;
            if (const engine::Ref<engine::Camera> camera = MainCamera()) {
                // The sign of x in camera space tells which half of the view the point is in, with
                // the exact middle counted as right. On the left the offset is mirrored: an offset
                // x of -2 stays -2 for a point at camera x 3 and becomes 2 for one at -3.
                const bool right = camera->transform().InverseTransformPoint(*settings.worldPosition).x >= 0.0f;
                if (!right)
                    offset.x = -offset.x;
                // Half a turn about y mirrors the bubble's image, so it faces the other way on the
                // left side.
                if (_imageBubble.IsAlive())
                    _imageBubble->transform().SetLocalEulerAngles(engine::Vector3(0.0f, right ? 0.0f : 180.0f, 0.0f));
                if (_panelReminder.IsAlive()) {
                    // A pivot x of 1 lets the panel extend to the left of its anchor, 0 to the
                    // right, so the text grows away from the nearer screen edge. The local
                    // position is then zeroed to bring the new pivot back onto the anchor.
                    _panelReminder->SetPivot(engine::Vector2(right ? 1.0f : 0.0f, _panelReminder->pivot().y));
                    _panelReminder->SetLocalPosition(engine::Vector3());
                }
            }
            _worldReminderCanvas->transform().SetPosition(*settings.worldPosition + offset);
        }
        if (_textReminder.IsAlive())
            _textReminder->SetText(settings.text);
    } else {
        // Hidden first, so a panel still up from an earlier reminder goes through its showing
        // again.
        UIBaseHelper::SetShownState(_uiAbstractReminder, false, true);
        UIBaseHelper::SetShownState(_uiAbstractReminder, true, false);
        if (_textAbstractReminder.IsAlive())
            _textAbstractReminder->SetText(settings.text);
    }
    // Hidden for every new reminder, so a prompt left from the last one does not stay when this
    // one takes no tap.
    UIBaseHelper::SetShownState(_uiTapToContinue, false, true);
    if (settings.allowTapOnScreen) {
        if (settings.tapOnScreenTime <= 0.0f) {
            UIBaseHelper::SetShownState(_uiTapToContinue, true, false);
        } else {
            // The delayed call keeps its own ref to the prompt instead of reaching through the
            // runner. The delay is in real seconds, so a slowed or stopped game does not stretch
            // it.
            engine::Ref<UIBase> tap = _uiTapToContinue;
            StartRoutine(RoutineUtils::DelaySecondsRealtime(settings.tapOnScreenTime,
                                                            [tap] { UIBaseHelper::SetShownState(tap, true, false); }));
        }
    }
}

void TutorialObject::ShowReminder(const engine::Vector3& worldPosition, const std::string& text,
                                  bool allowTapOnScreen) {
    ShowReminder(ReminderSettings{worldPosition, text, allowTapOnScreen, 0.0f});
}

// The position is read once: the bubble does not follow an object that moves afterwards. If no
// scene object can be found, it returns false and whatever reminder is up stays as it is.
bool TutorialObject::TryShowReminder(const engine::Ref<engine::Object>& position, ReminderSettings settings) {
    const engine::Ref<engine::SceneObject> sceneObject = SceneObjectUtils::GetSceneObjectFrom(position);
    if (!sceneObject)
        return false;
    settings.worldPosition = sceneObject->transform().position();
    ShowReminder(settings);
    return true;
}

bool TutorialObject::TryShowReminder(const engine::Ref<engine::Object>& position, const std::string& text,
                                     bool allowTapOnScreen) {
    return TryShowReminder(position, ReminderSettings{std::nullopt, text, allowTapOnScreen, 0.0f});
}

// Covers the world bubble and the tap prompt. The screen panel is left alone here; StopTutorial
// hides it itself.
void TutorialObject::HideReminder() {
    UIBaseHelper::SetShownState(UIBaseHelper::FindUIBaseOn(engine::Ref<engine::Component>(_worldReminderCanvas)), false,
                                false);
    UIBaseHelper::SetShownState(_uiTapToContinue, false, false);
}

void TutorialObject::SetTargetFocus(const engine::Ref<engine::Transform>& transform, bool isWorldSpace) {
    const engine::Ref<engine::RectTransform> rect = transform.As<engine::RectTransform>();
    // Anything but a live RectTransform, null included, removes the focus, so passing an empty ref
    // is the way to clear it.
    if (!rect.IsAlive()) {
        _focus.reset();
        return;
    }
    engine::Ref<TutorialObject> self(this);
    FocusSettings focus;
    // Functions are stored rather than values, so ApplyFocus reads the target afresh and the mask
    // follows one that moves or changes size. The captured refs are tested on each call because
    // target and runner may die in between.
    focus.getScreenPosition = [rect, isWorldSpace, self]() {
        const engine::Vector3 centre(0.5f, 0.5f, 0.0f);
        if (!rect.IsAlive())
            return centre;
        // A target on a screen canvas already has its position in screen terms; one in the world
        // has to be projected through the camera.
        if (!isWorldSpace)
            return rect->position();
        const engine::Ref<engine::Camera> camera = self ? self->MainCamera() : engine::Camera::main();
        return camera ? camera->WorldToScreenPoint(rect->position()) : centre;
    };
    focus.getSizeDelta = [rect, isWorldSpace, self]() {
        if (!rect.IsAlive())
            return engine::Vector2();
        const engine::Vector2 size = rect->sizeDelta();
        if (!isWorldSpace)
            return size;
        const engine::Ref<engine::Camera> camera = self ? self->MainCamera() : engine::Camera::main();
        if (!camera)
            return engine::Vector2();
        const engine::Vector3 world = camera->transform().TransformDirection(engine::Vector3(size.x, size.y, 0.0f));
        return engine::Vector2(world.x, world.y);
    };
    // The mask takes over the target's pivot, since a position means the same place on both rects
    // when their pivots agree.
    focus.getPivot = [rect]() { return rect.IsAlive() ? rect->pivot() : engine::Vector2(0.5f, 0.5f); };
    _focus = std::move(focus);
}

void TutorialObject::TurnOffHand() {
    for (const engine::Ref<engine::SceneObject>& hand : {_handObject, _UIHandObject}) {
        if (!hand.IsAlive())
            continue;
        hand->SetActive(false);
        // A stop can catch the hand in the middle of a pulse or turn. Scale and rotation are put
        // back so the next step does not start from a distorted hand; its position is left as it
        // was.
        hand->transform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
        hand->transform().SetLocalRotation(engine::Quaternion::identity);
    }
}

void TutorialObject::OnValidate() {
    // Rebuilt first, so the loop reaches the steps now in the slots.
    GetListInGameTutorials(true);
    for (TutorialActions* step : _listRunningTutorials) {
        if (step != nullptr)
            step->OnValidate();
    }
}

void TutorialObject::OnEnable() {
    Registry& state = State();
    engine::Ref<TutorialObject> self(this);
    // An entry already present for this object is kept, whereas the current runner is always
    // replaced: the last one enabled wins.
    state.dictTutorials.try_emplace(&sceneObject(), self);
    state.currentActiveTutorial = self;
    // The hooks ask for the current runner at each call instead of holding this one, so they stay
    // valid after it is disabled and then yield an empty ref.
    TutorialRunnerHooks::SetTutorialRunner([] { return engine::Ref<ITutorialRunner>(TutorialObject::Instance()); });
    GameManagerHooks::SetTutorialTimeScale([] { return engine::Ref<ITutorialTimeScale>(TutorialObject::Instance()); });
}

void TutorialObject::OnDisable() {
    Registry& state = State();
    const auto found = state.dictTutorials.find(&sceneObject());
    // The entry or the current place may belong to another runner by now; each is given up only if
    // it is still this one's.
    if (found != state.dictTutorials.end() && found->second.TryGet() == this)
        state.dictTutorials.erase(found);
    if (state.currentActiveTutorial.TryGet() == this)
        state.currentActiveTutorial = engine::Ref<TutorialObject>();
    StopTutorial(false);
}

void TutorialObject::Start() {
    TurnOffHand();
    HideReminder();
    GetListInGameTutorials(true);
}

// Idle time is real time, so it also counts while the game is slowed. With a limit of 5 s and
// frames of 0.125 s, 40 updates fill the counter and the next one looks for a step.
void TutorialObject::Update() {
    const float limit = GameManager::IsInTutorialMap() ? _tutorialTimeToShow : _timeToShow;
    if (_currentTimeToShow < limit) {
        _currentTimeToShow += engine::Time::unscaledDeltaTime();
    } else {
        const engine::Ref<GameLevel> level = GameLevel::Instance();
        // The counter stays at its limit while a step runs or the level is not playing. Hence the
        // search resumes on the next update after a step ends by itself, without another wait.
        if (!runningTutorial.IsRunning() && runningAction == nullptr && level && level->IsPlaying()) {
            bool started = false;
            // The live event's own step goes ahead of the whole priority list.
            if (const engine::Ref<GameLevelEvent> event = GameLevelEvent::Instance())
                started = TryRunTutorial(event->PlayTutorial());
            if (!started) {
                for (TutorialActions* step : GetListInGameTutorials(false)) {
                    if (TryRunTutorial(step)) {
                        started = true;
                        break;
                    }
                }
            }
            // Nothing fitted, so the full wait begins again; the steps' conditions are thus not
            // tested on every frame.
            if (!started)
                _currentTimeToShow = 0.0f;
        }
    }
    ApplyFocus();
}

void TutorialObject::ApplyFocus() {
    if (_focus && _uiMaskRectTransform.IsAlive()) {
        _uiMaskRectTransform->SetPosition(_focus->getScreenPosition());
        _uiMaskRectTransform->SetPivot(_focus->getPivot());
        _uiMaskRectTransform->SetSizeDelta(_focus->getSizeDelta());
    }
    // Runs on each update, with or without a focus, so a focus that has been reset also takes the
    // mask down.
    const bool focused = _focus.has_value();
    SceneObjectUtils::SetSceneObjectActive(_uiFocusMaskUIController, focused);
    UIBaseHelper::SetShownState(_uiFocusMaskUIController, focused, false);
    // Fitted after the mask's rect has been moved above, so the cutout matches the target within
    // the same frame.
    if (_uiFocusMask.IsAlive() && _uiFocusMask->fitTarget().IsAlive())
        _uiFocusMask->FitTo(_uiFocusMask->fitTarget());
}

} // namespace Velmont::Stockvale
