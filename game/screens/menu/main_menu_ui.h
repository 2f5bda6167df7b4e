#pragma once
// MainMenuUI: the "Main Menu" scene's screen. Its buttons start the next day and open the settings
// panel; on the first visit after initialisation in a run it opens the offline income panel when
// there are earnings to claim, and on the first visit ever it walks the player into the inventory
// screen and onto an upgrade button.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"

#include <string>

namespace engine {
class CutoutMask;
class RectTransform;
class Slider;
class TextGraphic;
class Transform;
} // namespace engine

namespace Velmont {
class UIBase;
}

namespace Velmont::Stockvale {

class InventoryUI;

class MainMenuUI : public engine::Behaviour {
public:
    MainMenuUI();
    ~MainMenuUI() override;

    static void Reflect(engine::TypeBuilder<MainMenuUI>& type);

    const engine::Ref<UIBase>& OfflineIncomeUI() const noexcept { return _offlineIncomeUI; }
    void SetOfflineIncomeUI(engine::Ref<UIBase> value) { _offlineIncomeUI = std::move(value); }
    const engine::Ref<engine::Slider>& OfflineRewardTimerSlider() const noexcept { return _offlineRewardTimerSlider; }
    void SetOfflineRewardTimerSlider(engine::Ref<engine::Slider> value) {
        _offlineRewardTimerSlider = std::move(value);
    }
    const engine::Ref<engine::TextGraphic>& OfflineRewardTimer() const noexcept { return _offlineRewardTimer; }
    void SetOfflineRewardTimer(engine::Ref<engine::TextGraphic> value) { _offlineRewardTimer = std::move(value); }
    const engine::Ref<Stockvale::InventoryUI>& InventoryUI() const noexcept { return _inventoryUI; }
    void SetInventoryUI(engine::Ref<Stockvale::InventoryUI> value) { _inventoryUI = std::move(value); }
    const std::string& InventoryTutorialGUID() const noexcept { return _inventoryTutorialGUID; }
    void SetInventoryTutorialGUID(std::string value) { _inventoryTutorialGUID = std::move(value); }
    const engine::Ref<UIBase>& TutorialUI() const noexcept { return _tutorialUI; }
    void SetTutorialUI(engine::Ref<UIBase> value) { _tutorialUI = std::move(value); }
    const engine::Ref<engine::CutoutMask>& FocusMaskObject() const noexcept { return _focusMaskObject; }
    void SetFocusMaskObject(engine::Ref<engine::CutoutMask> value) { _focusMaskObject = std::move(value); }
    const engine::Ref<engine::Transform>& HandObject() const noexcept { return _handObject; }
    void SetHandObject(engine::Ref<engine::Transform> value) { _handObject = std::move(value); }
    const engine::Ref<engine::RectTransform>& ButtonInventory() const noexcept { return _buttonInventory; }
    void SetButtonInventory(engine::Ref<engine::RectTransform> value) { _buttonInventory = std::move(value); }
    Kestrov::Utilities::BoolEventsGroup& OnOfflineRewardClaimed() noexcept { return _onOfflineRewardClaimed; }

    // Set after the menu's first start-up in this process; never cleared.
    static bool IsStartedUp() noexcept { return isStartedUp; }
    // Forgets the start-up, as a new process would.
    static void ForgetStartUp() noexcept { isStartedUp = false; }

    void RestartOrNextGame();
    void ShowSettings();
    void ClaimOfflineData();
    void NextLevel() {}
    void PrevLevel() {}

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine StartUp();
    engine::Routine InventoryWalkthrough();
    void FitMask(const engine::Ref<engine::RectTransform>& target);
    void RefitMask();
    void HideOverlay();

    engine::Ref<UIBase> _offlineIncomeUI;
    engine::Ref<engine::Slider> _offlineRewardTimerSlider;
    engine::Ref<engine::TextGraphic> _offlineRewardTimer;
    engine::Ref<Stockvale::InventoryUI> _inventoryUI;
    std::string _inventoryTutorialGUID;
    std::string _inventoryTutorialSlotUnlockGUID;
    std::string _inventoryTutorialUnlockItemGUID;
    std::string _inventoryTutorialEquipItemGUID;
    engine::Ref<UIBase> _tutorialUI;
    engine::Ref<engine::CutoutMask> _focusMaskObject;
    engine::Ref<engine::Transform> _handObject;
    engine::Ref<engine::RectTransform> _buttonInventory;
    Kestrov::Utilities::BoolEventsGroup _onOfflineRewardClaimed;

    static inline bool isStartedUp = false;
};

} // namespace Velmont::Stockvale
