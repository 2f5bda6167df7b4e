#pragma once
// DraggableMiscType: the small items of the checkout (only the receipt is used), as flags: a customer
// keeps the set it expects back and the set it received. Declared here, below the checkout's
// draggables, because the goods catalogue keys its small-item pictures by it.

#include "engine/reflect/enum_info.h"

namespace Velmont::Stockvale {

ENGINE_ENUM(DraggableMiscType, None = 0, Receipt = 1, Reserved1 = 2, Reserved2 = 4)

constexpr DraggableMiscType operator|(DraggableMiscType a, DraggableMiscType b) noexcept {
    return static_cast<DraggableMiscType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr DraggableMiscType operator&(DraggableMiscType a, DraggableMiscType b) noexcept {
    return static_cast<DraggableMiscType>(static_cast<int>(a) & static_cast<int>(b));
}

} // namespace Velmont::Stockvale
