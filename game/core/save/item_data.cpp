/*
 * Ties one goods to its level, power-up and stock. Both power-up getters check the expiry first
 * and write None back once it has passed, so reading can change the record and they are not const.
 */
#include "game/core/save/item_data.h"

#include "engine/reflect/type_builder.h"

#include <utility>

namespace Velmont {

ItemData::ItemData(GoodsItem item, std::int32_t level) : _item(std::move(item)), _level(level) {}

void ItemData::Reflect(engine::TypeBuilder<ItemData>& type) {
    type.Field("_item", &ItemData::_item)
        .Field("_level", &ItemData::_level)
        .Field("_currentPowerUp", &ItemData::_currentPowerUp)
        .Field("_powerUpExpiration", &ItemData::_powerUpExpiration)
        .Field("_batches", &ItemData::_batches);
}

ItemPowerUpType ItemData::CurrentPowerUp() {
    if (!_powerUpExpiration.IsValid())
        _currentPowerUp = ItemPowerUpType::None;
    return _currentPowerUp;
}

bool ItemData::HasPowerUp() {
    if (_powerUpExpiration.IsValid())
        return _currentPowerUp != ItemPowerUpType::None;
    _currentPowerUp = ItemPowerUpType::None;
    return false;
}

// Sets type and expiry together, since a type set while the old expiry has passed is reset at the
// next read.
void ItemData::SetPowerUp(ItemPowerUpType type, std::int64_t expirationTicks) {
    _currentPowerUp = type;
    _powerUpExpiration = ExpirableBoolean(expirationTicks, false);
}

std::shared_ptr<ItemData> ItemData::Clone() const {
    // This copies only the batch pointers; the loop then gives the copy its own batch objects.
    auto copy = std::make_shared<ItemData>(*this);
    for (std::shared_ptr<ItemBatch>& batch : copy->_batches) {
        if (batch != nullptr)
            batch = std::make_shared<ItemBatch>(*batch);
    }
    return copy;
}

std::string ItemData::ToString() const {
    return "Saved Data - " + _item.ToString();
}

} // namespace Velmont
