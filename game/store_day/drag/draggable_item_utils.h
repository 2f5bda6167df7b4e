#pragma once
// Static helpers around items and receivers: finding them from a collider or a contact, the active
// and unlock states, the physics type, and the highlight the tutorial steps set on their targets.

#include "engine/scene/ref.h"
#include "foundation/scene/scene_object_utils.h"
#include "game/core/common/game_enums.h"
#include "game/store_day/drag/outline_data.h"

namespace engine {
class Collider2D;
class Collision2D;
} // namespace engine

namespace Velmont::Stockvale {

class DraggableItem;
class ItemDragReceiver;

class DraggableItemUtils {
public:
    DraggableItemUtils() = delete;
    // The item registered for the collider's (or contact's) physics scene object.
    static engine::Ref<DraggableItem> GetDraggableItemFrom(const engine::Ref<engine::Collider2D>& collider);
    static engine::Ref<DraggableItem> GetDraggableItemFrom(const engine::Collision2D& collision);
    static bool IsItemActive(const engine::Ref<DraggableItem>& item);
    static void SetItemPhysicsType(const engine::Ref<DraggableItem>& item, ItemPhysicsType type);
};

class ItemDragReceiverUtils {
public:
    ItemDragReceiverUtils() = delete;
    static engine::Ref<ItemDragReceiver> GetReceiverFrom(const engine::Ref<engine::Collider2D>& collider);
    static void SetUnlockState(const engine::Ref<ItemDragReceiver>& receiver, bool state);
    static bool GetUnlockState(const engine::Ref<ItemDragReceiver>& receiver);
};

class DraggableItemsUtils {
public:
    DraggableItemsUtils() = delete;
    // Sets the outline status of the item and of the receiver registered for the object's scene
    // object, each when present.
    static void SetHightLight(Kestrov::EngineExtension::SceneObjectUtils::ObjectArg obj, ElementStatus status);
};

} // namespace Velmont::Stockvale
