/*
 * Carries goods along by adding a step to the position of each live stored item on every update.
 * Both sensors are read by the same test but steer different things: the stop sensor halts the
 * whole belt through UpdateEvent, while the full sensor only answers HasItemBlocked and leaves the
 * motion alone.
 */
#include "game/store_day/station/item_receiver_conveyor_belt.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "game/core/common/utils.h"
#include "game/store_day/drag/item_trigger.h"
#include "game/store_day/items/draggable_goods.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

// Live goods in the sensor; `onlyLying` skips goods the pointer holds.
bool TouchesGoods(const ItemTrigger& sensor, bool onlyLying) {
    const auto& items = sensor.ListTouchedItems();
    return std::any_of(items.begin(), items.end(), [onlyLying](const engine::Ref<DraggableItem>& item) {
        // Liveness is tested first because IsPickedUp is called on the item itself.
        return item.IsAlive() && item.Is<DraggableGoods>() && !(onlyLying && item->IsPickedUp());
    });
}

} // namespace

void ItemReceiver_ConveyorBelt::Reflect(engine::TypeBuilder<ItemReceiver_ConveyorBelt>& type) {
    type.Base<ItemReceiver_ItemHolder>()
        .Field("_beltSpeed", &ItemReceiver_ConveyorBelt::_beltSpeed)
        .Field("_itemStartPos", &ItemReceiver_ConveyorBelt::_itemStartPos)
        .Field("_itemStopPostion", &ItemReceiver_ConveyorBelt::_itemStopPostion)
        .Field("_itemFullTrigger", &ItemReceiver_ConveyorBelt::_itemFullTrigger)
        .Field("_onHasItemStop", &ItemReceiver_ConveyorBelt::_onHasItemStop)
        .Field("_hasItemStop", &ItemReceiver_ConveyorBelt::_hasItemStop);
}

engine::Ref<engine::Transform> ItemReceiver_ConveyorBelt::ItemStartPos() const {
    return _itemStartPos.IsAlive() ? _itemStartPos : engine::Ref<engine::Transform>(transform());
}

void ItemReceiver_ConveyorBelt::SetHasItemStop(bool value) {
    // UpdateEvent calls this on every update while there is a stop sensor; comparing first makes
    // the event fire on a change, not on each frame.
    if (_hasItemStop == value)
        return;
    _hasItemStop = value;
    _onHasItemStop.Invoke(value);
}

bool ItemReceiver_ConveyorBelt::HasItemBlocked() const {
    return _itemFullTrigger.IsAlive() && TouchesGoods(*_itemFullTrigger, false);
}

engine::Vector3 ItemReceiver_ConveyorBelt::GetRandomStartPos() const {
    engine::Vector3 position = Velmont::Utils::GetRandomPosBasedOnTransform(ItemStartPos());
    position.z = 0.0f;
    return position;
}

bool ItemReceiver_ConveyorBelt::CanDropItem(const engine::Ref<DraggableItem>& item) {
    return item.Is<DraggableGoods>() && ItemReceiver_ItemHolder::CanDropItem(item);
}

void ItemReceiver_ConveyorBelt::AddItem(const engine::Ref<DraggableItem>& item) {
    ItemReceiver_ItemHolder::AddItem(item);
    // This also ends the None physics type that ReturnItemToConveyor gives goods in flight.
    if (item.IsAlive())
        item->SetPhysicsType(ItemPhysicsType::TopDown);
}

void ItemReceiver_ConveyorBelt::UpdateEvent() {
    UpdateItemsPosition();
    bool stopped = IsBroken();
    if (_itemStopPostion.IsAlive()) {
        // Goods the pointer holds do not count here, so lifting the item at the end lets the rest
        // move on even while it is still over the sensor.
        SetHasItemStop(TouchesGoods(*_itemStopPostion, true));
        stopped = _hasItemStop;
    }
    if (stopped)
        return;
    const float dt = engine::Time::deltaTime();
    // Speed is in units per second: the default y of -0.05 moves goods by -0.001 in a frame of
    // 0.02 s, or one unit in 20 s.
    const engine::Vector3 step(_beltSpeed.x * dt, _beltSpeed.y * dt, 0.0f);
    // The loop runs over a copy, so a change to the stored list while items move cannot invalidate
    // it.
    const std::vector<engine::Ref<DraggableItem>> items = ListStoringItems();
    for (const engine::Ref<DraggableItem>& item : items) {
        if (item.IsAlive())
            item->transform().SetPosition(item->transform().position() + step);
    }
}

} // namespace Velmont::Stockvale
