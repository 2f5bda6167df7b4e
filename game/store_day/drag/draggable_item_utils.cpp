/*
 * Bridges physics contacts and scene objects to the drag items and receivers registered for them.
 * The lookups first resolve the physics scene object and then ask the registry of DraggableItem or
 * ItemDragReceiver, so the Ref they return may be empty. The state helpers check IsAlive before
 * touching the object, which lets callers pass a lookup result straight in.
 */
#include "game/store_day/drag/draggable_item_utils.h"

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "game/core/common/utils.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/item_drag_receiver.h"

namespace Velmont::Stockvale {

engine::Ref<DraggableItem> DraggableItemUtils::GetDraggableItemFrom(const engine::Ref<engine::Collider2D>& collider) {
    return DraggableItem::FindDraggableItem(Velmont::Utils::GetPhysicsSceneObjectFrom(collider));
}

engine::Ref<DraggableItem> DraggableItemUtils::GetDraggableItemFrom(const engine::Collision2D& collision) {
    return DraggableItem::FindDraggableItem(Velmont::Utils::GetPhysicsSceneObjectFrom(collision));
}

// A missing or destroyed item counts as inactive.
bool DraggableItemUtils::IsItemActive(const engine::Ref<DraggableItem>& item) {
    return item.IsAlive() && item->IsActive();
}

void DraggableItemUtils::SetItemPhysicsType(const engine::Ref<DraggableItem>& item, ItemPhysicsType type) {
    if (item.IsAlive())
        item->SetPhysicsType(type);
}

engine::Ref<ItemDragReceiver> ItemDragReceiverUtils::GetReceiverFrom(const engine::Ref<engine::Collider2D>& collider) {
    return ItemDragReceiver::FindReceiver(Velmont::Utils::GetPhysicsSceneObjectFrom(collider));
}

// SetIsUnlocked raises its event only on a change, so repeating the same state is silent.
void ItemDragReceiverUtils::SetUnlockState(const engine::Ref<ItemDragReceiver>& receiver, bool state) {
    if (receiver.IsAlive())
        receiver->SetIsUnlocked(state);
}

// False means either locked or gone; the two can't be told apart here.
bool ItemDragReceiverUtils::GetUnlockState(const engine::Ref<ItemDragReceiver>& receiver) {
    return receiver.IsAlive() && receiver->IsUnlocked();
}

void DraggableItemsUtils::SetHightLight(Kestrov::EngineExtension::SceneObjectUtils::ObjectArg obj,
                                        ElementStatus status) {
    const engine::Ref<engine::SceneObject> sceneObject =
        Kestrov::EngineExtension::SceneObjectUtils::GetSceneObjectFrom(obj);
    if (!sceneObject.IsAlive())
        return;
    // Two independent lookups rather than a choice: an object registered as both item and receiver
    // gets the status on both.
    if (const engine::Ref<DraggableItem> item = DraggableItem::FindDraggableItem(sceneObject))
        item->SetOutlineStatus(status);
    if (const engine::Ref<ItemDragReceiver> receiver = ItemDragReceiver::FindReceiver(sceneObject))
        receiver->SetOutlineStatus(status);
}

} // namespace Velmont::Stockvale
