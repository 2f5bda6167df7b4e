#pragma once
// StandaloneMiniGameEvent<T>: a random level event that hosts a self-contained puzzle of component
// type T. On its first frame it spawns a puzzle drawn from its list (the easy list in a tutorial
// map), parented under its gameplay panel; opening the event hides the trigger and shows the puzzle
// panel, which can be held in front of the camera. The three events built on it:
// - SortMiniGameEvent: the sort board in the sort area; it opens itself one scaled second after the
//   camera has arrived there and no picture tutorial shows.
// - ScaleMiniGameEvent: breaks the scale, which the repair dial mends.
// - BrokenMachineMiniGameEvent: breaks the cash register, the scanner or the scale, which the wiring
//   puzzle mends.
//
// Choices:
// - The scale and broken-machine events break their machine only when a puzzle was spawned: without
//   one nothing could ever repair it, and a broken scale or cash register would stop the day's
//   checkout for good.

#include "engine/math/vector3.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/runtime/routine.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "foundation/random/engine_random_helper.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/store_day/events/game_level_event.h"

#include <algorithm>
#include <vector>

namespace Velmont::Stockvale {

class ItemDragReceiver;
class SortGameLevel;
class UIElectronicPuzzle;
class UIRepairScalePuzzle;

template <class T>
class StandaloneMiniGameEvent : public GameLevelEvent {
public:
    template <class Self>
    static void ReflectBase(engine::TypeBuilder<Self>& type) {
        type.template Base<GameLevelEvent>()
            .Field("_listEzPuzzleTemplates", &StandaloneMiniGameEvent::_listEzPuzzleTemplates)
            .Field("_listPuzzleTemplates", &StandaloneMiniGameEvent::_listPuzzleTemplates)
            .Field("_triggerUI", &StandaloneMiniGameEvent::_triggerUI)
            .Field("_miniGameUIParent", &StandaloneMiniGameEvent::_miniGameUIParent)
            .Field("_gameplayUIParent", &StandaloneMiniGameEvent::_gameplayUIParent)
            .Field("_attachGameplayUIParentToCamera", &StandaloneMiniGameEvent::_attachGameplayUIParentToCamera)
            .Field("_attachOffset", &StandaloneMiniGameEvent::_attachOffset)
            .Field("_currentGame", &StandaloneMiniGameEvent::_currentGame)
            .Field("_normalizedDifficulty", &StandaloneMiniGameEvent::_normalizedDifficulty);
    }

    std::vector<engine::Ref<T>>& ListEzPuzzleTemplates() noexcept { return _listEzPuzzleTemplates; }
    std::vector<engine::Ref<T>>& ListPuzzleTemplates() noexcept { return _listPuzzleTemplates; }
    std::vector<engine::Ref<T>>& ListWillSpawnPuzzleTemplates() noexcept {
        return GameManager::IsInTutorialMap() ? _listEzPuzzleTemplates : _listPuzzleTemplates;
    }
    const engine::Ref<UIBase>& TriggerUI() const noexcept { return _triggerUI; }
    void SetTriggerUI(engine::Ref<UIBase> value) { _triggerUI = std::move(value); }
    const engine::Ref<UIBase>& MiniGameUIParent() const noexcept { return _miniGameUIParent; }
    void SetMiniGameUIParent(engine::Ref<UIBase> value) { _miniGameUIParent = std::move(value); }
    const engine::Ref<engine::Transform>& GameplayUIParent() const noexcept { return _gameplayUIParent; }
    void SetGameplayUIParent(engine::Ref<engine::Transform> value) { _gameplayUIParent = std::move(value); }
    bool AttachGameplayUIParentToCamera() const noexcept { return _attachGameplayUIParentToCamera; }
    void SetAttachGameplayUIParentToCamera(bool value) noexcept { _attachGameplayUIParentToCamera = value; }
    const engine::Vector3& AttachOffset() const noexcept { return _attachOffset; }
    void SetAttachOffset(const engine::Vector3& value) noexcept { _attachOffset = value; }
    const engine::Ref<T>& CurrentGame() const noexcept { return _currentGame; }
    void SetCurrentGame(engine::Ref<T> value) { _currentGame = std::move(value); }
    float NormalizedDifficulty() const noexcept { return _normalizedDifficulty; }
    void SetNormalizedDifficulty(float value) noexcept { _normalizedDifficulty = value; }

    void OpenMiniGame() override {
        GameLevelEvent::OpenMiniGame();
        if (UIBase* trigger = _triggerUI.TryGet())
            trigger->SetIsShown(false);
        if (UIBase* panel = _miniGameUIParent.TryGet()) {
            panel->sceneObject().SetActive(true);
            panel->SetIsShown(true);
        }
    }

    // A puzzle drawn from the list's live templates, under the gameplay panel; none from an empty list.
    virtual engine::Ref<T> SpawnPuzzle(std::vector<engine::Ref<T>>& list) {
        std::erase_if(list, [](const engine::Ref<T>& entry) { return !entry.IsAlive(); });
        if (list.empty())
            return {};
        const engine::Ref<T> drawn = Kestrov::EngineExtension::EngineRandomHelper::RandomInSet(list, 0);
        if (!drawn.IsAlive())
            return {};
        return engine::Instantiate(drawn, _gameplayUIParent.TryGet(), false);
    }

    virtual void StartEvent() {
        if (UIBase* panel = _miniGameUIParent.TryGet())
            panel->SetIsShown(false);
        _currentGame = SpawnPuzzle(ListWillSpawnPuzzleTemplates());
    }

protected:
    void Start() override { StartEvent(); }

    void LateUpdateEvent() override {
        if (!_attachGameplayUIParentToCamera)
            return;
        UIBase* panel = _miniGameUIParent.TryGet();
        const engine::Ref<engine::Camera> camera = engine::Camera::main();
        if (panel == nullptr || !camera.IsAlive())
            return;
        const engine::Transform& eye = camera->transform();
        panel->transform().SetPositionAndRotation(eye.TransformPoint(_attachOffset), eye.rotation());
    }

private:
    std::vector<engine::Ref<T>> _listEzPuzzleTemplates;
    std::vector<engine::Ref<T>> _listPuzzleTemplates;
    engine::Ref<UIBase> _triggerUI;
    engine::Ref<UIBase> _miniGameUIParent;
    engine::Ref<engine::Transform> _gameplayUIParent;
    bool _attachGameplayUIParentToCamera = false;
    engine::Vector3 _attachOffset = engine::Vector3(0.0f, 0.0f, 5.0f);
    engine::Ref<T> _currentGame;
    float _normalizedDifficulty = 0.0f;
};

class SortMiniGameEvent : public StandaloneMiniGameEvent<SortGameLevel> {
public:
    static void Reflect(engine::TypeBuilder<SortMiniGameEvent>& type);

    bool IsInPlayArea() const override { return false; }
    void SetIsInPlayArea(bool value) override { (void)value; }
    // Opened, in the sort area for a second, and the board sorted.
    bool IsGameDone() const override;
    void StartEvent() override;
    void OpenMiniGame() override;

private:
    static engine::Routine WaitAndOpen(engine::Ref<SortMiniGameEvent> event);

    bool isStarted = false;
};

class ScaleMiniGameEvent : public StandaloneMiniGameEvent<UIRepairScalePuzzle> {
public:
    static void Reflect(engine::TypeBuilder<ScaleMiniGameEvent>& type);

    bool IsInPlayArea() const override { return true; }
    void SetIsInPlayArea(bool value) override { (void)value; }
    bool NeedsWorkerNotification() const override { return false; }
    // A scale exists.
    bool CanStart() const override;
    // Opened and the dial won; the scale is repaired then. Not done without a dial.
    bool IsGameDone() const override;
    void StartEvent() override;
};

class BrokenMachineMiniGameEvent : public StandaloneMiniGameEvent<UIElectronicPuzzle> {
public:
    static void Reflect(engine::TypeBuilder<BrokenMachineMiniGameEvent>& type);

    bool IsInPlayArea() const override { return true; }
    void SetIsInPlayArea(bool value) override { (void)value; }
    bool NeedsWorkerNotification() const override { return false; }
    // The wiring is complete; the machine is repaired then.
    bool IsGameDone() const override;
    void StartEvent() override;

    const engine::Ref<ItemDragReceiver>& Receiver() const noexcept { return receiver; }

private:
    engine::Ref<ItemDragReceiver> receiver;
};

} // namespace Velmont::Stockvale
