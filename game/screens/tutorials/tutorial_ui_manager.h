#pragma once
// TutorialUIManager: shows the picture tutorials. A tutorial (a TutorialInfo row of the game
// settings) is a sequence of UI templates loaded on demand and shown one at a time over the game;
// each closes by the player after a minimum display time. Any part of the game queues a tutorial by
// identifier on the class-wide queue, which survives scene loads; the manager of the current scene
// works it off.
//
// Fixed fault:
// - A screen shown with no display time (0 or less) raises the allow-to-click event with true right
//   after the false of its showing; otherwise a close button wired to that event would stay off and
//   the tutorial, and the level waiting on it, would never end.
//
// Choices:
// - A screen whose template fails to load for good is skipped, so the tutorial (and a level that
//   waits while a tutorial shows) goes on; the failure is logged by the asset store.
// - A screen shown when the manager is disabled stays under its parent and goes with the scene.
// - The game manager's queue hook and the level's "a tutorial shows" hook are filled when the
//   screens' types are registered and again when a manager is enabled; the queue itself needs no
//   manager.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "game/core/common/singleton_object.h"
#include "game/core/config/tutorial_asset_reference.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class TutorialUIManager : public SingletonObject<TutorialUIManager> {
public:
    TutorialUIManager();
    ~TutorialUIManager() override;

    static void Reflect(engine::TypeBuilder<TutorialUIManager>& type);

    const engine::Ref<UIBase>& UITutorialControl() const noexcept { return _uiTutorialControl; }
    void SetUITutorialControl(engine::Ref<UIBase> value) { _uiTutorialControl = std::move(value); }
    // The manager's own transform while unset.
    engine::Ref<engine::Transform> UITutorialParent() const;
    void SetUITutorialParent(engine::Ref<engine::Transform> value) { _uiTutorialParent = std::move(value); }
    float DestroyAssetTimeOut() const noexcept { return _destroyAssetTimeOut; }
    void SetDestroyAssetTimeOut(float value) noexcept { _destroyAssetTimeOut = value; }
    Kestrov::Utilities::BoolEventsGroup& OnTutorialShown() noexcept { return _onTutorialShown; }
    Kestrov::Utilities::BoolEventsGroup& OnAllowToClick() noexcept { return _onAllowToClick; }
    const engine::Ref<engine::Transform>& CurrentTutorialObject() const noexcept { return _currentTutorialObject; }
    void SetCurrentTutorialObject(engine::Ref<engine::Transform> value) { _currentTutorialObject = std::move(value); }
    float CurrentDestroyAssetTimeOut() const noexcept { return _currentDestroyAssetTimeOut; }
    void SetCurrentDestroyAssetTimeOut(float value) noexcept { _currentDestroyAssetTimeOut = value; }

    // The identifiers waiting to be shown, for the whole run.
    static std::vector<std::string>& ListWillDisplayTutorials();
    // Queues the identifier unless it waits already; works without a manager.
    static void ShowTutorial(std::string_view guid);
    // A manager exists and shows a screen or has screens of the current tutorial left.
    static bool IsShowingTutorial();
    // Fills the game manager's and the level's hooks.
    static void ProvideHooks();

    // The close action of the shown screen, once its display time has run out.
    void DestroyTutorial();

protected:
    void OnEnableEvent() override;
    void OnDisableEvent() override;
    void Start() override;
    void Update() override;

private:
    bool IsBusy() const;
    void TakeNextTutorial();
    void ShowNextScreen();

    engine::Ref<UIBase> _uiTutorialControl;
    engine::Ref<engine::Transform> _uiTutorialParent;
    float _destroyAssetTimeOut = 0.0f;
    Kestrov::Utilities::BoolEventsGroup _onTutorialShown;
    Kestrov::Utilities::BoolEventsGroup _onAllowToClick;
    engine::Ref<engine::Transform> _currentTutorialObject;
    float _currentDestroyAssetTimeOut = 0.0f;
    std::vector<TutorialAssetReference> listTutorialAssets;
};

} // namespace Velmont::Stockvale
