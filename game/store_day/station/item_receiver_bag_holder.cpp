/*
 * Takes one bag at a time through drop, opening and return. A drop is accepted only for a bag in
 * its Drag state while no live item is stored, and it ends by opening the bag. ReturnBag takes the
 * bag out of the holder and the goods out of the bag before it destroys the bag, and leaves the
 * goods to ReturnItemToConveyor, which hands each to the belt on arrival.
 */
#include "game/store_day/station/item_receiver_bag_holder.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/widgets/selectable.h"
#include "foundation/collections/core_object_utils.h"
#include "game/core/manager/game_level_hooks.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_conveyor_belt.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

// The first stored bag handle.
engine::Ref<DraggableBag> FirstBagHandle(const std::vector<engine::Ref<DraggableItem>>& items) {
    for (const engine::Ref<DraggableItem>& item : items) {
        if (engine::Ref<DraggableBag> handle = item.As<DraggableBag>(); handle.IsSet())
            return handle;
    }
    return {};
}

} // namespace

void ItemReceiver_BagHolder::Reflect(engine::TypeBuilder<ItemReceiver_BagHolder>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_buttonReturnBag", &ItemReceiver_BagHolder::_buttonReturnBag)
        .Field("_bagCenterPosition", &ItemReceiver_BagHolder::_bagCenterPosition);
}

engine::Ref<engine::Transform> ItemReceiver_BagHolder::BagCenterPosition() const {
    return _bagCenterPosition.IsAlive() ? _bagCenterPosition : engine::Ref<engine::Transform>(transform());
}

bool ItemReceiver_BagHolder::CanDropItem(const engine::Ref<DraggableItem>& item) {
    const engine::Ref<DraggableBag> handle = item.As<DraggableBag>();
    if (!handle.IsAlive() || !handle->IsBagDragged())
        return false;
    // Entries whose item has been destroyed do not count, so a bag destroyed while stored does not
    // keep the spot occupied.
    const auto& stored = ListStoringItems();
    const bool empty = std::none_of(stored.begin(), stored.end(), [](const auto& entry) { return entry.IsAlive(); });
    return empty && ItemDragReceiver::CanDropItem(item);
}

void ItemReceiver_BagHolder::DropAndAddItem(const engine::Ref<DraggableItem>& item) {
    // The handle is used below without a test of its own, which relies on CanDropItem having found
    // it alive.
    if (!CanDropItem(item))
        return;
    ItemDragReceiver::DropAndAddItem(item);
    const engine::Ref<DraggableBag> handle = item.As<DraggableBag>();
    // OpenBag ends the Drag state that CanDropItem asks for, so the bag is opened only after the
    // base has taken the drop.
    if (const engine::Ref<ItemReceiver_Bag> bag = handle->ParentBag().As<ItemReceiver_Bag>(); bag.IsAlive())
        bag->OpenBag();
}

void ItemReceiver_BagHolder::AddItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::AddItem(item);
    if (!item.IsAlive())
        return;
    item->transform().SetPosition(BagCenterPosition()->position());
    item->SetHasToReturnToOldPosition(true);
}

void ItemReceiver_BagHolder::UpdateEvent() {
    if (!_buttonReturnBag.IsAlive())
        return;
    const engine::Ref<DraggableBag> handle = FirstBagHandle(ListStoringItems());
    _buttonReturnBag->sceneObject().SetActive(handle.IsAlive() && handle->IsBagOpenned());
}

void ItemReceiver_BagHolder::ReturnBag() {
    const engine::Ref<DraggableBag> handle = FirstBagHandle(ListStoringItems());
    const engine::Ref<ItemReceiver_ConveyorBelt> belt = ItemDragReceiver::Find<ItemReceiver_ConveyorBelt>();
    if (!handle.IsAlive() || !handle->IsBagOpenned() || !belt.IsAlive())
        return;
    // Taking the handle out first frees the spot, so another bag can be accepted while the goods
    // are still in flight.
    RemoveItem(handle);
    const engine::Ref<ItemReceiver_Bag> bag = handle->ParentBag().As<ItemReceiver_Bag>();
    std::vector<engine::Ref<DraggableItem>> items;
    if (bag.IsAlive()) {
        // The list is copied before the bag gives up its items. The routine then owns its own
        // list, and the bag can be destroyed right after.
        items = bag->ListStoringItems();
        bag->RemoveAllItems();
    }
    const engine::Ref<engine::Behaviour> host = Kestrov::CoreExtension::CoreObjectUtils::WaterfallGet(
        engine::Ref<engine::Behaviour>(this), GameLevelHooks::Instance().As<engine::Behaviour>());
    host->StartRoutine(ReturnItemToConveyor(belt, std::move(items), 15.0f));
    if (bag.IsAlive())
        engine::Object::Destroy(bag->sceneObject());
}

engine::Routine ItemReceiver_BagHolder::ReturnItemToConveyor(engine::Ref<ItemReceiver_ConveyorBelt> belt,
                                                             std::vector<engine::Ref<DraggableItem>> items,
                                                             float speed) {
    while (belt.IsAlive()) {
        const engine::Vector3 target = belt->transform().position();
        bool moved = false;
        for (const engine::Ref<DraggableItem>& item : items) {
            // Draggable doubles as the mark for arrival: goods handed to the belt become draggable
            // and are skipped from then on, so the flight does not pull at goods the belt moves.
            if (!item.IsAlive() || item->Draggable())
                continue;
            const engine::Vector3 position = item->transform().position();
            // The distance is squared, so 0.0001 means 0.01 units. MoveTowards does not pass the
            // target: at speed 15 and a frame of 0.02 s a step is 0.3, so goods 0.5 away go to
            // 0.2, then to 0, and are handed over on the frame after.
            if (engine::Vector3::SqrMagnitude(position - target) <= 0.0001f) {
                item->SetDraggable(true);
                belt->AddItem(item);
            } else {
                item->SetPhysicsType(ItemPhysicsType::None);
                item->transform().SetPosition(
                    engine::Vector3::MoveTowards(position, target, speed * engine::Time::deltaTime()));
                moved = true;
            }
        }
        // A handover does not set moved, so the routine ends on the frame the last goods arrive.
        if (!moved)
            co_return;
        co_await engine::NextFrame{};
    }
}

} // namespace Velmont::Stockvale
