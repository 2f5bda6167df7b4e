#pragma once
// DraggableGoods: one goods item of a customer's cart. It carries its catalogue identity, shows its
// plain, packed or spoiled picture from the catalogue, and shows the price sticker on loose goods
// that were weighed (unless a packed picture stands in for it). The scanner marks it for its price;
// spoiled goods belong in the trash can.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "game/core/common/goods_item.h"
#include "game/store_day/drag/draggable_item.h"

namespace Velmont::Stockvale {

class DraggableGoods : public DraggableItem {
public:
    static void Reflect(engine::TypeBuilder<DraggableGoods>& type);

    const GoodsItem& Item() const noexcept { return _item; }
    void SetItem(GoodsItem value) { _item = std::move(value); }
    const engine::Ref<engine::SceneObject>& PriceTag() const noexcept { return _priceTag; }
    void SetPriceTag(engine::Ref<engine::SceneObject> value) { _priceTag = std::move(value); }
    bool IsMarkedForPrice() const noexcept { return _isMarkedForPrice; }
    void SetIsMarkedForPrice(bool value) noexcept { _isMarkedForPrice = value; }
    bool IsSpoil() const noexcept { return _isSpoil; }
    void SetIsSpoil(bool value) noexcept { _isSpoil = value; }

    void ResetItemState() override;
    // Price and default price-tag flag from the goods' catalogue row, when there is one.
    virtual void Setup();

protected:
    void RefreshDisplay() override;
    void UpdateEvent() override;

private:
    GoodsItem _item;
    engine::Ref<engine::SceneObject> _priceTag;
    bool _isMarkedForPrice = false;
    bool _isSpoil = false;
};

} // namespace Velmont::Stockvale
