/*
 * Shows the state of one power-up for a goods and reports it through four yes-or-no event groups.
 * Update only decides when a redraw is due; Refresh reads the saved data, derives the flags,
 * writes the texts and picture, and raises the events last. A row set to None follows whatever
 * power-up is running, while any other row compares the running one with its own type.
 */
#include "game/screens/inventory/inventory_ui_item_power_up_display.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/item_data.h"
#include "game/screens/screen_elements.h"

namespace Velmont::Stockvale {

InventoryUI_ItemPowerUpDisplay::InventoryUI_ItemPowerUpDisplay() = default;
InventoryUI_ItemPowerUpDisplay::~InventoryUI_ItemPowerUpDisplay() = default;

// Members are registered under fixed strings, which have to stay the same for anything that refers
// to them by name.
void InventoryUI_ItemPowerUpDisplay::Reflect(engine::TypeBuilder<InventoryUI_ItemPowerUpDisplay>& type) {
    type.Base<engine::Behaviour>()
        .Field("_powerUpType", &InventoryUI_ItemPowerUpDisplay::_powerUpType)
        .Field("_textName", &InventoryUI_ItemPowerUpDisplay::_textName)
        .Field("_textCost", &InventoryUI_ItemPowerUpDisplay::_textCost)
        .Field("_textTimeLeft", &InventoryUI_ItemPowerUpDisplay::_textTimeLeft)
        .Field("_imagePowerUp", &InventoryUI_ItemPowerUpDisplay::_imagePowerUp)
        .Field("_onPowerUpAvailableForPurchase", &InventoryUI_ItemPowerUpDisplay::_onPowerUpAvailableForPurchase)
        .Field("_onCanBuyPowerUp", &InventoryUI_ItemPowerUpDisplay::_onCanBuyPowerUp)
        .Field("_onPowerUpActive", &InventoryUI_ItemPowerUpDisplay::_onPowerUpActive)
        .Field("_onPowerUpAvailableForPurchaseOrActive",
               &InventoryUI_ItemPowerUpDisplay::_onPowerUpAvailableForPurchaseOrActive)
        .Field("_displayingItem", &InventoryUI_ItemPowerUpDisplay::_displayingItem)
        .Method("PurchasePowerUp", &InventoryUI_ItemPowerUpDisplay::PurchasePowerUp);
}

// Does not redraw: the new state appears at the next refresh step, up to 0.5 s later.
void InventoryUI_ItemPowerUpDisplay::PurchasePowerUp() {
    GameManager::PurchasePowerUp(_displayingItem, _powerUpType);
}

void InventoryUI_ItemPowerUpDisplay::Update() {
    // Unscaled time keeps the countdown text moving when game time is slowed or stopped. If one
    // long frame makes several steps due, a single Refresh still covers them.
    if (_refresh.ProgressAndGetUpdateCount(engine::Time::unscaledDeltaTime()) > 0)
        Refresh();
}

void InventoryUI_ItemPowerUpDisplay::Refresh() {
    using namespace ScreenElements;
    std::shared_ptr<ItemData> saved = GameManager::GetGoodsItemSavedData(_displayingItem);
    // Goods without saved data count as having no power-up running.
    const ItemPowerUpType current = saved != nullptr ? saved->CurrentPowerUp() : ItemPowerUpType::None;
    // Chooses the picture only. A None row shows the running power-up; a row with its own type
    // keeps its picture even while another one runs.
    const ItemPowerUpType shown = _powerUpType == ItemPowerUpType::None ? current : _powerUpType;
    // A goods holds one power-up at a time, so any running one, including this row's own, blocks a
    // purchase.
    const bool available = current == ItemPowerUpType::None;
    const bool canBuy = GameManager::EnoughResourceForPowerUp(_displayingItem, _powerUpType);
    // With double price running, a double price row is active, an item of the day row is not, and
    // a None row is active because something is running.
    const bool active =
        _powerUpType == ItemPowerUpType::None ? current != ItemPowerUpType::None : current == _powerUpType;

    const auto* row = GameManager::GetAssetInfo(_powerUpType);
    SetText(_textName, row != nullptr ? row->Name() : std::string());
    // Cleared when the row is not active, so another power-up's remaining time never appears here.
    SetText(_textTimeLeft,
            active && saved != nullptr ? Utils::ExToString(saved->PowerUpExpiration().TimeLeft()) : std::string());
    SetText(_textCost, Utils::NumberToStringFilter(GameManager::GetPowerUpPrice(_displayingItem, _powerUpType),
                                                   &GameManager::CurrentCulture()));
    if (_imagePowerUp.IsAlive())
        _imagePowerUp->SetSprite(GameManager::GetSpriteFor(shown));

    // Raised on every refresh, not only on a change, so listeners must accept repeated values. The
    // last flag is false only for a row whose own type is set while a different power-up runs; for
    // a None row it is true in both cases.
    _onPowerUpAvailableForPurchase.Invoke(available);
    _onCanBuyPowerUp.Invoke(canBuy);
    _onPowerUpActive.Invoke(active);
    _onPowerUpAvailableForPurchaseOrActive.Invoke(active || available);
}

} // namespace Velmont::Stockvale
