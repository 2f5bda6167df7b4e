/*
 * Redraws the details of one goods from GameManager on every frame and passes that goods on to the
 * power-up rows and the restock card. Because nothing is cached between frames, SetDisplayingItem
 * needs no refresh call of its own. The card owns the restocking count: Update reads it for the
 * restock button and again for the cost. An upgrade goes to GameManager first, and only a
 * successful one makes the parent screen rebuild its inventory and shelves.
 */
#include "game/screens/inventory/inventory_ui_item_info.h"

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/item_batch.h"
#include "game/core/save/item_data.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/inventory/inventory_ui_item_power_up_display.h"
#include "game/screens/screen_elements.h"

namespace Velmont::Stockvale {

using namespace ScreenElements;

namespace {

// Cuts white space from both ends and keeps it inside. For " ab \n" the first kept index is 1 and
// the last is 2, so 2 - 1 + 1 = 2 characters remain.
std::string Trimmed(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(space);
    // Empty or all-blank text has no first character to keep; without this return, substr would
    // throw on the npos position.
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

// Defaulted here, where the headers of the referenced types are included, and not in the header,
// which only declares them.
InventoryUI_ItemInfo::InventoryUI_ItemInfo() = default;
InventoryUI_ItemInfo::~InventoryUI_ItemInfo() = default;

// The strings are the names by which members are found from outside the code. Renaming a member
// leaves its string unchanged, and changing a string breaks whatever still looks up the old one.
void InventoryUI_ItemInfo::Reflect(engine::TypeBuilder<InventoryUI_ItemInfo>& type) {
    type.Base<engine::Behaviour>()
        .Field("_displayingItem", &InventoryUI_ItemInfo::_displayingItem)
        .Field("_stringItemExpired", &InventoryUI_ItemInfo::_stringItemExpired)
        .Field("_parentUI", &InventoryUI_ItemInfo::_parentUI)
        .Field("_restockCard", &InventoryUI_ItemInfo::_restockCard)
        .Field("_imageItem", &InventoryUI_ItemInfo::_imageItem)
        .Field("_textName", &InventoryUI_ItemInfo::_textName)
        .Field("_textLevel", &InventoryUI_ItemInfo::_textLevel)
        .Field("_textProfit", &InventoryUI_ItemInfo::_textProfit)
        .Field("_buttonUpgrade", &InventoryUI_ItemInfo::_buttonUpgrade)
        .Field("_textUpgradeCost", &InventoryUI_ItemInfo::_textUpgradeCost)
        .Field("_buttonRestock", &InventoryUI_ItemInfo::_buttonRestock)
        .Field("_textRestockCost", &InventoryUI_ItemInfo::_textRestockCost)
        .Field("_textStockCount", &InventoryUI_ItemInfo::_textStockCount)
        .Field("_textExpiration", &InventoryUI_ItemInfo::_textExpiration)
        .Field("_listPowerUpDisplays", &InventoryUI_ItemInfo::_listPowerUpDisplays)
        .Method("UpgradeItem", &InventoryUI_ItemInfo::UpgradeItem)
        .Method("RefreshParent", &InventoryUI_ItemInfo::RefreshParent);
}

void InventoryUI_ItemInfo::UpgradeItem() {
    // The panel picks up the new level by itself in the next Update; the parent's lists are what
    // need the explicit refresh, and a refused upgrade changes nothing in them.
    if (GameManager::UpgradeItem(_displayingItem))
        RefreshParent();
}

void InventoryUI_ItemInfo::RefreshParent() {
    if (_parentUI.IsAlive()) {
        _parentUI->RefreshInventory();
        _parentUI->RefreshShelves();
    }
}

// Lists batches in saved order, not by nearest expiry, and sets no upper limit on the days left.
// Goods without saved data give an empty text.
std::string InventoryUI_ItemInfo::ExpirationText(const GoodsItem& goods, const std::string& lineFormat) {
    std::shared_ptr<ItemData> saved = GameManager::GetGoodsItemSavedData(goods);
    if (saved == nullptr)
        return std::string();
    // The final player level serves as the current day number, so expiry days are counted on the
    // same scale.
    const std::int32_t today = GameManager::GlobalPlayerData().FinalPlayerLevel();
    std::string text;
    int lines = 0;
    for (const std::shared_ptr<ItemBatch>& batch : saved->Batches()) {
        // Only lines actually written count towards the limit, so skipped batches do not use up a
        // place.
        if (lines >= kMaxExpirationLines)
            break;
        // Batches without an expiry day and batches with no units left have nothing to announce.
        if (batch == nullptr || !batch->ExpirationDay() || batch->Count < 1)
            continue;
        // Widened to 64 bits before subtracting, so that extreme day numbers cannot overflow. At
        // level 9, a batch with expiry day 12 has 3 days left, and one with day 9 has 0 and is
        // skipped below.
        const std::int64_t daysLeft = static_cast<std::int64_t>(*batch->ExpirationDay()) - today;
        if (daysLeft <= 0)
            continue;
        // A line format that cannot be applied costs only the line: it is neither added nor
        // counted, and the panel keeps updating.
        try {
            text += engine::Format(lineFormat, batch->Count, daysLeft) + "\n";
            ++lines;
        } catch (const engine::FormatError&) {
        }
    }
    // Removes the line break left after the last line.
    return Trimmed(text);
}

void InventoryUI_ItemInfo::Update() {
    // Can be null for goods without an asset entry; the picture and name are then cleared, so
    // those of the previous goods do not remain.
    const GameManager::GoodsItemInfo* info = GameManager::GetGoodsItemAssetInfo(_displayingItem);
    const engine::Culture& culture = GameManager::CurrentCulture();
    if (_imageItem.IsAlive())
        _imageItem->SetSprite(info != nullptr ? info->Sprite() : engine::Ref<engine::Sprite>());
    SetText(_textName, info != nullptr ? info->ItemName() : std::string());
    SetText(_textProfit, Utils::NumberToStringFilter(GameManager::GetItemProfit(_displayingItem), &culture));
    SetText(_textLevel, std::to_string(GameManager::GetItemLevel(_displayingItem)));
    SetText(_textUpgradeCost, Utils::NumberToStringFilter(GameManager::GetUpgradeCost(_displayingItem), &culture));

    const bool card = _restockCard.IsAlive();
    // Reading the count also limits the value stored in the card. Without a card, the restock
    // button is judged for 0 units.
    const std::int32_t count = card ? _restockCard->RestockingCount() : 0;
    SetInteractable(_buttonUpgrade, GameManager::CanUpgradeItem(_displayingItem));
    SetInteractable(_buttonRestock, GameManager::CanRestock(_displayingItem, count));
    SetText(_textStockCount, std::to_string(GameManager::GetStockCount(_displayingItem)) + "/" +
                                 std::to_string(GameManager::GetMaxStockCount(_displayingItem)));
    // This only stores the goods in each row. The rows redraw on their own 0.5 s step, so they can
    // follow a change of goods slightly later than the panel.
    for (const engine::Ref<InventoryUI_ItemPowerUpDisplay>& row : _listPowerUpDisplays) {
        if (row.IsAlive())
            row->SetDisplayingItem(_displayingItem);
    }
    if (card) {
        // The goods must be set before DisplayItemInfo, which would otherwise draw the previous
        // one.
        _restockCard->SetDisplayingItem(_displayingItem);
        _restockCard->DisplayItemInfo();
        // Reads the count again instead of reusing the earlier one, because its upper limit
        // depends on the goods just given to the card.
        SetText(_textRestockCost,
                Utils::NumberToStringFilter(
                    GameManager::GetRestockCost(_displayingItem, _restockCard->RestockingCount()), &culture));
    }
    // Tested first so that a panel without this label does not go through the batches and build
    // the text on every frame.
    if (_textExpiration.IsAlive())
        SetText(_textExpiration, ExpirationText(_displayingItem, _stringItemExpired.PollTextValue()));
}

} // namespace Velmont::Stockvale
