#pragma once
// ItemReceiver_BagHolder: the spot on the counter that holds one bag. It opens a bag dropped on it,
// centres it and makes it come back there when released elsewhere, and can send an open bag's goods
// back to the conveyor belt (ReturnBag, the return button's action).
//
// The return flight is a routine of the level controller when one exists (GameLevelHooks), else of
// the holder, so that it outlives the bag it came from.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "game/store_day/drag/item_drag_receiver.h"

#include <vector>

namespace engine {
class Selectable;
}

namespace Velmont::Stockvale {

class ItemReceiver_ConveyorBelt;

class ItemReceiver_BagHolder : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_BagHolder>& type);

    const engine::Ref<engine::Selectable>& ButtonReturnBag() const noexcept { return _buttonReturnBag; }
    void SetButtonReturnBag(engine::Ref<engine::Selectable> value) { _buttonReturnBag = std::move(value); }
    // The holder's own transform when unset or gone.
    engine::Ref<engine::Transform> BagCenterPosition() const;
    void SetBagCenterPosition(engine::Ref<engine::Transform> value) { _bagCenterPosition = std::move(value); }

    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void DropAndAddItem(const engine::Ref<DraggableItem>& item) override;
    void AddItem(const engine::Ref<DraggableItem>& item) override;
    // Sends the open bag's goods back to the first belt and destroys the bag.
    virtual void ReturnBag();

    // Moves each listed item that is alive and not draggable toward the belt at `speed`; one within
    // 0.01 of the belt becomes draggable and the belt's. Ends on the first frame nothing moved, or
    // when the belt is gone.
    static engine::Routine ReturnItemToConveyor(engine::Ref<ItemReceiver_ConveyorBelt> belt,
                                                std::vector<engine::Ref<DraggableItem>> items, float speed);

protected:
    void UpdateEvent() override;

private:
    engine::Ref<engine::Selectable> _buttonReturnBag;
    engine::Ref<engine::Transform> _bagCenterPosition;
};

} // namespace Velmont::Stockvale
