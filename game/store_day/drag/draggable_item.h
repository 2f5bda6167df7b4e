#pragma once
// DraggableItem: everything the player moves with a finger at the checkout. An item sits on a scene
// object with a 2D body and trigger colliders; it learns which receivers it hovers from 2D trigger
// contacts (the receivers keep its hover list), is picked up and put down by the item mover, and on
// release is dropped into the nearest hovered receiver that takes it, goes back to where it was
// picked up, or stays free where it was released.
//
// Choices:
// - The registry maps a scene object to the first item registered for it while that item is
//   enabled; Find and FindAll walk it in order of registration.
// - Receivers are held as Refs (hover list, holder, last holder); a gone one reads as none where the
//   contract says so and is dropped from the hover list whenever the list is changed.
// - The first-frame step is Start; a kind that overrides Start replaces it.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "game/core/common/game_enums.h"
#include "game/store_day/drag/outline_data.h"
#include "game/store_day/drag/scene_object_registry.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace Velmont {
class SpriteOutline;
}

namespace Velmont::Stockvale {

class ItemDragReceiver;

class DraggableItem : public engine::Behaviour {
public:
    DraggableItem();
    ~DraggableItem() override;

    static void Reflect(engine::TypeBuilder<DraggableItem>& type);

    // --- Registry ---
    static engine::Ref<DraggableItem> FindDraggableItem(const engine::Ref<engine::SceneObject>& sceneObject);
    // The first registered item of type T that satisfies `match` (any without one).
    template <class T = DraggableItem>
    static engine::Ref<T> Find(const RefMatch<T>& match = {}) {
        return detail::FindFirst<T>(*Shared(), match, false);
    }
    // Appends every live registered item of type T that satisfies `match` (all without one).
    template <class T = DraggableItem>
    static std::vector<engine::Ref<T>>& FindAll(const RefMatch<T>& match, std::vector<engine::Ref<T>>& list) {
        return detail::AppendAll<T>(*Shared(), match, list);
    }
    template <class T = DraggableItem>
    static std::vector<engine::Ref<T>> FindAll(const RefMatch<T>& match = {}) {
        std::vector<engine::Ref<T>> list;
        FindAll<T>(match, list);
        return list;
    }

    // --- Properties ---
    const engine::Ref<engine::Rigidbody2D>& RigidBody2DComponent() const noexcept { return _rigidBody2DComponent; }
    void SetRigidBody2DComponent(engine::Ref<engine::Rigidbody2D> value) { _rigidBody2DComponent = std::move(value); }
    const engine::Ref<engine::Transform>& SkinTransform() const noexcept { return _skinTransform; }
    void SetSkinTransform(engine::Ref<engine::Transform> value) { _skinTransform = std::move(value); }
    const engine::Ref<engine::SpriteRenderer>& ItemSpriteRenderer() const noexcept { return _itemSpriteRenderer; }
    void SetItemSpriteRenderer(engine::Ref<engine::SpriteRenderer> value) { _itemSpriteRenderer = std::move(value); }
    std::vector<engine::Ref<SpriteOutline>>& ListOutlines() noexcept { return _listOutlines; }
    bool Default_HasPriceTag() const noexcept { return _default_hasPriceTag; }
    void SetDefault_HasPriceTag(bool value) noexcept { _default_hasPriceTag = value; }
    double Price() const noexcept { return _price; }
    void SetPrice(double value) noexcept { _price = value; }
    std::vector<OutlineDataGroup>& ListOutlineDatas() noexcept { return _listOutlineDatas; }
    Kestrov::Utilities::BoolEventsGroup& OnItemPickedUp() noexcept { return _onItemPickedUp; }
    Kestrov::Utilities::BoolEventsGroup& OnItemActive() noexcept { return _onItemActive; }
    ElementStatus OutlineStatus() const noexcept { return _outlineStatus; }
    void SetOutlineStatus(ElementStatus value) noexcept { _outlineStatus = value; }
    bool HasPriceTag() const noexcept { return _hasPriceTag; }
    void SetHasPriceTag(bool value) noexcept { _hasPriceTag = value; }
    bool IsActive() const noexcept { return _isActive; }
    void SetIsActive(bool value);
    bool IsPickedUp() const noexcept { return _isPickedUp; }
    void SetIsPickedUp(bool value);
    const engine::Vector3& PickedUpPosition() const noexcept { return _pickedUpPosition; }
    void SetPickedUpPosition(const engine::Vector3& value) noexcept { _pickedUpPosition = value; }
    const std::vector<engine::Ref<ItemDragReceiver>>& ListCurrentHoverReceivers() const noexcept {
        return _listCurrentHoverReceivers;
    }
    // Clears the field first when the holder is gone or not active and enabled.
    engine::Ref<ItemDragReceiver> HoldingReceiver();
    void SetHoldingReceiver(engine::Ref<ItemDragReceiver> value) { _holdingReceiver = std::move(value); }
    const engine::Ref<ItemDragReceiver>& LastHoldingReceiver() const noexcept { return _lastHoldingReceiver; }
    void SetLastHoldingReceiver(engine::Ref<ItemDragReceiver> value) { _lastHoldingReceiver = std::move(value); }
    // The last hover entry: the highest Order and, among those, the highest position.
    engine::Ref<ItemDragReceiver> CurrentHoverReceiver() const;
    // The body exists and is dynamic.
    bool IsPhysicsEnabled() const;
    ItemPhysicsType PhysicsType() const noexcept { return _physicsType; }
    void SetPhysicsType(ItemPhysicsType value);

    // --- Virtual operations ---
    virtual bool Draggable() const;
    virtual void SetDraggable(bool value);
    virtual bool CanBeDroppedNow();
    virtual bool HasToReturnToOldPosition() const;
    virtual void SetHasToReturnToOldPosition(bool value);
    virtual void ResetItemState();
    // Dynamic for true, kinematic for false; the physics type stays.
    virtual void EnablePhysics(bool value);
    virtual void OnItemPickUp();
    virtual void OnItemPutDown();
    // The item the pointer holds when this one is touched.
    virtual engine::Ref<DraggableItem> GetItemToPickUp();
    virtual void TryDropToReceiver();
    virtual void DropToReceiver();

    // --- Hover list, kept by the receivers' trigger contacts ---
    // Appends a live receiver not yet listed and re-sorts the list (Order, then world y).
    void AddHoverReceiver(const engine::Ref<ItemDragReceiver>& receiver);
    // Removes the receiver and every gone entry.
    void RemoveHoverReceiver(const engine::Ref<ItemDragReceiver>& receiver);

protected:
    virtual void RefreshDisplay() {}
    virtual void ApplyPhysics();
    virtual void DoOutline();
    virtual void OnReceiverEntered(const engine::Ref<ItemDragReceiver>& receiver) { (void)receiver; }
    virtual void OnReceiverExited(const engine::Ref<ItemDragReceiver>& receiver) { (void)receiver; }
    virtual void OnEnableEvent() {}
    virtual void UpdateEvent() {}

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnValidate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    // The registered entries in order of registration (see SceneObjectRegistry::Shared).
    static std::shared_ptr<const std::vector<engine::Ref<DraggableItem>>> Shared();

    engine::Ref<engine::Rigidbody2D> _rigidBody2DComponent;
    engine::Ref<engine::Transform> _skinTransform;
    engine::Ref<engine::SpriteRenderer> _itemSpriteRenderer;
    std::vector<engine::Ref<SpriteOutline>> _listOutlines;
    bool _draggable = true;
    bool _default_hasPriceTag = true;
    double _price = 0.0;
    std::vector<OutlineDataGroup> _listOutlineDatas;
    Kestrov::Utilities::BoolEventsGroup _onItemPickedUp;
    Kestrov::Utilities::BoolEventsGroup _onItemActive;
    ElementStatus _outlineStatus = ElementStatus::Normal;
    bool _hasPriceTag = true;
    bool _isActive = true;
    bool _isPickedUp = false;
    engine::Vector3 _pickedUpPosition;
    std::vector<engine::Ref<ItemDragReceiver>> _listCurrentHoverReceivers;
    engine::Ref<ItemDragReceiver> _holdingReceiver;
    ItemPhysicsType _physicsType = ItemPhysicsType::None;
    bool _hasToReturnToOldPosition = false;
    engine::Ref<ItemDragReceiver> _lastHoldingReceiver;
};

} // namespace Velmont::Stockvale
