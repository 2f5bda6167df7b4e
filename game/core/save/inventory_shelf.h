#pragma once
// InventoryShelf: one shelf of the shop. Its level is the number of unlocked slots (0 to 6); the
// placed goods fill the slots from 0 in list order, so the list index is the slot index.
//
// TryEquipItem refuses an explicit slot index at or above the level: that slot is locked, and the
// goods would otherwise land in another slot than the one asked for. A negative index means "the
// next free slot".

#include "engine/reflect/fwd.h"
#include "game/core/common/goods_item.h"

#include <cstdint>
#include <vector>

namespace Velmont {

// Slots of a full shelf.
inline constexpr std::int32_t kMaxShelfItemCount = 6;

class InventoryShelf {
public:
    InventoryShelf() = default;
    explicit InventoryShelf(std::int32_t level) { SetLevel(level); }

    static void Reflect(engine::TypeBuilder<InventoryShelf>& type);
    // A stored level outside 0..6 is clamped, as writing the level does.
    void OnAfterDeserialize() noexcept { SetLevel(_level); }

    std::int32_t Level() const noexcept { return _level; }
    // Clamped to 0..6.
    void SetLevel(std::int32_t level) noexcept;
    std::int32_t MaxItemsCount() const noexcept { return _level; }
    bool IsFull() const noexcept { return static_cast<std::int64_t>(_items.size()) >= _level; }
    bool IsMaxLevel() const noexcept { return _level == kMaxShelfItemCount; }

    std::vector<GoodsItem>& Items() noexcept { return _items; }
    const std::vector<GoodsItem>& Items() const noexcept { return _items; }

    // False when the shelf holds the goods already, when it is full, or when `index` names a locked
    // slot; else an index outside the placed goods appends and one inside replaces (the replaced
    // goods leaves the shelf).
    bool TryEquipItem(const GoodsItem& item, std::int32_t index);
    // Removes the first equal goods.
    bool TryUnequipItem(const GoodsItem& item);
    // Empty outside the list.
    GoodsItem GetItemAt(std::int32_t index) const;
    bool Contains(const GoodsItem& item) const;

private:
    std::int32_t _level = 0;
    std::vector<GoodsItem> _items;
};

} // namespace Velmont
