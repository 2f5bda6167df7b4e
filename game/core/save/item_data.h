#pragma once
// ItemData: the saved record of one unlocked kind of goods: its upgrade level, power-up and stock.
//
// Batches are shared objects: the ledger's restock refuses "that very batch" by identity, and a
// caller may keep a batch it handed in. Clone() copies the record and its batches deeply; it is the
// seam for code that must not share a record with its source (see PlayerData::AddItem).

#include "engine/reflect/fwd.h"
#include "game/core/common/game_enums.h"
#include "game/core/common/goods_item.h"
#include "game/core/save/expirable_boolean.h"
#include "game/core/save/item_batch.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velmont {

class ItemData {
public:
    ItemData() = default;
    ItemData(GoodsItem item, std::int32_t level);

    static void Reflect(engine::TypeBuilder<ItemData>& type);

    const GoodsItem& Item() const noexcept { return _item; }
    void SetItem(GoodsItem item) { _item = std::move(item); }
    std::int32_t Level() const noexcept { return _level; }
    void SetLevel(std::int32_t level) noexcept { _level = level; }

    // The stored power-up while its expiry holds; an expired one is reset to None first.
    ItemPowerUpType CurrentPowerUp();
    void SetCurrentPowerUp(ItemPowerUpType type) noexcept { _currentPowerUp = type; }
    // An unexpired power-up other than None; an expired one is reset to None first.
    bool HasPowerUp();
    // The type and an expiry on the local clock.
    void SetPowerUp(ItemPowerUpType type, std::int64_t expirationTicks);

    ExpirableBoolean& PowerUpExpiration() noexcept { return _powerUpExpiration; }
    const ExpirableBoolean& PowerUpExpiration() const noexcept { return _powerUpExpiration; }
    void SetPowerUpExpiration(ExpirableBoolean expiration) noexcept { _powerUpExpiration = expiration; }

    // Oldest first.
    std::vector<std::shared_ptr<ItemBatch>>& Batches() noexcept { return _batches; }
    const std::vector<std::shared_ptr<ItemBatch>>& Batches() const noexcept { return _batches; }

    // A deep copy: new batch objects with the same contents.
    std::shared_ptr<ItemData> Clone() const;

    // "Saved Data - [type, level]".
    std::string ToString() const;

private:
    GoodsItem _item;
    std::int32_t _level = 0;
    ItemPowerUpType _currentPowerUp = ItemPowerUpType::None;
    ExpirableBoolean _powerUpExpiration;
    std::vector<std::shared_ptr<ItemBatch>> _batches;
};

} // namespace Velmont
