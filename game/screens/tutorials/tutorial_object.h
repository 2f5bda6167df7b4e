#pragma once
// TutorialObject: the store day's idle-hint runner. It counts the real time since the player last
// touched the screen; once the player has been idle long enough while the level plays, it starts the
// first hint step that can run (the live random event's own hint first, then its fourteen steps in a
// fixed order) and offers the steps their presentation: a reminder bubble in the world or a
// screen-wide panel, a tap-to-continue layer, a focus hole over the rest of the screen and a slowed
// game clock. A touch (ResetAllTimeToShow) restarts the idle time and stops the running hint unless
// that hint must not be interrupted.
//
// Choices:
// - The steps are owned objects of their own classes, held through the base; a step left empty
//   is never runnable.
// - The runner stands for the store day's runner hook (gameplay lock, idle reset) and the game
//   manager's time-scale hook while it is the current instance.
// - A step's routine runs nested inside the runner's routine, so stopping the runner's routine
//   destroys the step's frames too.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/manager/game_manager_hooks.h"
#include "game/screens/tutorials/tutorial_types.h"
#include "game/store_day/level/tutorial_runner_hooks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class CutoutMask;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class TutorialActions;

class TutorialObject : public engine::Behaviour, public ITutorialRunner, public ITutorialTimeScale {
public:
    TutorialObject();
    ~TutorialObject() override;
    static void Reflect(engine::TypeBuilder<TutorialObject>& type);

    // The runner enabled last, when it still exists and is active and enabled.
    static engine::Ref<TutorialObject> Instance();
    // Instance has a running step that locks the gameplay.
    static bool StaticNeedsLockGamePlay();
    // Every enabled runner: idle time to 0 and a non-forced stop.
    static void StaticResetAllTimeToShow();
    static void StopAllTutorials();
    static void ForEach(const std::function<void(const engine::Ref<TutorialObject>&)>& action);

    // ITutorialRunner and ITutorialTimeScale: the class-wide answers.
    bool NeedsLockGamePlay() const override { return StaticNeedsLockGamePlay(); }
    void ResetAllTimeToShow() override { StaticResetAllTimeToShow(); }
    std::optional<float> TargetTimeScale() const override { return _targetTimeScale; }
    void SetTargetTimeScale(std::optional<float> value) { _targetTimeScale = value; }

    std::int32_t Order() const noexcept { return _order; }
    void SetOrder(std::int32_t value) noexcept { _order = value; }
    float TimeToShow() const noexcept { return _timeToShow; }
    void SetTimeToShow(float value) noexcept { _timeToShow = value; }
    float TutorialTimeToShow() const noexcept { return _tutorialTimeToShow; }
    void SetTutorialTimeToShow(float value) noexcept { _tutorialTimeToShow = value; }
    float LerpSpeed() const noexcept { return _lerpSpeed; }
    // Values of 0 or less are stored as 0.
    void SetLerpSpeed(float value) noexcept { _lerpSpeed = value <= 0.0f ? 0.0f : value; }
    const std::vector<TutorialNodeBehaviour>& ListActions() const noexcept { return _listActions; }

    const engine::Ref<engine::SceneObject>& HandObject() const noexcept { return _handObject; }
    void SetHandObject(engine::Ref<engine::SceneObject> value) { _handObject = std::move(value); }
    const engine::Ref<engine::Canvas>& WorldReminderCanvas() const noexcept { return _worldReminderCanvas; }
    void SetWorldReminderCanvas(engine::Ref<engine::Canvas> value) { _worldReminderCanvas = std::move(value); }
    const engine::Vector3& WorldReminderPositionOffset() const noexcept { return _worldReminderPositionOffset; }
    void SetWorldReminderPositionOffset(const engine::Vector3& value) { _worldReminderPositionOffset = value; }
    const engine::Ref<engine::RectTransform>& PanelReminder() const noexcept { return _panelReminder; }
    void SetPanelReminder(engine::Ref<engine::RectTransform> value) { _panelReminder = std::move(value); }
    const engine::Ref<engine::Image>& ImageBubble() const noexcept { return _imageBubble; }
    void SetImageBubble(engine::Ref<engine::Image> value) { _imageBubble = std::move(value); }
    const engine::Ref<engine::Text>& TextReminder() const noexcept { return _textReminder; }
    void SetTextReminder(engine::Ref<engine::Text> value) { _textReminder = std::move(value); }
    const engine::Ref<engine::SceneObject>& UIHandObject() const noexcept { return _UIHandObject; }
    void SetUIHandObject(engine::Ref<engine::SceneObject> value) { _UIHandObject = std::move(value); }
    const engine::Ref<engine::CutoutMask>& UIFocusMask() const noexcept { return _uiFocusMask; }
    void SetUIFocusMask(engine::Ref<engine::CutoutMask> value) { _uiFocusMask = std::move(value); }
    const engine::Ref<UIBase>& UIFocusMaskUIController() const noexcept { return _uiFocusMaskUIController; }
    void SetUIFocusMaskUIController(engine::Ref<UIBase> value) { _uiFocusMaskUIController = std::move(value); }
    const engine::Ref<UIBase>& UITapToContinue() const noexcept { return _uiTapToContinue; }
    void SetUITapToContinue(engine::Ref<UIBase> value) { _uiTapToContinue = std::move(value); }
    const engine::Ref<UIBase>& UIAbstractReminder() const noexcept { return _uiAbstractReminder; }
    void SetUIAbstractReminder(engine::Ref<UIBase> value) { _uiAbstractReminder = std::move(value); }
    const engine::Ref<engine::Text>& TextAbstractReminder() const noexcept { return _textAbstractReminder; }
    void SetTextAbstractReminder(engine::Ref<engine::Text> value) { _textAbstractReminder = std::move(value); }
    const engine::Ref<engine::RectTransform>& UIMaskRectTransform() const noexcept { return _uiMaskRectTransform; }
    void SetUIMaskRectTransform(engine::Ref<engine::RectTransform> value) { _uiMaskRectTransform = std::move(value); }

    TutorialActions* RestockTutorialFull() const noexcept { return _restockTutorialFull.get(); }
    TutorialActions* RestockTutorial() const noexcept { return _restockTutorial.get(); }
    TutorialActions* DragBagTutorial() const noexcept { return _dragBagTutorial.get(); }
    TutorialActions* WeightItemTutorial() const noexcept { return _weightItemTutorial.get(); }
    TutorialActions* ScanItemTutorial() const noexcept { return _scanItemTutorial.get(); }
    TutorialActions* ItemToBagTutorial() const noexcept { return _itemToBagTutorial.get(); }
    TutorialActions* ItemToTrashTutorial() const noexcept { return _itemToTrashTutorial.get(); }
    TutorialActions* ReceiptToCustomerTutorial() const noexcept { return _receiptToCustomerTutorial.get(); }
    TutorialActions* ProcessPaymentTutorial() const noexcept { return _processPaymentTutorial.get(); }
    TutorialActions* ReturnPaymentTutorial() const noexcept { return _returnPaymentTutorial.get(); }
    TutorialActions* ReturnBagTutorial() const noexcept { return _returnBagTutorial.get(); }
    TutorialActions* ClickOnWarningTutorial() const noexcept { return _clickOnWarningTutorial.get(); }
    TutorialActions* ShowTimerTutorial() const noexcept { return _showTimerTutorial.get(); }
    TutorialActions* ShowSatisfactionTutorial() const noexcept { return _showSatisfactionTutorial.get(); }
    // The number of configured steps and, by their place in the order of priority, a replacement
    // for one of them (content with steps of its own, tests); the candidate list is refilled.
    static constexpr std::size_t kStepCount = 14;
    void SetStep(std::size_t priority, std::unique_ptr<TutorialActions> step);

    // A missing camera is replaced by the engine's main camera, which is stored.
    engine::Ref<engine::Camera> MainCamera();
    float CurrentTimeToShow() const noexcept { return _currentTimeToShow; }
    void SetCurrentTimeToShow(float value) noexcept { _currentTimeToShow = value; }
    const std::optional<FocusSettings>& Focus() const noexcept { return _focus; }
    void SetFocus(std::optional<FocusSettings> value) { _focus = std::move(value); }
    TutorialActions* RunningAction() const noexcept { return runningAction; }
    bool IsRunningTutorial() const noexcept { return runningTutorial.IsRunning(); }

    void ResetTimeToShow();
    // MoveNext of the running step; the tap-to-continue layer calls it.
    void ProgressTutorial();
    // A non-forced stop leaves a step that cannot be interrupted running; the clean-up runs otherwise.
    void StopTutorial(bool forced);
    bool CanRunTutorial(TutorialActions* step) const;
    // Records the step as shown and starts it when it can run; whether it could.
    bool TryRunTutorial(TutorialActions* step);
    void StartTutorial(TutorialActions* step, bool firstTime);
    TutorialHelperObjects GetTutorialHelpers(TutorialActions* step, bool firstTime);
    // The candidates in order of priority; refilled when empty or forced.
    const std::vector<TutorialActions*>& GetListInGameTutorials(bool forced);

    void ShowReminder(const ReminderSettings& settings);
    void ShowReminder(const engine::Vector3& worldPosition, const std::string& text, bool allowTapOnScreen);
    // At the world position of the object's scene object; false, showing nothing, without one.
    bool TryShowReminder(const engine::Ref<engine::Object>& position, ReminderSettings settings);
    bool TryShowReminder(const engine::Ref<engine::Object>& position, const std::string& text, bool allowTapOnScreen);
    void HideReminder();
    // A rectangle transform sets the focus; anything else clears it.
    void SetTargetFocus(const engine::Ref<engine::Transform>& transform, bool isWorldSpace);
    void TurnOffHand();

    void OnValidate() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    std::unique_ptr<TutorialActions>& StepAt(std::size_t priority);
    engine::Routine RunTutorial(TutorialActions* step, TutorialHelperObjects helpers);
    void ApplyFocus();

    std::int32_t _order = 0;
    float _timeToShow = 3.0f;
    float _tutorialTimeToShow = 1.0f;
    float _lerpSpeed = 1.0f;
    std::vector<TutorialNodeBehaviour> _listActions;
    engine::Ref<engine::SceneObject> _handObject;
    engine::Ref<engine::Canvas> _worldReminderCanvas;
    engine::Vector3 _worldReminderPositionOffset;
    engine::Ref<engine::RectTransform> _panelReminder;
    engine::Ref<engine::Image> _imageBubble;
    engine::Ref<engine::Text> _textReminder;
    engine::Ref<engine::SceneObject> _UIHandObject;
    engine::Ref<engine::CutoutMask> _uiFocusMask;
    engine::Ref<UIBase> _uiFocusMaskUIController;
    engine::Ref<UIBase> _uiTapToContinue;
    engine::Ref<UIBase> _uiAbstractReminder;
    engine::Ref<engine::Text> _textAbstractReminder;
    engine::Ref<engine::RectTransform> _uiMaskRectTransform;

    std::unique_ptr<TutorialActions> _restockTutorialFull;
    std::unique_ptr<TutorialActions> _restockTutorial;
    std::unique_ptr<TutorialActions> _dragBagTutorial;
    std::unique_ptr<TutorialActions> _weightItemTutorial;
    std::unique_ptr<TutorialActions> _scanItemTutorial;
    std::unique_ptr<TutorialActions> _itemToBagTutorial;
    std::unique_ptr<TutorialActions> _itemToTrashTutorial;
    std::unique_ptr<TutorialActions> _receiptToCustomerTutorial;
    std::unique_ptr<TutorialActions> _processPaymentTutorial;
    std::unique_ptr<TutorialActions> _returnPaymentTutorial;
    std::unique_ptr<TutorialActions> _returnBagTutorial;
    std::unique_ptr<TutorialActions> _clickOnWarningTutorial;
    std::unique_ptr<TutorialActions> _showTimerTutorial;
    std::unique_ptr<TutorialActions> _showSatisfactionTutorial;

    float _currentTimeToShow = 0.0f;
    engine::Ref<engine::Camera> _mainCamera;
    std::optional<float> _targetTimeScale;
    std::optional<FocusSettings> _focus;
    engine::RoutineHandle runningTutorial;
    TutorialActions* runningAction = nullptr;
    std::vector<TutorialActions*> _listRunningTutorials;
};

} // namespace Velmont::Stockvale
