/*
 * Implements a goods item as a value made of a type text and a level. Equals and the hash both
 * ignore ASCII case in the type, so items can serve as keys in hashed containers; a change to one
 * needs the same change in the other.
 */
#include "game/core/common/goods_item.h"

#include "engine/base/format.h"
#include "engine/reflect/type_builder.h"
#include "game/core/common/utils.h"

#include <utility>

namespace Velmont {

GoodsItem::GoodsItem(std::string itemType, std::int32_t itemLevel)
    : _itemType(std::move(itemType)), _itemLevel(itemLevel) {}

void GoodsItem::Reflect(engine::TypeBuilder<GoodsItem>& type) {
    type.Field("_itemType", &GoodsItem::_itemType).Field("_itemLevel", &GoodsItem::_itemLevel);
}

bool GoodsItem::Equals(const GoodsItem& other) const noexcept {
    // The cheap checks come first, and equal sizes keep the index within both texts below.
    if (_itemLevel != other._itemLevel || _itemType.size() != other._itemType.size())
        return false;
    // Same answer as comparing the two ExToLower texts, without building them.
    for (std::size_t i = 0; i < _itemType.size(); ++i) {
        if (Utils::AsciiToLower(_itemType[i]) != Utils::AsciiToLower(other._itemType[i]))
            return false;
    }
    return true;
}

std::string GoodsItem::ToString() const {
    return engine::Format("[{0}, {1}]", _itemType, _itemLevel);
}

} // namespace Velmont

// "Milk" and "milk" at the same level must give the same hash, because Equals treats them as
// equal.
std::size_t std::hash<Velmont::GoodsItem>::operator()(const Velmont::GoodsItem& item) const noexcept {
    // FNV-1a over the lower-cased type, then the level mixed in.
    std::size_t value = 1469598103934665603ull;
    for (char c : item.ItemType()) {
        // The cast keeps a negative char from setting the high bits of the value.
        value ^= static_cast<unsigned char>(Velmont::Utils::AsciiToLower(c));
        value *= 1099511628211ull;
    }
    return value ^ (std::hash<std::int32_t>()(item.ItemLevel()) + 0x9e3779b97f4a7c15ull + (value << 6) + (value >> 2));
}
