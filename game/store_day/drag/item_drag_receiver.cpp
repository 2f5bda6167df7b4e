/*
 * Makes drop targets findable by scene object, reports which items touch them and stores the items
 * dropped on them. Enabling registers the receiver and replays its broken and unlocked states;
 * trigger contacts then feed the hover list of the item, not one of the receiver. DropAndAddItem
 * asks CanDropItem, stores through AddItem and raises the drop event, while the explicit removals
 * all lead to RemoveItem and its event. Callers only set the outline status, and Update carries it
 * to the sprites.
 */
#include "game/store_day/drag/item_drag_receiver.h"

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/common/utils.h"
#include "game/store_day/drag/scene_object_registry.h"
#include "game/store_day/drag/sprite_outline.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

// Registration, lookup and enumeration all go through this accessor, so they work on the same
// entries.
detail::SceneObjectRegistry<ItemDragReceiver>& Registry() {
    return detail::RegistryOf<ItemDragReceiver>("Velmont.Stockvale.ItemDragReceiver");
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

ItemDragReceiver::ItemDragReceiver() = default;
ItemDragReceiver::~ItemDragReceiver() = default;

// Members are registered by pointer, so a value written through them skips the setters: no
// clamping to 0..1 and no change event. OnEnable later sends both states to the listeners.
void ItemDragReceiver::Reflect(engine::TypeBuilder<ItemDragReceiver>& type) {
    type.Base<engine::Behaviour>()
        .Field("_rigidBody2DComponent", &ItemDragReceiver::_rigidBody2DComponent)
        .Field("_fixPercentage", &ItemDragReceiver::_fixPercentage)
        .Field("_hpDropWhenBrokenRate", &ItemDragReceiver::_hpDropWhenBrokenRate)
        .Field("_order", &ItemDragReceiver::_order)
        .Field("_forceReturnToOldPosition", &ItemDragReceiver::_forceReturnToOldPosition)
        .Field("_listOutlines", &ItemDragReceiver::_listOutlines)
        .Field("_onDropItem", &ItemDragReceiver::_onDropItem)
        .Field("_onRemovedItem", &ItemDragReceiver::_onRemovedItem)
        .Field("_onPointerClick", &ItemDragReceiver::_onPointerClick)
        .Field("_onPointerTouchDown", &ItemDragReceiver::_onPointerTouchDown)
        .Field("_onPointerTouchUp", &ItemDragReceiver::_onPointerTouchUp)
        .Field("_onBroken", &ItemDragReceiver::_onBroken)
        .Field("_onUnlocked", &ItemDragReceiver::_onUnlocked)
        .Field("_outlineStatus", &ItemDragReceiver::_outlineStatus)
        .Field("_isBroken", &ItemDragReceiver::_isBroken)
        .Field("_isUnlocked", &ItemDragReceiver::_isUnlocked)
        .Field("_listStoringItems", &ItemDragReceiver::_listStoringItems);
}

// The key is the instance id of the scene object, not of the receiver, which lets FindReceiver
// start from a physics object.
void ItemDragReceiver::Register(const engine::Ref<ItemDragReceiver>& receiver) {
    if (receiver.IsAlive())
        Registry().Add(receiver->sceneObject().GetInstanceId(), receiver);
}

void ItemDragReceiver::Deregister(const engine::Ref<ItemDragReceiver>& receiver) {
    if (receiver.IsAlive())
        Registry().Remove(receiver->sceneObject().GetInstanceId());
}

engine::Ref<ItemDragReceiver> ItemDragReceiver::FindReceiver(const engine::Ref<engine::SceneObject>& sceneObject) {
    // IsSet is enough because the id is read from the Ref itself, without dereferencing the scene
    // object.
    if (!sceneObject.IsSet())
        return {};
    return Registry().Get(sceneObject.InstanceId());
}

std::shared_ptr<const std::vector<engine::Ref<ItemDragReceiver>>> ItemDragReceiver::Shared() {
    return Registry().Shared();
}

// Out-of-range input is pulled to the nearest bound: 1.4 is stored as 1 and -0.2 as 0.
void ItemDragReceiver::SetFixPercentage(float value) {
    _fixPercentage = Clamp01(value);
}

void ItemDragReceiver::SetHpDropWhenBrokenRate(float value) {
    _hpDropWhenBrokenRate = Clamp01(value);
}

void ItemDragReceiver::SetIsBroken(bool value) {
    if (_isBroken == value)
        return;
    // Stored before the event, so a listener that reads IsBroken sees the new value.
    _isBroken = value;
    _onBroken.Invoke(value);
}

void ItemDragReceiver::SetIsUnlocked(bool value) {
    if (_isUnlocked == value)
        return;
    _isUnlocked = value;
    _onUnlocked.Invoke(value);
}

// Refuses every item by default, so CanHoverOrDropItem comes down to CanDropItem until a derived
// kind overrides this.
bool ItemDragReceiver::CanHoverItem(const engine::Ref<DraggableItem>& item) {
    (void)item;
    return false;
}

bool ItemDragReceiver::CanDropItem(const engine::Ref<DraggableItem>& item) {
    if (!item.IsAlive())
        return false;
    // A receiver that sits inside the item's own hierarchy must not store the item that carries
    // it.
    if (transform().IsChildOf(item->transform()))
        return false;
    return !_isBroken && _isUnlocked;
}

bool ItemDragReceiver::CanHoverOrDropItem(const engine::Ref<DraggableItem>& item) {
    return CanHoverItem(item) || CanDropItem(item);
}

// Adding an item that is already stored keeps its place and makes no second entry, but still
// refreshes its holding receiver and return flag. No drop rule is checked and no drop event raised
// here; DropAndAddItem does both.
void ItemDragReceiver::AddItem(const engine::Ref<DraggableItem>& item) {
    if (!item.IsAlive())
        return;
    item->SetHoldingReceiver(engine::Ref<ItemDragReceiver>(this));
    if (std::find(_listStoringItems.begin(), _listStoringItems.end(), item) == _listStoringItems.end())
        _listStoringItems.push_back(item);
    item->SetHasToReturnToOldPosition(_forceReturnToOldPosition);
}

// With A, B and C added in that order, this returns A and leaves B and C. An empty store gives an
// empty Ref and raises no event.
engine::Ref<DraggableItem> ItemDragReceiver::RemoveLastItem() {
    if (_listStoringItems.empty())
        return {};
    const engine::Ref<DraggableItem> oldest = _listStoringItems.front();
    RemoveItem(oldest);
    return oldest;
}

// Update calls this every frame, so SetOutlineStatus only has to store a value. Any status other
// than the two tested here sets the outline size to 0.
void ItemDragReceiver::DoOutline() {
    const bool shown = _outlineStatus == ElementStatus::Highlighted || _outlineStatus == ElementStatus::Available;
    for (const engine::Ref<SpriteOutline>& outline : _listOutlines) {
        if (SpriteOutline* renderer = outline.TryGet())
            renderer->outlineSize = shown ? 32 : 0;
    }
}

void ItemDragReceiver::OnClick(const ItemReceiverPointerData& data) {
    (void)data;
    _onPointerClick.Invoke();
}

void ItemDragReceiver::OnTouchDown(const ItemReceiverPointerData& data) {
    (void)data;
    _onPointerTouchDown.Invoke();
}

void ItemDragReceiver::OnTouchUp(const ItemReceiverPointerData& data) {
    (void)data;
    _onPointerTouchUp.Invoke();
}

void ItemDragReceiver::DropAndAddItem(const engine::Ref<DraggableItem>& item) {
    if (!CanDropItem(item))
        return;
    AddItem(item);
    // Raised after the store is updated, so a listener already finds the item in ListStoringItems.
    _onDropItem.Invoke();
}

void ItemDragReceiver::RemoveItem(const engine::Ref<DraggableItem>& itemArg) {
    const engine::Ref<DraggableItem> item = itemArg; // the argument may be an entry of the store
    const auto found = std::find(_listStoringItems.begin(), _listStoringItems.end(), item);
    if (found == _listStoringItems.end())
        return;
    // Erased before the event, so a listener that reads the store no longer finds the item, and
    // removing it again from there does nothing.
    _listStoringItems.erase(found);
    _onRemovedItem.Invoke(item);
}

// Removes one by one so that _onRemovedItem is raised for each item, oldest first. The loop ends
// only because RemoveItem shrinks the store; an override that keeps the entry would make it run
// forever.
void ItemDragReceiver::RemoveAllItems() {
    while (!_listStoringItems.empty()) {
        const engine::Ref<DraggableItem> first = _listStoringItems.front(); // a copy: removal erases the entry
        RemoveItem(first);
    }
}

void ItemDragReceiver::OnEnable() {
    Register(engine::Ref<ItemDragReceiver>(this));
    // The setters report only changes, so without these two calls listeners would not hear of a
    // state that was in place before enabling, such as the default unlocked one.
    _onBroken.Invoke(_isBroken);
    _onUnlocked.Invoke(_isUnlocked);
    OnEnableEvent();
}

void ItemDragReceiver::Update() {
    DoOutline();
    UpdateEvent();
}

void ItemDragReceiver::OnDisable() {
    Deregister(engine::Ref<ItemDragReceiver>(this));
    // Runs after deregistration but before the store is cleared, so a derived kind can still read
    // its items in the hook.
    OnDisableEvent();
    _listStoringItems.clear();
}

// A live rigid body reference is kept, while the outline list is replaced by what the children
// hold now, dropping entries added by hand.
void ItemDragReceiver::OnValidate() {
    if (!_rigidBody2DComponent.IsAlive())
        _rigidBody2DComponent = GetComponent<engine::Rigidbody2D>();
    _listOutlines = GetComponentsInChildren<SpriteOutline>(true);
}

void ItemDragReceiver::OnTriggerEnter2D(engine::Collider2D& other) {
    const engine::Ref<engine::SceneObject> physicsObject =
        Velmont::Utils::GetPhysicsSceneObjectFrom(engine::Ref<engine::Collider2D>(other));
    // Ignores contact with an item that this receiver is itself part of, in line with the same
    // test in CanDropItem.
    if (!physicsObject.IsAlive() || transform().IsChildOf(physicsObject->transform()))
        return;
    const engine::Ref<DraggableItem> item = DraggableItem::FindDraggableItem(physicsObject);
    if (!item.IsAlive())
        return;
    const engine::Ref<ItemDragReceiver> self(this);
    // The item's hover list is updated first, so the signal's listeners and the derived hook run
    // after the item knows this receiver.
    item->AddHoverReceiver(self);
    OnItemEnter.Invoke(self, item);
    OnDraggableItemEntered(item);
}

// There is no hierarchy test as on entry: a receiver that was moved under the item while touching
// it must still leave the item's hover list.
void ItemDragReceiver::OnTriggerExit2D(engine::Collider2D& other) {
    const engine::Ref<DraggableItem> item = DraggableItem::FindDraggableItem(
        Velmont::Utils::GetPhysicsSceneObjectFrom(engine::Ref<engine::Collider2D>(other)));
    if (!item.IsAlive())
        return;
    const engine::Ref<ItemDragReceiver> self(this);
    item->RemoveHoverReceiver(self);
    OnItemExit.Invoke(self, item);
    OnDraggableItemExited(item);
}

} // namespace Velmont::Stockvale
