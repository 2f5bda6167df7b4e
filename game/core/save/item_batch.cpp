/*
 * Holds a delivery's amounts and optional expiration day, and tells whether a given day has
 * reached it.
 */
#include "game/core/save/item_batch.h"

#include "engine/reflect/type_builder.h"

namespace Velmont {

// Nothing is taken yet, so both counts start at the delivered amount.
ItemBatch::ItemBatch(std::int32_t count, std::optional<std::int32_t> expirationDay)
    : _initialCount(count), Count(count) {
    _expirationDay.SetValue(expirationDay);
}

void ItemBatch::Reflect(engine::TypeBuilder<ItemBatch>& type) {
    type.Field("_initialCount", &ItemBatch::_initialCount)
        .Field("Count", &ItemBatch::Count)
        .Field("_expirationDay", &ItemBatch::_expirationDay);
}

bool ItemBatch::IsExpiredOn(std::int32_t day) const {
    const std::optional<std::int32_t> expiration = _expirationDay.Value();
    // Expiration day 10 is expired on day 10, not on day 9.
    return expiration.has_value() && day >= *expiration;
}

void GoodsItemBatch::Reflect(engine::TypeBuilder<GoodsItemBatch>& type) {
    type.Base<ItemBatch>().Field("Item", &GoodsItemBatch::Item);
}

} // namespace Velmont
