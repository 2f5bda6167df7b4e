#pragma once
// ItemReceiver_ItemHolder: the shared base of the conveyor belt and the bag. It keeps its free-moving
// (dynamic) goods inside a circle and gives every item it takes the Normal body mode.

#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "game/store_day/drag/item_drag_receiver.h"

namespace Velmont::Stockvale {

class ItemReceiver_ItemHolder : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_ItemHolder>& type);

    // Centre of the inner circle in the receiver's local space.
    const engine::Vector2& CenterInnerColliderPosition() const noexcept { return _centerInnerColliderPosition; }
    void SetCenterInnerColliderPosition(const engine::Vector2& value) noexcept { _centerInnerColliderPosition = value; }
    float InnerColliderRadius() const noexcept { return _innerColliderRadius; }
    void SetInnerColliderRadius(float value) noexcept { _innerColliderRadius = value; }

    void AddItem(const engine::Ref<DraggableItem>& item) override;
    // Dynamic items: speed limited to 1, and put back on the circle when on or outside it.
    virtual void UpdateItemsPosition();

protected:
    ItemReceiver_ItemHolder();

private:
    engine::Vector2 _centerInnerColliderPosition;
    float _innerColliderRadius = 0.2f;
};

} // namespace Velmont::Stockvale
