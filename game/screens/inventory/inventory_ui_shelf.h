#pragma once
// InventoryUI_Shelf: one page of the inventory screen's pager. Page i shows saved shelf i with one
// slot card per slot; the page past the last saved shelf shows the button that buys a new shelf
// and its price.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Button;
class TextGraphic;
} // namespace engine

namespace Velmont::Stockvale {

class InventoryUI;
class InventoryUI_Card;

class InventoryUI_Shelf : public engine::Behaviour {
public:
    InventoryUI_Shelf();
    ~InventoryUI_Shelf() override;

    static void Reflect(engine::TypeBuilder<InventoryUI_Shelf>& type);

    const engine::Ref<engine::Button>& ButtonUnlockShelf() const noexcept { return _buttonUnlockShelf; }
    void SetButtonUnlockShelf(engine::Ref<engine::Button> value) { _buttonUnlockShelf = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextShelfPrice() const noexcept { return _textShelfPrice; }
    void SetTextShelfPrice(engine::Ref<engine::TextGraphic> value) { _textShelfPrice = std::move(value); }
    std::vector<engine::Ref<InventoryUI_Card>>& ListCards() noexcept { return _listCards; }
    const std::vector<engine::Ref<InventoryUI_Card>>& ListCards() const noexcept { return _listCards; }
    std::int32_t CurrentDisplayingShelfIndex() const noexcept { return _currentDisplayingShelfIndex; }
    void SetCurrentDisplayingShelfIndex(std::int32_t value) noexcept { _currentDisplayingShelfIndex = value; }
    const engine::Ref<InventoryUI>& ParentInventoryUI() const noexcept { return _parentInventoryUI; }
    // Also the parent screen of every live slot card.
    void SetParentInventoryUI(engine::Ref<InventoryUI> value);

    void DisplayShelfInfo();
    void UnlockShelf();
    // Gives the page's saved shelf one unlocked slot and redisplays; saves nothing.
    void UnlockSpaces();

private:
    engine::Ref<engine::Button> _buttonUnlockShelf;
    engine::Ref<engine::TextGraphic> _textShelfPrice;
    std::vector<engine::Ref<InventoryUI_Card>> _listCards;
    std::int32_t _currentDisplayingShelfIndex = -1;
    engine::Ref<InventoryUI> _parentInventoryUI;
};

} // namespace Velmont::Stockvale
