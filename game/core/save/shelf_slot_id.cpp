/*
 * Formats a slot address as text; an empty id gives "[-1, -1]".
 */
#include "game/core/save/shelf_slot_id.h"

#include "engine/base/format.h"

namespace Velmont {

std::string ShelfSlotID::ToString() const {
    return engine::Format("[{0}, {1}]", ShelfID, SlotID);
}

} // namespace Velmont
