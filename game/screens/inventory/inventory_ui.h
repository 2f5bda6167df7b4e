#pragma once
// InventoryUI: the screen on which the player manages the shop's goods, in the main menu and inside
// a day: the card list of the catalogue's goods (unlocked first), a pager of shelf pages (one per
// saved shelf plus one from which a new shelf is bought), a held card dragged onto a shelf slot to
// place that goods there, and restocking every chosen count at once. Its visibility is the panel
// (UIBase) of its own scene object; while shown the item mover locks play.
//
// Fixed fault:
// - The save record's resource event fires only when a resource key is first created, so on its
//   own it misses every later change of the coins; the screen also polls the coin balance and the
//   total chosen restock cost each frame and redraws the cards when either changed, so the stepper
//   buttons follow what the player can pay.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/goods_item.h"
#include "game/core/common/singleton_object.h"
#include "game/store_day/level/store_day_screen_hooks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class ScrollRect;
class TextGraphic;
class Transform;
} // namespace engine

namespace Velmont::Stockvale {

class InventoryUI_Card;
class InventoryUI_ItemInfo;
class InventoryUI_Shelf;

class InventoryUI : public SingletonObject<InventoryUI>, public IInventoryScreen {
public:
    static constexpr const char* kDraggingCardName = "Dragging card";

    InventoryUI();
    ~InventoryUI() override;

    static void Reflect(engine::TypeBuilder<InventoryUI>& type);

    const engine::Ref<InventoryUI_Card>& CardTemplate() const noexcept { return _cardTemplate; }
    void SetCardTemplate(engine::Ref<InventoryUI_Card> value) { _cardTemplate = std::move(value); }
    const engine::Ref<InventoryUI_Card>& EquipCardTemplate() const noexcept { return _equipCardTemplate; }
    void SetEquipCardTemplate(engine::Ref<InventoryUI_Card> value) { _equipCardTemplate = std::move(value); }
    const engine::Ref<InventoryUI_ItemInfo>& ItemInfoUI() const noexcept { return _itemInfoUI; }
    void SetItemInfoUI(engine::Ref<InventoryUI_ItemInfo> value) { _itemInfoUI = std::move(value); }
    const engine::Ref<engine::Transform>& CardParent() const noexcept { return _cardParent; }
    void SetCardParent(engine::Ref<engine::Transform> value) { _cardParent = std::move(value); }
    const engine::Ref<InventoryUI_Shelf>& ShelfTransformTemplate() const noexcept { return _shelfTransformTemplate; }
    void SetShelfTransformTemplate(engine::Ref<InventoryUI_Shelf> value) { _shelfTransformTemplate = std::move(value); }
    const engine::Ref<engine::Transform>& ShelvesParent() const noexcept { return _shelvesParent; }
    void SetShelvesParent(engine::Ref<engine::Transform> value) { _shelvesParent = std::move(value); }
    const engine::Ref<engine::ScrollRect>& ScrollShelves() const noexcept { return _scrollShelves; }
    void SetScrollShelves(engine::Ref<engine::ScrollRect> value) { _scrollShelves = std::move(value); }
    const engine::Ref<engine::Button>& ButtonNextShelf() const noexcept { return _buttonNextShelf; }
    void SetButtonNextShelf(engine::Ref<engine::Button> value) { _buttonNextShelf = std::move(value); }
    const engine::Ref<engine::Button>& ButtonPreviousShelf() const noexcept { return _buttonPreviousShelf; }
    void SetButtonPreviousShelf(engine::Ref<engine::Button> value) { _buttonPreviousShelf = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextTotalRestockCost() const noexcept { return _textTotalRestockCost; }
    void SetTextTotalRestockCost(engine::Ref<engine::TextGraphic> value) { _textTotalRestockCost = std::move(value); }
    const engine::Ref<engine::Button>& ButtonRestock() const noexcept { return _buttonRestock; }
    void SetButtonRestock(engine::Ref<engine::Button> value) { _buttonRestock = std::move(value); }
    const engine::Ref<engine::Button>& ButtonClose() const noexcept { return _buttonClose; }
    void SetButtonClose(engine::Ref<engine::Button> value) { _buttonClose = std::move(value); }
    bool ShowLockedItem() const noexcept { return _showLockedItem; }
    void SetShowLockedItem(bool value) noexcept { _showLockedItem = value; }
    float ScrollShelvesReturnVelocity() const noexcept { return _scrollShelvesReturnVelocity; }
    void SetScrollShelvesReturnVelocity(float value) noexcept { _scrollShelvesReturnVelocity = value; }
    float ScrollShelvesVelocityThreshold() const noexcept { return _scrollShelvesVelocityThreshold; }
    const std::string& TutorialGUID() const noexcept { return _tutorialGUID; }
    void SetTutorialGUID(std::string value) { _tutorialGUID = std::move(value); }
    std::vector<engine::Ref<InventoryUI_Card>>& ListCards() noexcept { return _listCards; }
    std::vector<engine::Ref<InventoryUI_Shelf>>& ListShelves() noexcept { return _listShelves; }
    // A destroyed copy reads as none.
    engine::Ref<InventoryUI_Card> CurrentDraggingCard() const;
    std::int32_t TargetShelfIndex() const noexcept { return _targetShelfIndex; }
    void SetTargetShelfIndex(std::int32_t value) noexcept { _targetShelfIndex = value; }
    bool IsShelvesDragging() const noexcept { return _isShelvesDragging; }
    // Also sends the pager back to the page nearest its position.
    void SetIsShelvesDragging(bool value) noexcept;

    // The panel of the screen's scene object is shown.
    bool IsShown() const override;

    void Refresh();
    void RefreshInventory();
    void RefreshShelves();
    void PopulateInventory();
    void ValidateInventory();
    void NextShelf() { ++_targetShelfIndex; }
    void PreviousShelf() { --_targetShelfIndex; }
    void UnlockShelf();
    void DoRestock();
    double TotalRestockCost() const;
    void ShowItemDetailsInfo(const GoodsItem& goods);
    void ShowTutorial();
    void DoDragCard(const engine::Ref<InventoryUI_Card>& card);
    void StopDragCard(const engine::Ref<InventoryUI_Card>& card);

    // The card list's order: unlocked first (-10 / +10), then locked ones by level requirement.
    static std::int32_t CompareCards(const GoodsItem& a, const GoodsItem& b);

protected:
    void OnEnableEvent() override;
    void OnDisableEvent() override;
    void Start() override;
    void Update() override;

private:
    void UpdatePager();
    void PollBalance();

    engine::Ref<InventoryUI_Card> _cardTemplate;
    engine::Ref<InventoryUI_Card> _equipCardTemplate;
    engine::Ref<InventoryUI_ItemInfo> _itemInfoUI;
    engine::Ref<engine::Transform> _cardParent;
    engine::Ref<InventoryUI_Shelf> _shelfTransformTemplate;
    engine::Ref<engine::Transform> _shelvesParent;
    engine::Ref<engine::ScrollRect> _scrollShelves;
    engine::Ref<engine::Button> _buttonNextShelf;
    engine::Ref<engine::Button> _buttonPreviousShelf;
    engine::Ref<engine::TextGraphic> _textTotalRestockCost;
    engine::Ref<engine::Button> _buttonRestock;
    engine::Ref<engine::Button> _buttonClose;
    bool _showLockedItem = true;
    float _scrollShelvesReturnVelocity = 5.0f;
    float _scrollShelvesVelocityThreshold = 2.0f;
    std::string _tutorialGUID;
    std::vector<engine::Ref<InventoryUI_Card>> _listCards;
    std::vector<engine::Ref<InventoryUI_Shelf>> _listShelves;
    engine::Ref<InventoryUI_Card> _currentDraggingCard;
    std::int32_t _targetShelfIndex = -1;

public:
    // True while the player drags the pager.
    bool _isShelvesDragging = false;

private:
    engine::Subscription _resourceChanged;
    std::optional<std::pair<double, double>> _polledBalance;
};

} // namespace Velmont::Stockvale
