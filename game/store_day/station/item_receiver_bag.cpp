/*
 * A bag that stores priced goods while open and hides them otherwise. Opening, closing and
 * dragging all pass through SetState, which records the state, notifies listeners and decides
 * whether the bag's handle can be dragged. Accepted goods become children of the bag and travel
 * with it. Each frame, Update matches the goods' visibility and the skin's scale to the current
 * state.
 */
#include "game/store_day/station/item_receiver_bag.h"

#include "engine/math/vector3.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/station/store_day_hooks.h"

#include <algorithm>

namespace Velmont::Stockvale {

void ItemReceiver_Bag::Reflect(engine::TypeBuilder<ItemReceiver_Bag>& type) {
    type.Base<ItemReceiver_ItemHolder>()
        .Field("_skinTransform", &ItemReceiver_Bag::_skinTransform)
        .Field("_draggableFeature", &ItemReceiver_Bag::_draggableFeature)
        .Field("_bagType", &ItemReceiver_Bag::_bagType)
        .Field("_currentBagState", &ItemReceiver_Bag::_currentBagState)
        .Field("_isGivenToCustomer", &ItemReceiver_Bag::_isGivenToCustomer)
        .Field("_onPaidItemDrop", &ItemReceiver_Bag::_onPaidItemDrop)
        .Field("_onBagOpen", &ItemReceiver_Bag::_onBagOpen)
        .Field("_onBagClose", &ItemReceiver_Bag::_onBagClose)
        .Field("_onBagDrag", &ItemReceiver_Bag::_onBagDrag);
}

// Setting the same state again raises no events. The new value is stored first, so a listener that
// asks the bag already sees it.
void ItemReceiver_Bag::SetCurrentBagState(BagState value) {
    if (_currentBagState == value)
        return;
    _currentBagState = value;
    InvokeEvents();
}

// Each change reports all three flags, so listeners also learn what has ended: opening sends false
// for drag, false for close, then true for open. Other states send nothing.
void ItemReceiver_Bag::InvokeEvents() {
    if (_currentBagState != BagState::Drag && _currentBagState != BagState::Open &&
        _currentBagState != BagState::Closed)
        return;
    _onBagDrag.Invoke(IsBagDragged());
    _onBagClose.Invoke(IsBagClosed());
    _onBagOpen.Invoke(IsBagOpenned());
}

// An empty bag counts as valid. A destroyed entry or one that is not goods makes the result false.
bool ItemReceiver_Bag::IsAllItemsValid() const {
    const auto& items = ListStoringItems();
    return std::all_of(items.begin(), items.end(), [](const engine::Ref<DraggableItem>& item) {
        const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
        return goods.IsAlive() && goods->IsMarkedForPrice();
    });
}

// Only an open bag is fixed in place. The handle is updated even if the state did not change, and
// after the events, so a listener still sees the old draggable flag.
void ItemReceiver_Bag::SetState(BagState state) {
    SetCurrentBagState(state);
    if (_draggableFeature.IsAlive())
        _draggableFeature->SetDraggable(!IsBagOpenned());
}

void ItemReceiver_Bag::OpenBag() {
    SetState(BagState::Open);
}

void ItemReceiver_Bag::CloseBag() {
    SetState(BagState::Closed);
}

void ItemReceiver_Bag::DragBag() {
    SetState(BagState::Drag);
}

// Anything that is not live goods is refused before its price or spoilage is read; the base
// holder's own conditions come last.
bool ItemReceiver_Bag::CanDropItem(const engine::Ref<DraggableItem>& item) {
    const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
    return goods.IsAlive() && IsBagOpenned() && goods->IsMarkedForPrice() && !goods->IsSpoil() &&
           ItemReceiver_ItemHolder::CanDropItem(item);
}

void ItemReceiver_Bag::AddItem(const engine::Ref<DraggableItem>& item) {
    ItemReceiver_ItemHolder::AddItem(item);
    if (item.IsAlive())
        item->transform().SetParent(&transform(), true);
}

// Without the copy, removing the entry could change or invalidate the argument, and the wrong
// item, or none, would be detached from the bag.
void ItemReceiver_Bag::RemoveItem(const engine::Ref<DraggableItem>& item) {
    const engine::Ref<DraggableItem> removed = item; // the argument may be an entry of the store
    ItemReceiver_ItemHolder::RemoveItem(removed);
    if (removed.IsAlive())
        removed->transform().SetParent(nullptr, true);
}

void ItemReceiver_Bag::DropAndAddItem(const engine::Ref<DraggableItem>& item) {
    ItemReceiver_ItemHolder::DropAndAddItem(item);
    // Asked after the base has handled the drop, so a refused item raises no event and stays
    // draggable. An accepted one loses its draggable flag and cannot be pulled out again by hand.
    if (!CanDropItem(item))
        return;
    const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
    const bool paid = !goods.IsSet() || goods->IsMarkedForPrice();
    _onPaidItemDrop.Invoke(paid);
    if (paid)
        item->SetDraggable(false);
}

// SetCurrentBagState reports only changes, so the initial state has to be announced here.
void ItemReceiver_Bag::Start() {
    InvokeEvents();
}

void ItemReceiver_Bag::Update() {
    UpdateItemsPosition();
    // A copy, because switching an item on or off may run code that changes the store during the
    // loop.
    const std::vector<engine::Ref<DraggableItem>> items = ListStoringItems();
    for (const engine::Ref<DraggableItem>& item : items) {
        if (item.IsAlive())
            item->sceneObject().SetActive(IsBagOpenned());
    }
    engine::Transform* skin = _skinTransform.TryGet();
    if (skin == nullptr)
        return;
    bool carried = false;
    // Carried means held by the pointer or resting with a customer receiver.
    if (DraggableBag* handle = _draggableFeature.TryGet())
        carried = handle->IsPickedUp() || handle->HoldingReceiver().Is<ICustomerReceiver>();
    // Only a bag that is carried and not open shrinks to 0.8.
    const float target = IsBagOpenned() || !carried ? 1.0f : 0.8f;
    // The step limits the distance over all three axes: from 1 to 0.8 that is 0.2 * sqrt(3), about
    // 0.35, so at 3 units per second the change takes about 0.12 seconds at any frame rate.
    skin->SetLocalScale(engine::Vector3::MoveTowards(skin->localScale(), engine::Vector3(target, target, target),
                                                     3.0f * engine::Time::deltaTime()));
}

// Completes the two-way link: the bag already refers to its handle, and here the handle receives
// the bag, seen only as an IBagState.
void ItemReceiver_Bag::OnValidate() {
    ItemReceiver_ItemHolder::OnValidate();
    if (_draggableFeature.IsAlive())
        _draggableFeature->SetParentBag(engine::Ref<IBagState>(this));
}

} // namespace Velmont::Stockvale
