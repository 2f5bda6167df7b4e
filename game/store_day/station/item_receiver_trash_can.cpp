/*
 * Destroys spoiled goods as soon as they are added, with CanDropItem as the one test behind both
 * AddItem and the hover event.
 */
#include "game/store_day/station/item_receiver_trash_can.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "game/store_day/items/draggable_goods.h"

namespace Velmont::Stockvale {

void ItemReceiver_TrashCan::Reflect(engine::TypeBuilder<ItemReceiver_TrashCan>& type) {
    type.Base<ItemDragReceiver>().Field("_onTrashHover", &ItemReceiver_TrashCan::_onTrashHover);
}

bool ItemReceiver_TrashCan::CanDropItem(const engine::Ref<DraggableItem>& item) {
    const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
    return ItemDragReceiver::CanDropItem(item) && goods.IsAlive() && goods->IsSpoil();
}

void ItemReceiver_TrashCan::AddItem(const engine::Ref<DraggableItem>& item) {
    if (!CanDropItem(item))
        return;
    ItemDragReceiver::AddItem(item);
    // Added and removed again so that both base steps run and the removal is done before the scene
    // object is destroyed.
    ItemDragReceiver::RemoveItem(item);
    engine::Object::Destroy(item->sceneObject());
    // The drop ends the hover here, without waiting for an exit event from the destroyed item.
    _onTrashHover.Invoke(false);
}

void ItemReceiver_TrashCan::OnDraggableItemEntered(const engine::Ref<DraggableItem>& item) {
    _onTrashHover.Invoke(CanDropItem(item));
}

void ItemReceiver_TrashCan::OnDraggableItemExited(const engine::Ref<DraggableItem>& item) {
    (void)item;
    _onTrashHover.Invoke(false);
}

} // namespace Velmont::Stockvale
