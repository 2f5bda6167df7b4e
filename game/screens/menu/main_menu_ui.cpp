/*
 * Runs the main menu: starts the game, opens the settings, pays out offline income and leads the
 * player to a first upgrade. Start launches StartUp, a routine that waits for the manager and then
 * may begin the walkthrough and open the income panel, while Update refreshes the income timer.
 * The walkthrough is a routine of its own that moves one mask from control to control and goes on
 * when the player has done the step.
 */
#include "game/screens/menu/main_menu_ui.h"

#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/cutout_mask.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "foundation/math/rect_utils.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/ui/ui_base.h"
#include "game/core/ui/ui_base_helper.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/panels/settings_ui.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

// Degrees around z for the hand while the mask is on the inventory button; the later steps set it
// back to zero.
constexpr float kHandTowardsButton = 174.0f;

// The primary pointer (a finger or the primary mouse button) went down inside the button.
bool PressedInside(const engine::Ref<engine::Button>& button) {
    if (!button.IsAlive() || !engine::Input::GetPointerDown())
        return false;
    const engine::Ref<engine::RectTransform> rect = button->GetComponent<engine::RectTransform>();
    if (!rect)
        return false;
    // The rectangle is in the button's own space, so it is transformed before the pointer's
    // position is tested against it.
    const engine::Rect onScreen = Kestrov::EngineExtension::RectUtils::TransformRect(
        engine::Ref<engine::Transform>(&rect->transform()), rect->rect());
    return onScreen.Contains(engine::Input::pointer().position);
}

} // namespace

MainMenuUI::MainMenuUI() = default;
MainMenuUI::~MainMenuUI() = default;

void MainMenuUI::Reflect(engine::TypeBuilder<MainMenuUI>& type) {
    type.Base<engine::Behaviour>()
        .Field("_offlineIncomeUI", &MainMenuUI::_offlineIncomeUI)
        .Field("_offlineRewardTimerSlider", &MainMenuUI::_offlineRewardTimerSlider)
        .Field("_offlineRewardTimer", &MainMenuUI::_offlineRewardTimer)
        .Field("_inventoryUI", &MainMenuUI::_inventoryUI)
        .Field("_inventoryTutorialGUID", &MainMenuUI::_inventoryTutorialGUID)
        .Field("_inventoryTutorialSlotUnlockGUID", &MainMenuUI::_inventoryTutorialSlotUnlockGUID)
        .Field("_inventoryTutorialUnlockItemGUID", &MainMenuUI::_inventoryTutorialUnlockItemGUID)
        .Field("_inventoryTutorialEquipItemGUID", &MainMenuUI::_inventoryTutorialEquipItemGUID)
        .Field("_tutorialUI", &MainMenuUI::_tutorialUI)
        .Field("_focusMaskObject", &MainMenuUI::_focusMaskObject)
        .Field("_handObject", &MainMenuUI::_handObject)
        .Field("_buttonInventory", &MainMenuUI::_buttonInventory)
        .Field("_onOfflineRewardClaimed", &MainMenuUI::_onOfflineRewardClaimed)
        .Method("RestartOrNextGame", &MainMenuUI::RestartOrNextGame)
        .Method("ShowSettings", &MainMenuUI::ShowSettings)
        .Method("ClaimOfflineData", &MainMenuUI::ClaimOfflineData)
        .Method("NextLevel", &MainMenuUI::NextLevel)
        .Method("PrevLevel", &MainMenuUI::PrevLevel);
}

void MainMenuUI::RestartOrNextGame() {
    GameManager::StartGame(true);
}

void MainMenuUI::ShowSettings() {
    if (const engine::Ref<SettingsUI> settings = SettingsUI::Instance())
        settings->SetIsShown(true);
}

void MainMenuUI::ClaimOfflineData() {
    const double amount = GameManager::ClaimCurrentOfflineProfit();
    // Listeners get true only if the claimed amount was above 0, so an empty claim is still
    // reported, as false.
    _onOfflineRewardClaimed.Invoke(amount > 0.0);
}

void MainMenuUI::Start() {
    StartRoutine(StartUp());
}

engine::Routine MainMenuUI::StartUp() {
    // Named before the co_await: gcc 12 destroys a temporary std::function in one twice.
    const engine::WaitUntil initialised{[] { return GameManager::IsInitialized(); }};
    co_await initialised;
    // ShowTutorial is asked last, only when there is a button to point at and a mask to do it
    // with. The walkthrough runs as a separate routine, so the income panel below does not wait
    // for its end.
    if (_buttonInventory && _focusMaskObject && GameManager::ShowTutorial(_inventoryTutorialGUID, false))
        StartRoutine(InventoryWalkthrough());
    // The flag is set after this test: the first pass may open the panel, and a pass that finds
    // the flag set leaves it alone.
    if (_offlineIncomeUI && GameManager::GetCurrentOfflineProfit() > 0.0 && !isStartedUp)
        _offlineIncomeUI->SetIsShown(true);
    isStartedUp = true;
}

void MainMenuUI::Update() {
    // Time past the cap is not counted: with a cap of 2 hours and 3.5 hours gone by, hours is 2,
    // and both text and slider show a full timer.
    const double hours = std::min(GameManager::GetCurrentOfflineProfitTimer().TotalHours(),
                                  static_cast<double>(GameManager::MaximumProfitHour()));
    if (_offlineRewardTimer)
        _offlineRewardTimer->SetText(Utils::ExToString(engine::TimeSpan::FromHours(hours)) + "/" +
                                     Utils::ExToString(engine::TimeSpan::FromHours(GameManager::MaximumProfitHour())));
    if (_offlineRewardTimerSlider) {
        _offlineRewardTimerSlider->SetMinValue(0.0f);
        _offlineRewardTimerSlider->SetValue(static_cast<float>(hours));
        _offlineRewardTimerSlider->SetMaxValue(GameManager::MaximumProfitHour());
    }
}

void MainMenuUI::FitMask(const engine::Ref<engine::RectTransform>& target) {
    if (_focusMaskObject && target)
        _focusMaskObject->FitTo(target);
}

// Fits the mask again to the target it already has. The waiting loops call this on each frame, so
// that the hole keeps up with a control that moves.
void MainMenuUI::RefitMask() {
    if (_focusMaskObject)
        _focusMaskObject->Fit();
}

void MainMenuUI::HideOverlay() {
    UIBaseHelper::SetShownState(_tutorialUI, false, false);
}

// Spans many frames, with each co_await handing control back until the next step is due. The goals
// are the inventory button, the first card that can be upgraded and the upgrade button in the
// details. Both ways out hide the overlay.
engine::Routine MainMenuUI::InventoryWalkthrough() {
    UIBaseHelper::SetShownState(_tutorialUI, true, false);
    if (_handObject)
        _handObject->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, kHandTowardsButton));
    FitMask(_buttonInventory);
    const engine::Ref<UIBase> screenPanel =
        _inventoryUI ? UIBaseHelper::FindUIBaseOn(engine::Ref<engine::SceneObject>(&_inventoryUI->sceneObject()))
                     : engine::Ref<UIBase>();
    if (screenPanel) {
        // A destroyed panel ends the wait as well, since it could no longer be shown and the
        // routine would hang. The lambda keeps its own copy of the reference.
        const engine::WaitUntil screenShown{[screenPanel] { return !screenPanel.IsAlive() || screenPanel->IsShown(); }};
        co_await screenShown;
    }
    if (_handObject)
        _handObject->SetLocalEulerAngles(engine::Vector3());
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    if (_inventoryUI) {
        // Only the first card whose goods can be upgraded is used, as the break is reached even if
        // that card has no button. If no card qualifies, the mask stays where it was.
        for (const engine::Ref<InventoryUI_Card>& card : _inventoryUI->ListCards()) {
            if (!card || !GameManager::CanUpgradeItem(card->DisplayingItem()))
                continue;
            if (const engine::Ref<engine::Button> upgrade = card->ButtonUpgradeItem(); upgrade && _focusMaskObject) {
                FitMask(upgrade->GetComponent<engine::RectTransform>());
                if (engine::EventSystem* events = engine::EventSystem::current())
                    events->SetSelectedGameObject(engine::Ref<engine::SceneObject>(&upgrade->sceneObject()));
            }
            break;
        }
    }
    // A missing details panel counts as shown, so the loop below cannot wait for one that does not
    // exist; the check for the upgrade button then ends the walkthrough. The panel is looked up
    // anew on each call.
    const auto detailsShown = [this] {
        const engine::Ref<InventoryUI_ItemInfo> details = _inventoryUI ? _inventoryUI->ItemInfoUI() : nullptr;
        return !details || UIBaseHelper::GetShownState(engine::Ref<engine::SceneObject>(&details->sceneObject()));
    };
    while (!detailsShown()) {
        RefitMask();
        co_await engine::NextFrame{};
    }
    const engine::Ref<InventoryUI_ItemInfo> details = _inventoryUI ? _inventoryUI->ItemInfoUI() : nullptr;
    const engine::Ref<engine::Button> upgrade = details ? details->ButtonUpgrade() : nullptr;
    if (!upgrade) {
        HideOverlay();
        co_return;
    }
    FitMask(upgrade->GetComponent<engine::RectTransform>());
    // Tested on each frame, because what counts is the moment the pointer goes down. The press
    // alone ends the walkthrough, without waiting for the upgrade to succeed.
    while (!PressedInside(upgrade)) {
        RefitMask();
        co_await engine::NextFrame{};
    }
    HideOverlay();
}

} // namespace Velmont::Stockvale
