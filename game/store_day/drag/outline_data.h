#pragma once
// The small records of the drag-and-drop model: the body modes of an item, the look of an item's
// outlines per status, and the world point of a touch that the item mover passes to receivers.

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "game/core/common/game_enums.h"

#include <cstdint>

namespace Velmont::Stockvale {

// None: kinematic, gravity 0; TopDown: dynamic, gravity 0; Normal: dynamic, gravity 1.
ENGINE_ENUM(ItemPhysicsType, None = 0, TopDown = 1, Normal = 2)

struct OutlineData {
    static void Reflect(engine::TypeBuilder<OutlineData>& type);

    engine::Color outlineColor;
    std::int32_t outlineWidth = 0;
};

struct OutlineDataGroup {
    static void Reflect(engine::TypeBuilder<OutlineDataGroup>& type);

    ElementStatus status = ElementStatus::Normal;
    OutlineData outlineData;
};

struct ItemReceiverPointerData {
    static void Reflect(engine::TypeBuilder<ItemReceiverPointerData>& type);

    engine::Vector3 clickWorldPos;
};

} // namespace Velmont::Stockvale
