/*
 * Runs an item through its life: OnEnable registers it by scene object id, pick-up detaches it
 * from its holder, and put-down hands it to a hovered receiver, returns it or leaves it in place.
 * Pick-up must come before put-down, because it records the position and last holder that a return
 * uses. The hover list is filled through AddHoverReceiver and RemoveHoverReceiver, and the drop
 * code chooses from it. Update keeps a kinematic body still and repaints the outlines from the
 * current status.
 */
#include "game/store_day/drag/draggable_item.h"

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/store_day/drag/draggable_item_utils.h"
#include "game/store_day/drag/item_drag_receiver.h"
#include "game/store_day/drag/scene_object_registry.h"
#include "game/store_day/drag/sprite_outline.h"

#include <algorithm>
#include <utility>

namespace Velmont::Stockvale {

namespace {

detail::SceneObjectRegistry<DraggableItem>& Registry() {
    // The methods here reach the registry through this function, so the key is spelled in one
    // place.
    return detail::RegistryOf<DraggableItem>("Velmont.Stockvale.DraggableItem");
}

// Hover order: live receivers by Order, then by world y, both ascending; gone ones last.
bool HoverBefore(const engine::Ref<ItemDragReceiver>& a, const engine::Ref<ItemDragReceiver>& b) {
    const bool aliveA = a.IsAlive();
    const bool aliveB = b.IsAlive();
    if (aliveA != aliveB)
        return aliveA;
    // Two gone entries compare as equal, which keeps the ordering valid for the sort and avoids
    // dereferencing them below.
    if (!aliveA)
        return false;
    if (a->Order() != b->Order())
        return a->Order() < b->Order();
    return a->transform().position().y < b->transform().position().y;
}

} // namespace

DraggableItem::DraggableItem() = default;
DraggableItem::~DraggableItem() = default;

// Binds the members directly, runtime state included, so these entries do not go through setters
// that raise events. OnEnable and Start announce the active and picked-up states instead.
void DraggableItem::Reflect(engine::TypeBuilder<DraggableItem>& type) {
    type.Base<engine::Behaviour>()
        .Field("_rigidBody2DComponent", &DraggableItem::_rigidBody2DComponent)
        .Field("_skinTransform", &DraggableItem::_skinTransform)
        .Field("_itemSpriteRenderer", &DraggableItem::_itemSpriteRenderer)
        .Field("_listOutlines", &DraggableItem::_listOutlines)
        .Field("_draggable", &DraggableItem::_draggable)
        .Field("_default_hasPriceTag", &DraggableItem::_default_hasPriceTag)
        .Field("_price", &DraggableItem::_price)
        .Field("_listOutlineDatas", &DraggableItem::_listOutlineDatas)
        .Field("_onItemPickedUp", &DraggableItem::_onItemPickedUp)
        .Field("_onItemActive", &DraggableItem::_onItemActive)
        .Field("_outlineStatus", &DraggableItem::_outlineStatus)
        .Field("_hasPriceTag", &DraggableItem::_hasPriceTag)
        .Field("_isActive", &DraggableItem::_isActive)
        .Field("_isPickedUp", &DraggableItem::_isPickedUp)
        .Field("_pickedUpPosition", &DraggableItem::_pickedUpPosition)
        .Field("_listCurrentHoverReceivers", &DraggableItem::_listCurrentHoverReceivers)
        .Field("_holdingReceiver", &DraggableItem::_holdingReceiver)
        .Field("_physicsType", &DraggableItem::_physicsType)
        .Field("_hasToReturnToOldPosition", &DraggableItem::_hasToReturnToOldPosition)
        .Field("_lastHoldingReceiver", &DraggableItem::_lastHoldingReceiver);
}

engine::Ref<DraggableItem> DraggableItem::FindDraggableItem(const engine::Ref<engine::SceneObject>& sceneObject) {
    // Tests for a set ref, not a live one, so a gone scene object is still looked up by its id.
    if (!sceneObject.IsSet())
        return {};
    return Registry().Get(sceneObject.InstanceId());
}

std::shared_ptr<const std::vector<engine::Ref<DraggableItem>>> DraggableItem::Shared() {
    return Registry().Shared();
}

void DraggableItem::SetIsActive(bool value) {
    if (_isActive == value)
        return;
    // Stored before the event, so a listener that reads IsActive() sees the new value.
    _isActive = value;
    _onItemActive.Invoke(value);
}

void DraggableItem::SetIsPickedUp(bool value) {
    if (_isPickedUp == value)
        return;
    _isPickedUp = value;
    _onItemPickedUp.Invoke(value);
}

// Not const, because reading may clear the field. OnItemPickUp relies on this: a disabled holder
// reads as none, so it is neither asked to remove the item nor remembered for a return.
engine::Ref<ItemDragReceiver> DraggableItem::HoldingReceiver() {
    if (_holdingReceiver.IsSet() && (!_holdingReceiver.IsAlive() || !_holdingReceiver->isActiveAndEnabled()))
        _holdingReceiver.Reset();
    return _holdingReceiver;
}

engine::Ref<ItemDragReceiver> DraggableItem::CurrentHoverReceiver() const {
    return _listCurrentHoverReceivers.empty() ? engine::Ref<ItemDragReceiver>() : _listCurrentHoverReceivers.back();
}

bool DraggableItem::IsPhysicsEnabled() const {
    // Asks the body, not _physicsType, so the answer follows EnablePhysics even though the stored
    // type does not change.
    return _rigidBody2DComponent.IsAlive() && _rigidBody2DComponent->bodyType() == engine::RigidbodyType2D::Dynamic;
}

void DraggableItem::SetPhysicsType(ItemPhysicsType value) {
    // An equal value leaves the body alone, so it does not undo an earlier EnablePhysics call.
    if (_physicsType == value)
        return;
    _physicsType = value;
    ApplyPhysics();
}

bool DraggableItem::Draggable() const {
    // Both flags must be true: SetDraggable(true) on an inactive item still reads as false here.
    return _draggable && _isActive;
}

void DraggableItem::SetDraggable(bool value) {
    _draggable = value;
}

// Answers only whether some live hovered receiver accepts the item. DropToReceiver makes the
// actual choice and asks again.
bool DraggableItem::CanBeDroppedNow() {
    const engine::Ref<DraggableItem> self(this);
    for (auto it = _listCurrentHoverReceivers.rbegin(); it != _listCurrentHoverReceivers.rend(); ++it) {
        const engine::Ref<ItemDragReceiver> receiver = *it;
        if (receiver.IsAlive() && receiver->CanDropItem(self))
            return true;
    }
    return false;
}

bool DraggableItem::HasToReturnToOldPosition() const {
    return _hasToReturnToOldPosition;
}

void DraggableItem::SetHasToReturnToOldPosition(bool value) {
    _hasToReturnToOldPosition = value;
}

void DraggableItem::ResetItemState() {
    SetHasPriceTag(Default_HasPriceTag());
}

// Maps the type to body settings: None is kinematic without gravity, Normal is dynamic with
// gravity scale 1, and other types are dynamic with gravity scale 0.
void DraggableItem::ApplyPhysics() {
    engine::Rigidbody2D* body = _rigidBody2DComponent.TryGet();
    if (body == nullptr)
        return;
    body->SetBodyType(_physicsType == ItemPhysicsType::None ? engine::RigidbodyType2D::Kinematic
                                                            : engine::RigidbodyType2D::Dynamic);
    body->SetGravityScale(_physicsType == ItemPhysicsType::Normal ? 1.0f : 0.0f);
}

void DraggableItem::EnablePhysics(bool value) {
    if (engine::Rigidbody2D* body = _rigidBody2DComponent.TryGet())
        body->SetBodyType(value ? engine::RigidbodyType2D::Dynamic : engine::RigidbodyType2D::Kinematic);
}

// The first group whose status matches wins, so a later duplicate has no effect. Update calls this
// every frame, so a colour or size set directly on a listed outline is overwritten.
void DraggableItem::DoOutline() {
    const auto match = std::find_if(_listOutlineDatas.begin(), _listOutlineDatas.end(),
                                    [this](const OutlineDataGroup& group) { return group.status == _outlineStatus; });
    // No look for this status: invisible outlines.
    const OutlineData look =
        match == _listOutlineDatas.end() ? OutlineData{engine::Color(0, 0, 0, 0), 0} : match->outlineData;
    for (const engine::Ref<SpriteOutline>& outline : _listOutlines) {
        if (SpriteOutline* renderer = outline.TryGet()) {
            renderer->color = look.outlineColor;
            renderer->outlineSize = look.outlineWidth;
        }
    }
}

void DraggableItem::OnItemPickUp() {
    // Physics is switched off before the item is detached and its listeners run.
    if (_physicsType != ItemPhysicsType::None) {
        _physicsType = ItemPhysicsType::None;
        ApplyPhysics();
    }
    transform().SetParent(nullptr, true);
    SetIsPickedUp(true);
    // Read after the detach and the picked-up event, so a move made by a listener counts as part
    // of the return position.
    _pickedUpPosition = transform().position();
    // Overwrites the holder remembered from an earlier pick-up, with an empty ref when there is
    // none now.
    _lastHoldingReceiver = HoldingReceiver();
    if (_lastHoldingReceiver.IsAlive())
        _lastHoldingReceiver->RemoveItem(engine::Ref<DraggableItem>(this));
    // Cleared after RemoveItem, so the item still names its holder when that call starts.
    _holdingReceiver.Reset();
}

void DraggableItem::OnItemPutDown() {
    // The drop comes first, so receivers still see IsPickedUp() as true while they decide, and
    // listeners hear of the release once the item has been placed.
    TryDropToReceiver();
    SetIsPickedUp(false);
}

engine::Ref<DraggableItem> DraggableItem::GetItemToPickUp() {
    return engine::Ref<DraggableItem>(this);
}

// Has three outcomes: a receiver takes the item, it returns to its pick-up position and live
// former holder, or it stays where it was released. The return path calls AddItem without asking
// CanDropItem.
void DraggableItem::TryDropToReceiver() {
    if (CanBeDroppedNow()) {
        DropToReceiver();
        return;
    }
    if (!HasToReturnToOldPosition())
        return;
    transform().SetPosition(_pickedUpPosition);
    if (_lastHoldingReceiver.IsAlive()) {
        // A local copy keeps the holder reachable whatever AddItem does to the item's own fields.
        // _holdingReceiver is set first, so AddItem already finds it in place.
        const engine::Ref<ItemDragReceiver> holder = _lastHoldingReceiver;
        _holdingReceiver = holder;
        holder->AddItem(engine::Ref<DraggableItem>(this));
        _lastHoldingReceiver.Reset();
    }
}

void DraggableItem::DropToReceiver() {
    // Takes the former holder and clears the field in one step, so no return target remains after
    // this call.
    const engine::Ref<ItemDragReceiver> previous = std::exchange(_lastHoldingReceiver, {});
    const engine::Vector3 position = transform().position();
    auto& list = _listCurrentHoverReceivers;
    // Gone entries must leave before the sort, whose comparison dereferences both sides.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r.IsAlive(); }), list.end());
    std::stable_sort(list.begin(), list.end(), [&position](const auto& a, const auto& b) {
        return engine::Vector3::Distance(a->transform().position(), position) <
               engine::Vector3::Distance(b->transform().position(), position);
    });
    // The former holder is tried last, even when it is the nearest.
    const auto former = std::find(list.begin(), list.end(), previous);
    // With former holder A at distance 1 and B at distance 2, the list A, B becomes B, A, so B is
    // asked first and A only if B refuses.
    if (previous.IsSet() && former != list.end())
        std::iter_swap(former, list.end() - 1);
    const engine::Ref<DraggableItem> self(this);
    // Iterates over a copy, because a receiver may change the hover list during these calls and
    // invalidate iterators into it.
    const std::vector<engine::Ref<ItemDragReceiver>> candidates = list;
    for (const engine::Ref<ItemDragReceiver>& receiver : candidates) {
        if (receiver.IsAlive() && receiver->CanDropItem(self)) {
            // _holdingReceiver is not set here; recording the new holder is left to the receiver.
            receiver->DropAndAddItem(self);
            return;
        }
    }
}

void DraggableItem::AddHoverReceiver(const engine::Ref<ItemDragReceiver>& receiver) {
    auto& list = _listCurrentHoverReceivers;
    // A receiver is listed once however often it is added, so a single RemoveHoverReceiver takes
    // it out.
    if (!receiver.IsAlive() || std::find(list.begin(), list.end(), receiver) != list.end())
        return;
    list.push_back(receiver);
    // With Order 1 at y 5 and Order 2 at y 0, the second ends up last, since Order outranks
    // height. Full ties keep their arrival order. Positions are compared only at this moment, so
    // later movement does not re-sort the list.
    std::stable_sort(list.begin(), list.end(), HoverBefore);
}

void DraggableItem::RemoveHoverReceiver(const engine::Ref<ItemDragReceiver>& receiver) {
    auto& list = _listCurrentHoverReceivers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&receiver](const auto& entry) { return entry == receiver || !entry.IsAlive(); }),
               list.end());
}

void DraggableItem::OnEnable() {
    // Registered before the event and the hook, so code they run can already find the item.
    Registry().Add(sceneObject().GetInstanceId(), engine::Ref<DraggableItem>(this));
    // Sent without a change check, so listeners get the current state each time the item is
    // enabled.
    _onItemActive.Invoke(_isActive);
    // Sets the body from _physicsType again, replacing whatever EnablePhysics had last chosen.
    ApplyPhysics();
    OnEnableEvent();
}

void DraggableItem::Start() {
    // Replaces a price tag flag set before the first frame with the default.
    ResetItemState();
    _onItemPickedUp.Invoke(_isPickedUp);
}

void DraggableItem::Update() {
    // Runs before DoOutline, so a status set in this hook shows in the same frame.
    RefreshDisplay();
    if (engine::Rigidbody2D* body = _rigidBody2DComponent.TryGet(); body != nullptr && body->isKinematic()) {
        // A kinematic body ignores forces but keeps moving at its last velocity, so speed left
        // from a dynamic phase would make it drift.
        body->SetVelocity(engine::Vector2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
    }
    DoOutline();
    UpdateEvent();
}

void DraggableItem::OnDisable() {
    // Removes only the registry entry; the hover list, holder and picked-up flag keep their values
    // while the item is disabled.
    Registry().Remove(sceneObject().GetInstanceId());
}

void DraggableItem::OnValidate() {
    // Fills only refs that are not live, so a component assigned by hand is kept.
    if (!_rigidBody2DComponent.IsAlive())
        _rigidBody2DComponent = GetComponent<engine::Rigidbody2D>();
    if (!_itemSpriteRenderer.IsAlive())
        _itemSpriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void DraggableItem::OnTriggerEnter2D(engine::Collider2D& other) {
    const engine::Ref<ItemDragReceiver> receiver =
        ItemDragReceiverUtils::GetReceiverFrom(engine::Ref<engine::Collider2D>(other));
    // Only notifies the hook, which is empty by default; the hover list is not changed here.
    if (receiver.IsSet())
        OnReceiverEntered(receiver);
}

void DraggableItem::OnTriggerExit2D(engine::Collider2D& other) {
    const engine::Ref<ItemDragReceiver> receiver =
        ItemDragReceiverUtils::GetReceiverFrom(engine::Ref<engine::Collider2D>(other));
    // Contacts that resolve to no receiver are ignored, as on entry.
    if (receiver.IsSet())
        OnReceiverExited(receiver);
}

} // namespace Velmont::Stockvale
