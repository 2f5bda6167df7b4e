/*
 * Draws one goods item or one shelf slot from the saved game and turns clicks and drags into
 * changes of that save. A valid slot id switches drawing, unlocking and clicking from the goods to
 * the slot. After a successful unlock, upgrade or click, the parent InventoryUI is asked to
 * refresh, and its refresh calls DisplayItemInfo on the listed cards. The chosen restock count is
 * kept here until Restock spends it, and the parent sums it over its cards. The hold timer decides
 * who gets a drag: after a long enough press the parent starts a goods drag, otherwise the event
 * goes up to the objects above.
 */
#include "game/screens/inventory/inventory_ui_card.h"

#include "engine/base/format.h"
#include "engine/math/vector_int.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/events/execute_events.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/item_data.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_item_power_up_display.h"
#include "game/screens/screen_elements.h"

#include <algorithm>
#include <charconv>

namespace Velmont::Stockvale {

using namespace ScreenElements;

namespace {

std::string Money(double amount) {
    return Utils::NumberToStringFilter(amount, &GameManager::CurrentCulture());
}

// Pads the digits to two places and leaves longer numbers alone: 5 gives "05", -5 gives "-05" and
// 123 stays "123". The sign is added after the padding so that it doesn't count as a digit.
std::string TwoDigits(std::int32_t value) {
    std::string text = std::to_string(value < 0 ? -value : value);
    if (text.size() < 2)
        text.insert(0, 2 - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

} // namespace

InventoryUI_Card::InventoryUI_Card() = default;
InventoryUI_Card::~InventoryUI_Card() = default;

void InventoryUI_Card::Reflect(engine::TypeBuilder<InventoryUI_Card>& type) {
    type.Base<engine::Behaviour>()
        .Field("_inputGroup", &InventoryUI_Card::_inputGroup)
        .Field("_buttonItem", &InventoryUI_Card::_buttonItem)
        .Field("_imageEquipped", &InventoryUI_Card::_imageEquipped)
        .Field("_buttonUnlockItem", &InventoryUI_Card::_buttonUnlockItem)
        .Field("_buttonShowItemInfo", &InventoryUI_Card::_buttonShowItemInfo)
        .Field("_buttonIncreaseStock", &InventoryUI_Card::_buttonIncreaseStock)
        .Field("_buttonDecreaseStock", &InventoryUI_Card::_buttonDecreaseStock)
        .Field("_imageItem", &InventoryUI_Card::_imageItem)
        .Field("_textItemName", &InventoryUI_Card::_textItemName)
        .Field("_textLabelItemLevel", &InventoryUI_Card::_textLabelItemLevel)
        .Field("_textItemLevel", &InventoryUI_Card::_textItemLevel)
        .Field("_transformProfit", &InventoryUI_Card::_transformProfit)
        .Field("_textProfit", &InventoryUI_Card::_textProfit)
        .Field("_textRestockCost", &InventoryUI_Card::_textRestockCost)
        .Field("_textStock", &InventoryUI_Card::_textStock)
        .Field("_textRestock", &InventoryUI_Card::_textRestock)
        .Field("_unlockCostArea", &InventoryUI_Card::_unlockCostArea)
        .Field("_unlockImage", &InventoryUI_Card::_unlockImage)
        .Field("_textUnlockRequirement", &InventoryUI_Card::_textUnlockRequirement)
        .Field("_textUnlockPrice", &InventoryUI_Card::_textUnlockPrice)
        .Field("_transformCanUpgradeItem", &InventoryUI_Card::_transformCanUpgradeItem)
        .Field("_buttonUpgradeItem", &InventoryUI_Card::_buttonUpgradeItem)
        .Field("_textUpgradePrice", &InventoryUI_Card::_textUpgradePrice)
        .Field("_listPowerUpDisplays", &InventoryUI_Card::_listPowerUpDisplays)
        .Field("_slotID", &InventoryUI_Card::_slotID)
        .Field("_holdToDragTime", &InventoryUI_Card::_holdToDragTime)
        .Field("_onItemUpgrade", &InventoryUI_Card::_onItemUpgrade)
        .Field("_onItemRestock", &InventoryUI_Card::_onItemRestock)
        .Field("_parentInventoryUI", &InventoryUI_Card::_parentInventoryUI)
        .Field("_displayingItem", &InventoryUI_Card::_displayingItem)
        .Field("_holdTimer", &InventoryUI_Card::_holdTimer)
        .Field("_restockingCount", &InventoryUI_Card::_restockingCount)
        .Method("DisplayItemInfo", &InventoryUI_Card::DisplayItemInfo)
        .Method("UnlockItem", &InventoryUI_Card::UnlockItem)
        .Method("UpgradeItem", &InventoryUI_Card::UpgradeItem)
        .Method("OnItemClick", &InventoryUI_Card::OnItemClick)
        .Method("ShowItemInfo", &InventoryUI_Card::ShowItemInfo)
        .Method("IncreaseStock", &InventoryUI_Card::IncreaseStock)
        .Method("DoRestock", &InventoryUI_Card::DoRestock);
}

engine::Ref<InventoryUI> InventoryUI_Card::ParentInventoryUI() const {
    return _parentInventoryUI.IsAlive() ? _parentInventoryUI : engine::Ref<InventoryUI>();
}

// Reading also corrects the stored count: 12 chosen with a maximum of 10 becomes 10. The inner max
// keeps the upper bound from falling below 0, as std::clamp is undefined when its bounds are
// reversed.
std::int32_t InventoryUI_Card::RestockingCount() {
    _restockingCount = std::clamp(_restockingCount, 0, std::max(0, GameManager::GetMaxStockCount(_displayingItem)));
    return _restockingCount;
}

double InventoryUI_Card::RestockingCost() {
    return GameManager::GetRestockCost(_displayingItem, RestockingCount());
}

void InventoryUI_Card::Start() {
    DisplayItemInfo();
}

// Counts only while a press is being timed, and stops once the threshold is reached, which is
// enough for IsHeld.
void InventoryUI_Card::Update() {
    const std::optional<float> timer = HoldTimer();
    if (timer && *timer < _holdToDragTime)
        SetHoldTimer(*timer + engine::Time::deltaTime());
}

// Redraws the whole card from the current save, so it can be called after any change and in any
// order. It changes no saved data, though reading the restock count may clamp it.
void InventoryUI_Card::DisplayItemInfo() {
    PlayerData& record = GameManager::GlobalPlayerData();
    const ShelfSlotID slotID = SlotID();
    const bool slot = slotID.IsValid();
    const GameManager::GoodsItemInfo* info = GameManager::GetGoodsItemAssetInfo(_displayingItem);
    std::shared_ptr<ItemData> saved = GameManager::GetGoodsItemSavedData(_displayingItem);
    // Goods with no saved record are drawn from a default one, so the level text below needs no
    // null test.
    if (saved == nullptr)
        saved = std::make_shared<ItemData>();

    // A slot can be unlocked while it is empty; its name then reads "None". Outside a slot, a card
    // without valid goods counts as locked.
    const bool canUnlock = slot ? record.CanUnlockSlot(slotID) : GameManager::CanUnlockItem(_displayingItem);
    const bool unlocked = slot ? record.IsSlotUnlocked(slotID)
                               : GameManager::IsItemUnlocked(_displayingItem) && _displayingItem.IsValid();
    const std::optional<double> unlockCost = GameManager::GetUnlockCost(_displayingItem);
    const bool priced = unlockCost.has_value();

    SetText(_textItemName, info != nullptr ? info->ItemName() : std::string("None"));
    SetInteractable(_buttonItem, unlocked);
    SetActive(_buttonUnlockItem, !unlocked);
    SetInteractable(_buttonUnlockItem, canUnlock);
    SetActive(_textItemLevel, unlocked);
    SetText(_textItemLevel, std::to_string(saved->Level()));
    SetActive(_textLabelItemLevel, unlocked);
    SetText(_textStock, TwoDigits(GameManager::GetStockCount(_displayingItem)) + "/" +
                            TwoDigits(GameManager::GetMaxStockCount(_displayingItem)));
    SetText(_textRestock, std::to_string(RestockingCount()));
    SetText(_textRestockCost, Money(GameManager::GetRestockCost(_displayingItem, 1)));
    // The lock picture is for goods that are locked, have no price and can't be unlocked now. For
    // such goods outside a slot, the requirement text below names the level, such as "Level 5";
    // with a price, that text is empty and the price is shown instead.
    SetActive(_unlockImage, !unlocked && !priced && !canUnlock);
    if (_imageItem.IsAlive()) {
        engine::Ref<engine::Sprite> sprite = info != nullptr ? info->Sprite() : engine::Ref<engine::Sprite>();
        // Tested before the move, which may leave the local reference empty. Without a live sprite
        // the picture is hidden.
        const bool hasSprite = sprite.IsAlive();
        _imageItem->SetSprite(std::move(sprite));
        SetActive(_imageItem, hasSprite);
    }
    SetText(_textUpgradePrice, Money(GameManager::GetUpgradeCost(_displayingItem)));
    if (priced || slot)
        SetText(_textUnlockRequirement, std::string());
    else
        SetText(_textUnlockRequirement,
                engine::Format("Level {0}", GameManager::GetGoodsItemLevelRequirement(_displayingItem)));
    // A slot shows its cost only when it can be unlocked now, and the price comes from the slot,
    // not from the goods in it.
    SetActive(_unlockCostArea, slot ? canUnlock : priced);
    if (slot)
        SetText(_textUnlockPrice, Money(GameManager::GetShelfSlotUnlockCost(slotID)));
    else
        SetText(_textUnlockPrice, priced ? Money(*unlockCost) : std::string());
    SetActive(_buttonShowItemInfo, unlocked && !slot);
    SetActive(_imageEquipped, GameManager::IsItemEquipped(_displayingItem));
    for (const engine::Ref<InventoryUI_ItemPowerUpDisplay>& row : _listPowerUpDisplays) {
        if (row.IsAlive())
            row->SetDisplayingItem(_displayingItem);
    }
    SetActive(_transformCanUpgradeItem, GameManager::CanUpgradeItem(_displayingItem) && !slot);
    SetActive(_buttonUpgradeItem, unlocked && !slot);
    SetActive(_transformProfit, unlocked);
    SetText(_textProfit, Money(GameManager::GetItemProfit(_displayingItem)));
    SetInteractable(_buttonDecreaseStock, RestockingCount() > 0);
    const engine::Ref<InventoryUI> parent = ParentInventoryUI();
    // The increase button needs coins for what is already chosen on the parent's cards plus one
    // more of these goods: with 40 chosen and a unit cost of 15, the player must have 55. Without
    // a parent only the single unit is tested. The sum walks the parent's list at each redraw of a
    // card.
    const double chosen = parent ? parent->TotalRestockCost() : 0.0;
    SetInteractable(_buttonIncreaseStock,
                    GameManager::EnoughResource(PlayerDataResources::Coin,
                                                chosen + GameManager::GetRestockCost(_displayingItem, 1)));
}

void InventoryUI_Card::RefreshParent() {
    if (const engine::Ref<InventoryUI> parent = ParentInventoryUI()) {
        parent->RefreshInventory();
        parent->RefreshShelves();
    }
}

// Unlocks the slot when there is a valid one, else the goods. A failed unlock returns before the
// save and the redraw, so the card stays as it is.
void InventoryUI_Card::UnlockItem() {
    const ShelfSlotID slotID = SlotID();
    const bool ok = slotID.IsValid() ? GameManager::UnlockShelfSlot(slotID) : GameManager::UnlockItem(_displayingItem);
    if (!ok)
        return;
    GameManager::SaveGame();
    RefreshParent();
}

void InventoryUI_Card::UpgradeItem() {
    const bool ok = GameManager::UpgradeItem(_displayingItem);
    if (ok) {
        GameManager::SaveGame();
        RefreshParent();
    }
    // Listeners hear of failures too, and on success they run after the save and the redraw.
    _onItemUpgrade.Invoke(ok);
}

void InventoryUI_Card::OnItemClick() {
    PlayerData& record = GameManager::GlobalPlayerData();
    const ShelfSlotID slotID = SlotID();
    // A click on a card in an existing slot takes the goods off the shelf; on another card it
    // places them. The && binds tighter than the ?:, so both slot tests must hold before anything
    // is removed.
    const bool ok = slotID.IsValid() && GameManager::IsSlotValid(slotID) ? record.UnEquipItem(slotID)
                                                                         : record.EquipItem(_displayingItem);
    if (ok)
        RefreshParent();
}

void InventoryUI_Card::ShowItemInfo() {
    if (const engine::Ref<InventoryUI> parent = ParentInventoryUI())
        parent->ShowItemDetailsInfo(_displayingItem);
}

// A negative count lowers the choice. The sum is made in 64 bits so that a large step can't
// overflow, then limited to what can still be restocked: 4 chosen plus 10 with room for 6 gives 6,
// and 2 minus 5 gives 0.
void InventoryUI_Card::IncreaseStock(std::int32_t count) {
    const std::int64_t wanted = static_cast<std::int64_t>(RestockingCount()) + count;
    const std::int64_t room = std::max(0, GameManager::GetMaxCanRestock(_displayingItem));
    _restockingCount = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, room));
    DisplayItemInfo();
}

// The count is cleared even if nothing was bought, and before the event, so a listener that asks
// for the total no longer finds this card's purchase in it. The event carries whether coins were
// spent; the amount goes back to DoRestock of the parent for its sum.
double InventoryUI_Card::Restock() {
    const double spent = GameManager::RestockItem(_displayingItem, RestockingCount());
    _restockingCount = 0;
    _onItemRestock.Invoke(spent > 0.0);
    DisplayItemInfo();
    return spent;
}

// The whole text must be one number. "12" with room for 8 gives "8", while "12a", " 5", "+5", an
// empty text and a number too large for 64 bits give "0".
std::string InventoryUI_Card::ValidateStockCount(const std::string& text, const GoodsItem& goods) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || text.empty())
        return "0";
    return std::to_string(std::min<std::int64_t>(value, GameManager::GetMaxCanRestock(goods)));
}

// False when no press is being timed.
bool InventoryUI_Card::IsHeld() const {
    const std::optional<float> timer = HoldTimer();
    return timer && *timer >= _holdToDragTime;
}

// Clears the hold timer first, so once a drag has been passed up, the card can't become held later
// in the same gesture and the following drag events take the same way.
template <class H>
void InventoryUI_Card::PassThruEvent(engine::PointerEventData& eventData, void (H::*role)(engine::PointerEventData&)) {
    SetHoldTimer(std::nullopt);
    // The search starts at the parent; starting at the card would find its own handler again and
    // call it without end.
    engine::SceneObject* parent = sceneObject().Parent();
    if (parent == nullptr)
        return;
    engine::ExecuteEvents::ExecuteHierarchy<H>(engine::Ref<engine::SceneObject>(parent), eventData, role);
}

void InventoryUI_Card::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    SetHoldTimer(0.0f);
}

void InventoryUI_Card::OnPointerUp(engine::PointerEventData& eventData) {
    (void)eventData;
    SetHoldTimer(std::nullopt);
}

// A held card starts a goods drag through the parent, which refuses cards in shelf slots. A
// quicker drag is passed up, so that a scroll area above can still be moved with the pointer on a
// card.
void InventoryUI_Card::OnBeginDrag(engine::PointerEventData& eventData) {
    if (IsHeld()) {
        if (const engine::Ref<InventoryUI> parent = ParentInventoryUI())
            parent->DoDragCard(engine::Ref<InventoryUI_Card>(this));
        return;
    }
    PassThruEvent<engine::IBeginDragHandler>(eventData, &engine::IBeginDragHandler::OnBeginDrag);
}

void InventoryUI_Card::OnDrag(engine::PointerEventData& eventData) {
    // While held there is nothing to do here, since the parent's Update moves the dragged copy.
    if (!IsHeld())
        PassThruEvent<engine::IDragHandler>(eventData, &engine::IDragHandler::OnDrag);
}

void InventoryUI_Card::OnEndDrag(engine::PointerEventData& eventData) {
    if (!IsHeld())
        PassThruEvent<engine::IEndDragHandler>(eventData, &engine::IEndDragHandler::OnEndDrag);
}

// Called on the card under the pointer at release, so the card passed to StopDragCard is the
// target. If no copy was being dragged, as after a plain scroll, that call changes nothing.
void InventoryUI_Card::OnDrop(engine::PointerEventData& eventData) {
    if (!IsHeld())
        PassThruEvent<engine::IDropHandler>(eventData, &engine::IDropHandler::OnDrop);
    if (const engine::Ref<InventoryUI> parent = ParentInventoryUI())
        parent->StopDragCard(engine::Ref<InventoryUI_Card>(this));
}

} // namespace Velmont::Stockvale
