#pragma once
// InventoryUI_ItemPowerUpDisplay: one power-up row of a goods (item of the day, double price) with
// its name, price, time left and picture; every 0.5 s of real time it redraws and raises whether the
// power-up can be bought, is affordable, is active, or either.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/routines/fixed_updater.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"

namespace engine {
class Image;
class TextGraphic;
} // namespace engine

namespace Velmont::Stockvale {

class InventoryUI_ItemPowerUpDisplay : public engine::Behaviour {
public:
    static constexpr float kRefreshStep = 0.5f;

    InventoryUI_ItemPowerUpDisplay();
    ~InventoryUI_ItemPowerUpDisplay() override;

    static void Reflect(engine::TypeBuilder<InventoryUI_ItemPowerUpDisplay>& type);

    // None stands for whichever power-up is active on the goods.
    ItemPowerUpType PowerUpType() const noexcept { return _powerUpType; }
    void SetPowerUpType(ItemPowerUpType value) noexcept { _powerUpType = value; }
    const engine::Ref<engine::TextGraphic>& TextName() const noexcept { return _textName; }
    void SetTextName(engine::Ref<engine::TextGraphic> value) { _textName = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextCost() const noexcept { return _textCost; }
    void SetTextCost(engine::Ref<engine::TextGraphic> value) { _textCost = std::move(value); }
    const engine::Ref<engine::TextGraphic>& TextTimeLeft() const noexcept { return _textTimeLeft; }
    void SetTextTimeLeft(engine::Ref<engine::TextGraphic> value) { _textTimeLeft = std::move(value); }
    const engine::Ref<engine::Image>& ImagePowerUp() const noexcept { return _imagePowerUp; }
    void SetImagePowerUp(engine::Ref<engine::Image> value) { _imagePowerUp = std::move(value); }
    Kestrov::Utilities::BoolEventsGroup& OnPowerUpAvailableForPurchase() noexcept {
        return _onPowerUpAvailableForPurchase;
    }
    Kestrov::Utilities::BoolEventsGroup& OnCanBuyPowerUp() noexcept { return _onCanBuyPowerUp; }
    Kestrov::Utilities::BoolEventsGroup& OnPowerUpActive() noexcept { return _onPowerUpActive; }
    Kestrov::Utilities::BoolEventsGroup& OnPowerUpAvailableForPurchaseOrActive() noexcept {
        return _onPowerUpAvailableForPurchaseOrActive;
    }
    const GoodsItem& DisplayingItem() const noexcept { return _displayingItem; }
    void SetDisplayingItem(GoodsItem value) { _displayingItem = std::move(value); }

    void PurchasePowerUp();
    // The redraw the refresh gate runs.
    void Refresh();

protected:
    void Update() override;

private:
    ItemPowerUpType _powerUpType = ItemPowerUpType::None;
    engine::Ref<engine::TextGraphic> _textName;
    engine::Ref<engine::TextGraphic> _textCost;
    engine::Ref<engine::TextGraphic> _textTimeLeft;
    engine::Ref<engine::Image> _imagePowerUp;
    Kestrov::Utilities::BoolEventsGroup _onPowerUpAvailableForPurchase;
    Kestrov::Utilities::BoolEventsGroup _onCanBuyPowerUp;
    Kestrov::Utilities::BoolEventsGroup _onPowerUpActive;
    Kestrov::Utilities::BoolEventsGroup _onPowerUpAvailableForPurchaseOrActive;
    GoodsItem _displayingItem;
    Kestrov::Utilities::FixedUpdater _refresh{kRefreshStep};
};

} // namespace Velmont::Stockvale
