/*
 * Fills one page of the pager from the save record. The page index is the only key:
 * DisplayShelfInfo looks up the shelf at that index on each call and hands its goods to the slot
 * cards, and both unlock methods redisplay through it after a change. The index and the list of
 * cards have to be set before that call.
 */
#include "game/screens/inventory/inventory_ui_shelf.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/graphics/text.h"
#include "engine/ui/widgets/button.h"
#include "game/core/common/utils.h"
#include "game/core/manager/game_manager.h"
#include "game/core/save/inventory_shelf.h"
#include "game/screens/inventory/inventory_ui.h"
#include "game/screens/inventory/inventory_ui_card.h"
#include "game/screens/screen_elements.h"

namespace Velmont::Stockvale {

InventoryUI_Shelf::InventoryUI_Shelf() = default;
InventoryUI_Shelf::~InventoryUI_Shelf() = default;

void InventoryUI_Shelf::Reflect(engine::TypeBuilder<InventoryUI_Shelf>& type) {
    type.Base<engine::Behaviour>()
        .Field("_buttonUnlockShelf", &InventoryUI_Shelf::_buttonUnlockShelf)
        .Field("_textShelfPrice", &InventoryUI_Shelf::_textShelfPrice)
        .Field("_listCards", &InventoryUI_Shelf::_listCards)
        .Field("_currentDisplayingShelfIndex", &InventoryUI_Shelf::_currentDisplayingShelfIndex)
        .Field("_parentInventoryUI", &InventoryUI_Shelf::_parentInventoryUI)
        .Method("DisplayShelfInfo", &InventoryUI_Shelf::DisplayShelfInfo)
        .Method("UnlockShelf", &InventoryUI_Shelf::UnlockShelf)
        .Method("UnlockSpaces", &InventoryUI_Shelf::UnlockSpaces);
}

void InventoryUI_Shelf::SetParentInventoryUI(engine::Ref<InventoryUI> value) {
    _parentInventoryUI = std::move(value);
    for (const engine::Ref<InventoryUI_Card>& card : _listCards) {
        if (card.IsAlive())
            card->SetParentInventoryUI(_parentInventoryUI);
    }
}

void InventoryUI_Shelf::DisplayShelfInfo() {
    const std::shared_ptr<InventoryShelf> shelf = GameManager::GetShelfAt(_currentDisplayingShelfIndex);
    // Without a saved shelf at this index the page offers the purchase. The cards then keep what
    // they last showed, because the loop below runs only with a shelf.
    ScreenElements::SetActive(_buttonUnlockShelf, shelf == nullptr);
    if (shelf != nullptr) {
        for (std::size_t i = 0; i < _listCards.size(); ++i) {
            const engine::Ref<InventoryUI_Card>& card = _listCards[i];
            if (!card.IsAlive())
                continue;
            card->SetParentInventoryUI(_parentInventoryUI);
            // Goods fill the slots from the front: with two goods and three cards, cards 0 and 1
            // get them and card 2 gets the empty item, which replaces what it held before.
            card->SetDisplayingItem(i < shelf->Items().size() ? shelf->Items()[i] : GoodsItem::Empty());
            card->SetSlotID(ShelfSlotID(_currentDisplayingShelfIndex, static_cast<std::int32_t>(i)));
            // Comes last, so that the card displays with the parent, item and slot set above.
            card->DisplayItemInfo();
        }
    }
    ScreenElements::SetText(_textShelfPrice, Utils::NumberToStringFilter(GameManager::GetShelfUnlockCost(),
                                                                         &GameManager::CurrentCulture()));
}

void InventoryUI_Shelf::UnlockShelf() {
    if (_parentInventoryUI.IsAlive())
        _parentInventoryUI->UnlockShelf();
    // Runs without a live parent too. After a purchase the lookup finds the new shelf, which turns
    // the button off and fills the cards.
    DisplayShelfInfo();
}

void InventoryUI_Shelf::UnlockSpaces() {
    if (const std::shared_ptr<InventoryShelf> shelf = GameManager::GetShelfAt(_currentDisplayingShelfIndex)) {
        // Sets the level to exactly 1, whatever it was before.
        shelf->SetLevel(1);
        DisplayShelfInfo();
    }
}

} // namespace Velmont::Stockvale
