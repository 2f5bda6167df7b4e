#pragma once
// ItemReceiver_TrashCan: destroys the spoiled goods dropped on it, and tells whether the item held
// over it would be taken.

#include "engine/reflect/fwd.h"
#include "foundation/events/bool_events_group.h"
#include "game/store_day/drag/item_drag_receiver.h"

namespace Velmont::Stockvale {

class ItemReceiver_TrashCan : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_TrashCan>& type);

    Kestrov::Utilities::BoolEventsGroup& OnTrashHover() noexcept { return _onTrashHover; }

    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void AddItem(const engine::Ref<DraggableItem>& item) override;

protected:
    void OnDraggableItemEntered(const engine::Ref<DraggableItem>& item) override;
    void OnDraggableItemExited(const engine::Ref<DraggableItem>& item) override;

private:
    Kestrov::Utilities::BoolEventsGroup _onTrashHover;
};

} // namespace Velmont::Stockvale
