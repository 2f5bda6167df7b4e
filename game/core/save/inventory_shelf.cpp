/*
 * Keeps a shelf's goods in a list without gaps: equipping appends or replaces, and unequipping
 * erases, which moves later goods down a slot.
 */
#include "game/core/save/inventory_shelf.h"

#include "engine/reflect/type_builder.h"

#include <algorithm>

namespace Velmont {

void InventoryShelf::Reflect(engine::TypeBuilder<InventoryShelf>& type) {
    type.Field("_level", &InventoryShelf::_level).Field("_items", &InventoryShelf::_items);
}

void InventoryShelf::SetLevel(std::int32_t level) noexcept {
    _level = std::clamp(level, 0, kMaxShelfItemCount);
}

bool InventoryShelf::Contains(const GoodsItem& item) const {
    return std::find(_items.begin(), _items.end(), item) != _items.end();
}

bool InventoryShelf::TryEquipItem(const GoodsItem& item, std::int32_t index) {
    // Fullness is tested before the index, so a full shelf refuses replacements too.
    if (Contains(item) || IsFull())
        return false;
    if (index >= _level)
        return false;
    // At level 4 with two goods, index 1 replaces the second, while index 3 appends at slot 2.
    if (index < 0 || index >= static_cast<std::int64_t>(_items.size())) {
        _items.push_back(item);
    } else {
        _items[static_cast<std::size_t>(index)] = item;
    }
    return true;
}

bool InventoryShelf::TryUnequipItem(const GoodsItem& item) {
    const auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end())
        return false;
    _items.erase(it);
    return true;
}

GoodsItem InventoryShelf::GetItemAt(std::int32_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(_items.size()))
        return GoodsItem::Empty();
    return _items[static_cast<std::size_t>(index)];
}

} // namespace Velmont
