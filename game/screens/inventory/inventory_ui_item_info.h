/*
 * Holds the goods being inspected together with the references its panel writes to. Callers set
 * the goods and the references; the protected Update then carries them to the widgets, so there is
 * no public redraw call. The restock count is not kept here but in the referenced card, which is
 * also the source for the cost shown beside it. UpgradeItem and RefreshParent are the two actions
 * offered to the outside.
 */
#pragma once
// InventoryUI_ItemInfo: the details panel of one goods: picture, name, level, profit, upgrade,
// a restock stepper (a card) with its cost, the stock and up to three lines of batches about to
// expire. Redrawn every frame.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "game/core/common/goods_item.h"
#include "game/core/ui/string_with_localization.h"

#include <string>
#include <vector>

namespace engine {
// Known by name only, as the class keeps them behind Ref; the source file includes the full
// headers.
class Button;
class Image;
class TextGraphic;
} // namespace engine

namespace Velmont::Stockvale {

class InventoryUI;
class InventoryUI_Card;
class InventoryUI_ItemPowerUpDisplay;

class InventoryUI_ItemInfo : public engine::Behaviour {
public:
    // Limits the lines written, not the batches examined: with five batches of which the first two
    // are skipped, the remaining three can still all appear.
    static constexpr int kMaxExpirationLines = 3;

    InventoryUI_ItemInfo();
    ~InventoryUI_ItemInfo() override;

    static void Reflect(engine::TypeBuilder<InventoryUI_ItemInfo>& type);

    const GoodsItem& DisplayingItem() const noexcept { return _displayingItem; }
    // Takes effect at the next Update, which also passes the goods to the card and the power-up
    // rows. Setting the goods on those directly is pointless, since the panel overwrites it every
    // frame.
    void SetDisplayingItem(GoodsItem value) { _displayingItem = std::move(value); }
    // The line of an expiring batch: {0} units, {1} days left.
    StringWithLocalization& StringItemExpired() noexcept { return _stringItemExpired; }
    const engine::Ref<InventoryUI>& ParentUI() const noexcept { return _parentUI; }
    // May be left empty: upgrading still works then, and only the refresh of the parent is
    // skipped.
    void SetParentUI(engine::Ref<InventoryUI> value) { _parentUI = std::move(value); }
    const engine::Ref<InventoryUI_Card>& RestockCard() const noexcept { return _restockCard; }
    // Without a live card the restock button is judged for 0 units and the restock cost label is
    // left as it was.
    void SetRestockCard(engine::Ref<InventoryUI_Card> value) { _restockCard = std::move(value); }
    void SetImageItem(engine::Ref<engine::Image> value) { _imageItem = std::move(value); }
    void SetTextName(engine::Ref<engine::TextGraphic> value) { _textName = std::move(value); }
    void SetTextLevel(engine::Ref<engine::TextGraphic> value) { _textLevel = std::move(value); }
    void SetTextProfit(engine::Ref<engine::TextGraphic> value) { _textProfit = std::move(value); }
    const engine::Ref<engine::Button>& ButtonUpgrade() const noexcept { return _buttonUpgrade; }
    void SetButtonUpgrade(engine::Ref<engine::Button> value) { _buttonUpgrade = std::move(value); }
    void SetTextUpgradeCost(engine::Ref<engine::TextGraphic> value) { _textUpgradeCost = std::move(value); }
    void SetButtonRestock(engine::Ref<engine::Button> value) { _buttonRestock = std::move(value); }
    void SetTextRestockCost(engine::Ref<engine::TextGraphic> value) { _textRestockCost = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextStockCount() const noexcept { return _textStockCount; }
    void SetTextStockCount(engine::Ref<engine::TextGraphic> value) { _textStockCount = std::move(value); }
    void SetTextExpiration(engine::Ref<engine::TextGraphic> value) { _textExpiration = std::move(value); }
    // The only access to the rows, meant for changing the list in place. Entries that are empty or
    // destroyed are skipped by Update, so they need not be removed at once.
    std::vector<engine::Ref<InventoryUI_ItemPowerUpDisplay>>& ListPowerUpDisplays() noexcept {
        return _listPowerUpDisplays;
    }

    // Upgrades the goods shown at the moment of the call and refreshes the parent only if
    // GameManager accepts.
    void UpgradeItem();
    // Rebuilds the parent's inventory and shelves; does nothing once the parent is gone.
    void RefreshParent();
    // The expiring-batch lines of the goods' saved stock, as the panel shows them.
    static std::string ExpirationText(const GoodsItem& goods, const std::string& lineFormat);

protected:
    void Update() override;

private:
    GoodsItem _displayingItem;
    // Polled in each Update that has a live expiration label, so a changed text reaches the panel
    // without a separate notification.
    StringWithLocalization _stringItemExpired;
    engine::Ref<InventoryUI> _parentUI;
    // Shared state as well as a widget: its restocking count decides both the restock button and
    // the cost text.
    engine::Ref<InventoryUI_Card> _restockCard;
    engine::Ref<engine::Image> _imageItem;
    engine::Ref<engine::TextGraphic> _textName;
    engine::Ref<engine::TextGraphic> _textLevel;
    engine::Ref<engine::TextGraphic> _textProfit;
    engine::Ref<engine::Button> _buttonUpgrade;
    engine::Ref<engine::TextGraphic> _textUpgradeCost;
    engine::Ref<engine::Button> _buttonRestock;
    engine::Ref<engine::TextGraphic> _textRestockCost;
    engine::Ref<engine::TextGraphic> _textStockCount;
    engine::Ref<engine::TextGraphic> _textExpiration;
    std::vector<engine::Ref<InventoryUI_ItemPowerUpDisplay>> _listPowerUpDisplays;
};

} // namespace Velmont::Stockvale
