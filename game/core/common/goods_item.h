#pragma once
// GoodsItem: the identity of one kind of goods (catalogue type name and level), a stored value.
//
// Equality ignores letter case: both type names are lower-cased with the invariant ASCII mapping
// (Utils::ExToLower) and compared character by character, and the levels must match. The hash agrees
// with that equality, so goods can key hashed containers.

#include "engine/reflect/fwd.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Velmont {

class GoodsItem {
public:
    GoodsItem() = default;
    GoodsItem(std::string itemType, std::int32_t itemLevel);

    static void Reflect(engine::TypeBuilder<GoodsItem>& type);

    // No item type and level 0.
    static GoodsItem Empty() { return GoodsItem(); }

    const std::string& ItemType() const noexcept { return _itemType; }
    void SetItemType(std::string itemType) { _itemType = std::move(itemType); }
    std::int32_t ItemLevel() const noexcept { return _itemLevel; }
    void SetItemLevel(std::int32_t itemLevel) noexcept { _itemLevel = itemLevel; }

    // The item type is not empty.
    bool IsValid() const noexcept { return !_itemType.empty(); }

    bool Equals(const GoodsItem& other) const noexcept;
    friend bool operator==(const GoodsItem& a, const GoodsItem& b) noexcept { return a.Equals(b); }

    // "[type, level]".
    std::string ToString() const;

private:
    std::string _itemType;
    std::int32_t _itemLevel = 0;
};

} // namespace Velmont

template <>
struct std::hash<Velmont::GoodsItem> {
    std::size_t operator()(const Velmont::GoodsItem& item) const noexcept;
};
