#pragma once
// GoodsItemCategory: the kinds a catalogue row of goods belongs to, as flags (a row may be several
// kinds at once; stored as the combined integer).

#include "engine/reflect/enum_info.h"

namespace Velmont {

ENGINE_ENUM(GoodsItemCategory, None = 0, Food = 1, Drink = 2, Package = 4, Raw = 8, Toy = 16, Dairy = 32,
            Vegetable = 64, Fruit = 128)

constexpr GoodsItemCategory operator|(GoodsItemCategory a, GoodsItemCategory b) noexcept {
    return static_cast<GoodsItemCategory>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr GoodsItemCategory operator&(GoodsItemCategory a, GoodsItemCategory b) noexcept {
    return static_cast<GoodsItemCategory>(static_cast<int>(a) & static_cast<int>(b));
}

} // namespace Velmont
