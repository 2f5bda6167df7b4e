#pragma once
// ItemBatch: one delivery of stock of a goods, and GoodsItemBatch, a batch that names its goods.
// A day is the player's final level; a batch without an expiration day never expires.

#include "engine/reflect/fwd.h"
#include "foundation/serialization/serialized_nullable_struct.h"
#include "game/core/common/goods_item.h"

#include <cstdint>
#include <optional>

namespace Velmont {

class ItemBatch {
public:
    ItemBatch() = default;
    ItemBatch(std::int32_t count, std::optional<std::int32_t> expirationDay);

    static void Reflect(engine::TypeBuilder<ItemBatch>& type);

    std::int32_t InitialCount() const noexcept { return _initialCount; }
    void SetInitialCount(std::int32_t initialCount) noexcept { _initialCount = initialCount; }
    std::optional<std::int32_t> ExpirationDay() const { return _expirationDay.Value(); }
    void SetExpirationDay(std::optional<std::int32_t> day) { _expirationDay.SetValue(day); }

    // The batch has an expiration day and `day` is at or after it.
    bool IsExpiredOn(std::int32_t day) const;

private:
    std::int32_t _initialCount = 0;

public:
    // The amount left (a stored public field, between the two private ones in storage order).
    std::int32_t Count = 0;

private:
    Kestrov::EngineExtension::SerializedNullableStruct<std::int32_t> _expirationDay;
};

class GoodsItemBatch : public ItemBatch {
public:
    static void Reflect(engine::TypeBuilder<GoodsItemBatch>& type);

    GoodsItem Item;
};

} // namespace Velmont
