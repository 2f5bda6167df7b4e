/*
 * Enters the enums and components of the tutorials, inventory, panels, menu and HUD into a type
 * registry, under names equal to their C++ type names. The store day's types go in ahead of them
 * if absent. After the registrations it also connects the tutorial queue and the fire event's
 * hints through two calls that do not take the registry, so calling the function does more than
 * fill the registry it is given.
 */
#include "game/screens/screens_types.h"

#include "engine/reflect/type_registry.h"
#include "game/screens/hud/cashier_game_ui.h"
#include "game/screens/hud/customer_ui.h"
#include "game/screens/hud/game_data_display.h"
#include "game/screens/hud/gameplay_ui.h"
#include "game/screens/hud/goal_tracking_ui.h"
#include "game/screens/hud/money_display.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_info.h"
#include "game/screens/inventory/inventory_ui_item_power_up_display.h"
#include "game/screens/inventory/inventory_ui_shelf.h"
#include "game/screens/menu/main_menu_ui.h"
#include "game/screens/panels/loading_ui.h"
#include "game/screens/panels/settings_ui.h"
#include "game/screens/panels/simple_skeleton_ui_controller.h"
#include "game/screens/panels/win_lose_ui.h"
#include "game/screens/tutorials/fire_event_tutorials.h"
#include "game/screens/tutorials/inverted_mask_image.h"
#include "game/screens/tutorials/tutorial_actions.h"
#include "game/screens/tutorials/tutorial_hint_steps.h"
#include "game/screens/tutorials/tutorial_object.h"
#include "game/screens/tutorials/tutorial_restock_steps.h"
#include "game/screens/tutorials/tutorial_types.h"
#include "game/screens/tutorials/tutorial_ui_manager.h"
#include "game/store_day/drag/item_mover.h"
#include "game/store_day/store_day_types.h"

namespace Velmont {

// Meant to run once per registry: only the store day's part is guarded, so a second call would
// repeat each registration below. The two closing calls run every time, even when the registry is
// a different one.
void RegisterScreensTypes(engine::TypeRegistry& registry) {
    using namespace Stockvale;
    // ItemMover stands in for the whole store day set. With an empty registry Find gives null and
    // the full set is registered; once ItemMover is present the set is skipped, so registering
    // that one type alone beforehand would leave the others out.
    if (registry.Find<ItemMover>() == nullptr)
        RegisterStoreDayTypes(registry);

    // Enums go through their own call, and here they come ahead of the tutorial components.
    registry.RegisterEnum<TutorialType>("TutorialType");
    registry.RegisterEnum<TutorialTargetObject>("TutorialTargetObject");
    registry.RegisterEnum<TutorialAction>("TutorialAction");
    registry.Register<TutorialNodeBehaviour>("TutorialNodeBehaviour");
    // The runner hands out its hint steps as TutorialActions pointers, so this shared type is
    // entered before the concrete steps that follow.
    registry.Register<TutorialActions>("TutorialActions");
    registry.Register<Tutorial_Gameplay>("Tutorial_Gameplay");
    registry.Register<Tutorial_DragBag>("Tutorial_DragBag");
    registry.Register<Tutorial_WeightItem>("Tutorial_WeightItem");
    registry.Register<Tutorial_ScanItem>("Tutorial_ScanItem");
    registry.Register<Tutorial_ItemToBag>("Tutorial_ItemToBag");
    registry.Register<Tutorial_ProcessCustomerPayment>("Tutorial_ProcessCustomerPayment");
    registry.Register<Tutorial_ReturnPlayerPayment>("Tutorial_ReturnPlayerPayment");
    registry.Register<Tutorial_ReturnBag>("Tutorial_ReturnBag");
    registry.Register<Tutorial_ItemToTrash>("Tutorial_ItemToTrash");
    registry.Register<Tutorial_ReturnReceiptToCustomer>("Tutorial_ReturnReceiptToCustomer");
    registry.Register<Tutorial_ClickOnWarning>("Tutorial_ClickOnWarning");
    registry.Register<Tutorial_ShowTimer>("Tutorial_ShowTimer");
    registry.Register<Tutorial_ShowCustomerSatisfaction>("Tutorial_ShowCustomerSatisfaction");
    registry.Register<Tutorial_RestockItemInGameFull>("Tutorial_RestockItemInGameFull");
    registry.Register<Tutorial_RestockItemInGame>("Tutorial_RestockItemInGame");
    // The component that runs the steps: it holds them, decides which can run and keeps the one
    // running.
    registry.Register<TutorialObject>("TutorialObject");
    registry.Register<InvertedMaskImage>("InvertedMaskImage");
    // The inventory's smaller pieces come before InventoryUI itself.
    registry.Register<InventoryUI_ItemPowerUpDisplay>("InventoryUI_ItemPowerUpDisplay");
    registry.Register<InventoryUI_Card>("InventoryUI_Card");
    registry.Register<InventoryUI_ItemInfo>("InventoryUI_ItemInfo");
    registry.Register<InventoryUI_Shelf>("InventoryUI_Shelf");
    registry.Register<InventoryUI>("InventoryUI");
    registry.Register<SettingsUI>("SettingsUI");
    registry.Register<LoadingUI>("LoadingUI");
    registry.Register<SimpleSkeletonUIController>("SimpleSkeletonUIController");
    registry.Register<TutorialUIManager>("TutorialUIManager");
    registry.Register<MoneyDisplay>("MoneyDisplay");
    registry.Register<ButtonMoneyDisplay>("ButtonMoneyDisplay");
    registry.Register<CashierGameUI>("CashierGameUI");
    registry.Register<GameplayUI>("GameplayUI");
    registry.Register<WinLoseUI>("WinLoseUI");
    registry.Register<MainMenuUI>("MainMenuUI");
    // These two enums are entered just ahead of the goal and data displays, in the same enum-first
    // order as the tutorials above. A value type added for a display fits here.
    registry.RegisterEnum<GameStatisticType>("GameStatisticType");
    registry.RegisterEnum<GameLevelDataLabel>("GameLevelDataLabel");
    registry.Register<GoalTrackingUI>("GoalTrackingUI");
    registry.Register<GameDataDisplay>("GameDataDisplay");
    registry.Register<ResourceDisplay>("ResourceDisplay");
    registry.Register<CustomerNeedsUI>("CustomerNeedsUI");
    registry.Register<CustomerUI>("CustomerUI");
    // The picture-tutorial queue needs no manager in the scene.
    TutorialUIManager::ProvideHooks();

    // The fire event's hint steps live here, on the tutorial base.
    InstallFireEventHints();
}

} // namespace Velmont
