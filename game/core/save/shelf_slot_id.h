#pragma once
// ShelfSlotID: the address of one shelf slot (shelf index, slot index on that shelf); never stored.
// A default-constructed id is Empty (-1, -1), so an unset address is never a valid slot.

#include "engine/math/vector_int.h"

#include <cstdint>
#include <string>

namespace Velmont {

struct ShelfSlotID {
    std::int32_t ShelfID = -1;
    std::int32_t SlotID = -1;

    constexpr ShelfSlotID() noexcept = default;
    constexpr ShelfSlotID(std::int32_t shelfID, std::int32_t slotID) noexcept : ShelfID(shelfID), SlotID(slotID) {}
    constexpr ShelfSlotID(engine::Vector2Int value) noexcept : ShelfID(value.x), SlotID(value.y) {} // NOLINT

    static constexpr ShelfSlotID Empty() noexcept { return ShelfSlotID(-1, -1); }
    constexpr bool IsValid() const noexcept { return ShelfID >= 0 && SlotID >= 0; }
    constexpr operator engine::Vector2Int() const noexcept { return {ShelfID, SlotID}; } // NOLINT: x shelf, y slot

    // "[shelf, slot]".
    std::string ToString() const;

    friend constexpr bool operator==(const ShelfSlotID&, const ShelfSlotID&) noexcept = default;
};

} // namespace Velmont
