/*
 * Fills a goods item from its catalogue row and derives its look from its state. Setup supplies
 * the price and the default tag flag, a reset copies that default into the current flag, and the
 * display methods read the result.
 */
#include "game/store_day/items/draggable_goods.h"

#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "foundation/scene/scene_object_utils.h"
#include "game/core/manager/game_manager.h"

namespace Velmont::Stockvale {

using Kestrov::EngineExtension::SceneObjectUtils::ReturnNonNull;

void DraggableGoods::Reflect(engine::TypeBuilder<DraggableGoods>& type) {
    type.Base<DraggableItem>()
        .Field("_item", &DraggableGoods::_item)
        .Field("_priceTag", &DraggableGoods::_priceTag)
        .Field("_isMarkedForPrice", &DraggableGoods::_isMarkedForPrice)
        .Field("_isSpoil", &DraggableGoods::_isSpoil);
}

void DraggableGoods::ResetItemState() {
    SetIsMarkedForPrice(false);
    SetHasPriceTag(Default_HasPriceTag());
}

void DraggableGoods::Setup() {
    // Without a row, the price and the default flag keep their earlier values.
    if (const GameManager::GoodsItemInfo* row = GameManager::GetGoodsItemAssetInfo(_item)) {
        SetPrice(static_cast<double>(row->Price()));
        SetDefault_HasPriceTag(row->HasPriceTag());
    }
}

void DraggableGoods::RefreshDisplay() {
    engine::SpriteRenderer* renderer = ItemSpriteRenderer().TryGet();
    if (renderer == nullptr)
        return;
    // Later pictures win, but only if they exist: spoiled over packed over plain. Tagged, spoiled
    // goods with no spoiled picture therefore show the packed one.
    engine::Ref<engine::Sprite> sprite = GameManager::GetSpriteForItem(_item);
    if (HasPriceTag())
        sprite = ReturnNonNull(sprite, GameManager::GetPackedSpriteForItem(_item));
    if (_isSpoil)
        sprite = ReturnNonNull(sprite, GameManager::GetSpoilSpriteForItem(_item));
    renderer->SetSprite(sprite);
}

void DraggableGoods::UpdateEvent() {
    if (!_priceTag.IsAlive())
        return;
    const bool hasPackedPicture = GameManager::GetPackedSpriteForItem(_item).IsAlive();
    // Default_HasPriceTag means the goods come already tagged, so the sticker is only for a tag
    // gained later.
    _priceTag->SetActive(!Default_HasPriceTag() && HasPriceTag() && !hasPackedPicture);
}

} // namespace Velmont::Stockvale
