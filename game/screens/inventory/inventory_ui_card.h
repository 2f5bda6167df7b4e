/*
 * Binds a goods, and where it has one a shelf slot, to the widgets that present them, and turns
 * taps and drags on the card into actions. The setters only store what they are given, so new
 * goods need a later DisplayItemInfo, the order InventoryUI_ItemInfo follows when it uses a card
 * as its restock stepper. The restocking count lives in the card and is brought into range when it
 * is read, not when it is written. The pointer handlers work with one hold timer, and a drag the
 * card does not keep is handed upwards through PassThruEvent.
 */
#pragma once
// InventoryUI_Card: one goods card of the inventory screen. In the card list it shows a goods with
// its name, picture, level, profit, stock, unlock requirement and price, upgrade price and a restock
// stepper; on a shelf page (its slot set) it stands for one slot of a saved shelf and shows the
// goods placed there, or the slot's unlock price. A card held for HoldToDragTime and then dragged
// asks the screen for a dragged copy; a quicker drag goes to the pager above it.

#include "engine/math/vector_int.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_handlers.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "game/core/common/goods_item.h"
#include "game/core/save/shelf_slot_id.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
// Declarations are enough because this header only holds these types through Ref; code that calls
// into a widget has to include its full header.
class Button;
class CanvasGroup;
class Image;
class TextGraphic;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class InventoryUI;
class InventoryUI_ItemPowerUpDisplay;

// By taking the drag roles itself the card becomes the receiver of every drag stage, so a drag
// meant for an ancestor has to be forwarded explicitly. The drop role makes it a target for drops
// as well as a source of drags.
class InventoryUI_Card : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler,
                         public engine::IDropHandler {
public:
    // Constructor and destructor are defined out of line, because the types held through Ref are
    // only forward declared at this point.
    InventoryUI_Card();
    ~InventoryUI_Card() override;

    static void Reflect(engine::TypeBuilder<InventoryUI_Card>& type);

    // The widget getters return the stored reference unchecked, so it can be empty or refer to a
    // destroyed widget. Test IsAlive before using one, as the details panel does with its own
    // references.
    const engine::Ref<engine::CanvasGroup>& InputGroup() const noexcept { return _inputGroup; }
    void SetInputGroup(engine::Ref<engine::CanvasGroup> value) { _inputGroup = std::move(value); }
    const engine::Ref<engine::Button>& ButtonItem() const noexcept { return _buttonItem; }
    void SetButtonItem(engine::Ref<engine::Button> value) { _buttonItem = std::move(value); }
    const engine::Ref<engine::Image>& ImageEquipped() const noexcept { return _imageEquipped; }
    void SetImageEquipped(engine::Ref<engine::Image> value) { _imageEquipped = std::move(value); }
    const engine::Ref<engine::Button>& ButtonUnlockItem() const noexcept { return _buttonUnlockItem; }
    void SetButtonUnlockItem(engine::Ref<engine::Button> value) { _buttonUnlockItem = std::move(value); }
    const engine::Ref<engine::Button>& ButtonShowItemInfo() const noexcept { return _buttonShowItemInfo; }
    void SetButtonShowItemInfo(engine::Ref<engine::Button> value) { _buttonShowItemInfo = std::move(value); }
    const engine::Ref<engine::Button>& ButtonIncreaseStock() const noexcept { return _buttonIncreaseStock; }
    void SetButtonIncreaseStock(engine::Ref<engine::Button> value) { _buttonIncreaseStock = std::move(value); }
    const engine::Ref<engine::Button>& ButtonDecreaseStock() const noexcept { return _buttonDecreaseStock; }
    void SetButtonDecreaseStock(engine::Ref<engine::Button> value) { _buttonDecreaseStock = std::move(value); }
    const engine::Ref<engine::Image>& ImageItem() const noexcept { return _imageItem; }
    void SetImageItem(engine::Ref<engine::Image> value) { _imageItem = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextItemName() const noexcept { return _textItemName; }
    void SetTextItemName(engine::Ref<engine::TextGraphic> value) { _textItemName = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextLabelItemLevel() const noexcept { return _textLabelItemLevel; }
    void SetTextLabelItemLevel(engine::Ref<engine::TextGraphic> value) { _textLabelItemLevel = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextItemLevel() const noexcept { return _textItemLevel; }
    void SetTextItemLevel(engine::Ref<engine::TextGraphic> value) { _textItemLevel = std::move(value); }
    const engine::Ref<engine::Transform>& TransformProfit() const noexcept { return _transformProfit; }
    void SetTransformProfit(engine::Ref<engine::Transform> value) { _transformProfit = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextProfit() const noexcept { return _textProfit; }
    void SetTextProfit(engine::Ref<engine::TextGraphic> value) { _textProfit = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextRestockCost() const noexcept { return _textRestockCost; }
    void SetTextRestockCost(engine::Ref<engine::TextGraphic> value) { _textRestockCost = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextStock() const noexcept { return _textStock; }
    void SetTextStock(engine::Ref<engine::TextGraphic> value) { _textStock = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextRestock() const noexcept { return _textRestock; }
    void SetTextRestock(engine::Ref<engine::TextGraphic> value) { _textRestock = std::move(value); }
    const engine::Ref<engine::Transform>& UnlockCostArea() const noexcept { return _unlockCostArea; }
    void SetUnlockCostArea(engine::Ref<engine::Transform> value) { _unlockCostArea = std::move(value); }
    const engine::Ref<engine::Image>& UnlockImage() const noexcept { return _unlockImage; }
    void SetUnlockImage(engine::Ref<engine::Image> value) { _unlockImage = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextUnlockRequirement() const noexcept { return _textUnlockRequirement; }
    void SetTextUnlockRequirement(engine::Ref<engine::TextGraphic> value) { _textUnlockRequirement = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextUnlockPrice() const noexcept { return _textUnlockPrice; }
    void SetTextUnlockPrice(engine::Ref<engine::TextGraphic> value) { _textUnlockPrice = std::move(value); }
    const engine::Ref<engine::Transform>& TransformCanUpgradeItem() const noexcept { return _transformCanUpgradeItem; }
    void SetTransformCanUpgradeItem(engine::Ref<engine::Transform> value) {
        _transformCanUpgradeItem = std::move(value);
    }
    const engine::Ref<engine::Button>& ButtonUpgradeItem() const noexcept { return _buttonUpgradeItem; }
    void SetButtonUpgradeItem(engine::Ref<engine::Button> value) { _buttonUpgradeItem = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextUpgradePrice() const noexcept { return _textUpgradePrice; }
    void SetTextUpgradePrice(engine::Ref<engine::TextGraphic> value) { _textUpgradePrice = std::move(value); }
    // Handed out as a mutable reference, since there is no setter: rows are added, replaced or
    // removed in place. The reference must not outlive the card.
    std::vector<engine::Ref<InventoryUI_ItemPowerUpDisplay>>& ListPowerUpDisplays() noexcept {
        return _listPowerUpDisplays;
    }

    // Builds a new ShelfSlotID from the stored vector on each call, so changing the result does
    // not move the card; only SetSlotID does.
    ShelfSlotID SlotID() const noexcept { return ShelfSlotID(_slotID); }
    void SetSlotID(ShelfSlotID value) noexcept { _slotID = value; }
    float HoldToDragTime() const noexcept { return _holdToDragTime; }
    void SetHoldToDragTime(float value) noexcept { _holdToDragTime = value; }
    // Both event groups are returned for editing in place, so listeners are attached to the card's
    // own group and not to a copy.
    Kestrov::Utilities::BoolEventsGroup& OnItemUpgrade() noexcept { return _onItemUpgrade; }
    Kestrov::Utilities::BoolEventsGroup& OnItemRestock() noexcept { return _onItemRestock; }
    // A destroyed screen reads as none.
    engine::Ref<InventoryUI> ParentInventoryUI() const;
    // Stores the reference without testing it. The liveness test is in ParentInventoryUI(), so
    // code inside the class should read the screen through that getter and not through the field.
    void SetParentInventoryUI(engine::Ref<InventoryUI> value) { _parentInventoryUI = std::move(value); }
    const GoodsItem& DisplayingItem() const noexcept { return _displayingItem; }
    // Neither redraws the card nor resets the restocking count. A count of 8 chosen for the
    // previous goods stays stored until it is set again or until RestockingCount() limits it, for
    // example to 5 if the new goods hold at most 5.
    void SetDisplayingItem(GoodsItem value) { _displayingItem = std::move(value); }
    // An empty value and 0 mean different things here: empty is no hold being timed, while 0 is a
    // timer that has a value.
    std::optional<float> HoldTimer() const { return _holdTimer.Value(); }
    void SetHoldTimer(std::optional<float> value) { _holdTimer.SetValue(value); }
    // Clamps the stored count to 0..the goods' maximum stock and keeps the result.
    std::int32_t RestockingCount();
    // Accepts any value, including negative ones; the limits are applied by the next
    // RestockingCount(). With a maximum stock of 20, storing 35 reads back as 20 and storing -4
    // reads back as 0. The limited value replaces the stored one, so a later rise of the maximum
    // does not bring the 35 back.
    void SetRestockingCount(std::int32_t value) noexcept { _restockingCount = value; }
    // The details panel does not use this for its cost label; it prices the card's
    // RestockingCount() through GameManager, so the two results have to stay in agreement.
    double RestockingCost();

    // The details panel calls this every frame on its restock card, so it has to stay cheap and
    // must tolerate being repeated with unchanged goods.
    void DisplayItemInfo();
    void UnlockItem();
    void UpgradeItem();
    void OnItemClick();
    void ShowItemInfo();
    // The count is signed and the class declares no decreasing counterpart, so a step down has to
    // be a negative count here or a direct SetRestockingCount.
    void IncreaseStock(std::int32_t count);
    double Restock();
    // Drops the result of Restock, for callers that need a method returning nothing.
    void DoRestock() { Restock(); }
    // The stepper's text field: an integer becomes at most the room left; anything else "0".
    static std::string ValidateStockCount(const std::string& text, const GoodsItem& goods);
    // Checks the text against the goods currently on the card, so the same text can give another
    // result after SetDisplayingItem.
    std::string ValidateStockCount(const std::string& text) const { return ValidateStockCount(text, _displayingItem); }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Begin, drag and end are stages of one gesture. A change to how one of them is routed has to
    // be matched in the other two, or a receiver could see a begin without its end.
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;

protected:
    void Start() override;
    void Update() override;

private:
    bool IsHeld() const;
    void RefreshParent();
    // Clears the hold timer and hands the event to the first ancestor handling that kind.
    template <class H>
    void PassThruEvent(engine::PointerEventData& eventData, void (H::*role)(engine::PointerEventData&));

    // The widget references below start empty and are filled through the setters or by reflection;
    // the card does not create the widgets here.
    engine::Ref<engine::CanvasGroup> _inputGroup;
    engine::Ref<engine::Button> _buttonItem;
    engine::Ref<engine::Image> _imageEquipped;
    engine::Ref<engine::Button> _buttonUnlockItem;
    engine::Ref<engine::Button> _buttonShowItemInfo;
    engine::Ref<engine::Button> _buttonIncreaseStock;
    engine::Ref<engine::Button> _buttonDecreaseStock;
    engine::Ref<engine::Image> _imageItem;
    engine::Ref<engine::TextGraphic> _textItemName;
    engine::Ref<engine::TextGraphic> _textLabelItemLevel;
    engine::Ref<engine::TextGraphic> _textItemLevel;
    engine::Ref<engine::Transform> _transformProfit;
    engine::Ref<engine::TextGraphic> _textProfit;
    engine::Ref<engine::TextGraphic> _textRestockCost;
    engine::Ref<engine::TextGraphic> _textStock;
    engine::Ref<engine::TextGraphic> _textRestock;
    engine::Ref<engine::Transform> _unlockCostArea;
    engine::Ref<engine::Image> _unlockImage;
    engine::Ref<engine::TextGraphic> _textUnlockRequirement;
    engine::Ref<engine::TextGraphic> _textUnlockPrice;
    engine::Ref<engine::Transform> _transformCanUpgradeItem;
    engine::Ref<engine::Button> _buttonUpgradeItem;
    engine::Ref<engine::TextGraphic> _textUpgradePrice;
    std::vector<engine::Ref<InventoryUI_ItemPowerUpDisplay>> _listPowerUpDisplays;
    // Kept as a plain vector and converted at the accessors. The start value of -1, -1 keeps a
    // card that was given no slot apart from one at 0, 0.
    engine::Vector2Int _slotID{-1, -1};
    // The limit that separates a held drag from a quick one. A larger value leaves more drags to
    // the pager, a smaller one makes cards easier to pick up by accident.
    float _holdToDragTime = 0.5f;
    Kestrov::Utilities::BoolEventsGroup _onItemUpgrade;
    Kestrov::Utilities::BoolEventsGroup _onItemRestock;
    engine::Ref<InventoryUI> _parentInventoryUI;
    GoodsItem _displayingItem;
    // Wrapped so that the missing value can be serialized too, which a bare float could not
    // express without reserving a number for it.
    Kestrov::EngineExtension::SerializedNullableStruct<float> _holdTimer;
    // May be outside the permitted range between a write and the next RestockingCount(), so it
    // should not be read directly for a price or a purchase.
    std::int32_t _restockingCount = 0;
};

} // namespace Velmont::Stockvale
