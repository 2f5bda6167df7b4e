#pragma once
// ItemDragReceiver: the base of everything an item can be dropped on or held over (belt, scale,
// scanner, trash can, bags, bag holder and slots, and the later receivers). It keeps the items that
// hover it in their hover lists through its 2D trigger contacts, stores the items it takes in order
// of arrival, and shows its outline while its status is Highlighted or Available.
//
// Choices:
// - The registry maps a scene object to the first receiver registered for it while enabled.
// - The store holds Refs without owning the items; a receiver disabled while holding items forgets
//   them at once without raising _onRemovedItem (their HoldingReceiver then reads as none).
// - The per-frame step is Update; a kind that overrides Update replaces it.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/bool_events_group.h"
#include "game/core/common/game_enums.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/outline_data.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Rigidbody2D;
}

namespace Velmont::Stockvale {

// An event with the item that left a receiver's store.
class DraggableItemEvent : public engine::SceneEvent<engine::Ref<DraggableItem>> {};

class ItemDragReceiver : public engine::Behaviour {
public:
    ~ItemDragReceiver() override;

    static void Reflect(engine::TypeBuilder<ItemDragReceiver>& type);

    // (receiver, item) when an item enters or leaves a receiver's trigger.
    static inline engine::Signal<engine::Ref<ItemDragReceiver>, engine::Ref<DraggableItem>> OnItemEnter;
    static inline engine::Signal<engine::Ref<ItemDragReceiver>, engine::Ref<DraggableItem>> OnItemExit;

    // --- Registry ---
    static void Register(const engine::Ref<ItemDragReceiver>& receiver);
    static void Deregister(const engine::Ref<ItemDragReceiver>& receiver);
    static engine::Ref<ItemDragReceiver> FindReceiver(const engine::Ref<engine::SceneObject>& sceneObject);
    template <class T>
    static engine::Ref<T> FindReceiver(const engine::Ref<engine::SceneObject>& sceneObject) {
        return FindReceiver(sceneObject).template As<T>();
    }
    // The first live registered receiver of type T that satisfies `match` (any without one).
    template <class T = ItemDragReceiver>
    static engine::Ref<T> Find(const RefMatch<T>& match = {}) {
        return detail::FindFirst<T>(*Shared(), match, true);
    }
    template <class T = ItemDragReceiver>
    static std::vector<engine::Ref<T>>& FindAll(const RefMatch<T>& match, std::vector<engine::Ref<T>>& list) {
        return detail::AppendAll<T>(*Shared(), match, list);
    }
    template <class T = ItemDragReceiver>
    static std::vector<engine::Ref<T>> FindAll(const RefMatch<T>& match = {}) {
        std::vector<engine::Ref<T>> list;
        FindAll<T>(match, list);
        return list;
    }
    // Once for every registered receiver: with it when it is a T, else with none.
    template <class T = ItemDragReceiver>
    static void ForEach(const std::type_identity_t<std::function<void(const engine::Ref<T>&)>>& action) {
        if (!action)
            return;
        const auto entries = Shared();
        for (const engine::Ref<ItemDragReceiver>& entry : *entries)
            action(entry.template As<T>());
    }

    // --- Properties ---
    const engine::Ref<engine::Rigidbody2D>& RigidBody2DComponent() const noexcept { return _rigidBody2DComponent; }
    void SetRigidBody2DComponent(engine::Ref<engine::Rigidbody2D> value) { _rigidBody2DComponent = std::move(value); }
    float FixPercentage() const noexcept { return _fixPercentage; }
    void SetFixPercentage(float value);
    float HpDropWhenBrokenRate() const noexcept { return _hpDropWhenBrokenRate; }
    void SetHpDropWhenBrokenRate(float value);
    std::int32_t Order() const noexcept { return _order; }
    void SetOrder(std::int32_t value) noexcept { _order = value; }
    bool ForceReturnToOldPosition() const noexcept { return _forceReturnToOldPosition; }
    void SetForceReturnToOldPosition(bool value) noexcept { _forceReturnToOldPosition = value; }
    std::vector<engine::Ref<SpriteOutline>>& ListOutlines() noexcept { return _listOutlines; }
    engine::SceneEvent<>& OnDropItem() noexcept { return _onDropItem; }
    DraggableItemEvent& OnRemovedItem() noexcept { return _onRemovedItem; }
    engine::SceneEvent<>& OnPointerClick() noexcept { return _onPointerClick; }
    engine::SceneEvent<>& OnPointerTouchDown() noexcept { return _onPointerTouchDown; }
    engine::SceneEvent<>& OnPointerTouchUp() noexcept { return _onPointerTouchUp; }
    Kestrov::Utilities::BoolEventsGroup& OnBroken() noexcept { return _onBroken; }
    Kestrov::Utilities::BoolEventsGroup& OnUnlocked() noexcept { return _onUnlocked; }
    ElementStatus OutlineStatus() const noexcept { return _outlineStatus; }
    void SetOutlineStatus(ElementStatus value) noexcept { _outlineStatus = value; }
    bool IsBroken() const noexcept { return _isBroken; }
    void SetIsBroken(bool value);
    bool IsUnlocked() const noexcept { return _isUnlocked; }
    void SetIsUnlocked(bool value);
    // Not broken and unlocked.
    bool IsOperational() const noexcept { return !_isBroken && _isUnlocked; }
    const std::vector<engine::Ref<DraggableItem>>& ListStoringItems() const noexcept { return _listStoringItems; }

    // --- Virtual operations ---
    virtual bool CanHoverItem(const engine::Ref<DraggableItem>& item);
    virtual bool CanDropItem(const engine::Ref<DraggableItem>& item);
    virtual bool CanHoverOrDropItem(const engine::Ref<DraggableItem>& item);
    virtual void AddItem(const engine::Ref<DraggableItem>& item);
    // Removes and returns the oldest stored item, despite the name.
    virtual engine::Ref<DraggableItem> RemoveLastItem();
    virtual void OnClick(const ItemReceiverPointerData& data);
    virtual void OnTouchDown(const ItemReceiverPointerData& data);
    virtual void OnTouchUp(const ItemReceiverPointerData& data);
    virtual void DropAndAddItem(const engine::Ref<DraggableItem>& item);
    virtual void RemoveItem(const engine::Ref<DraggableItem>& item);
    virtual void RemoveAllItems();

protected:
    ItemDragReceiver();

    virtual void DoOutline();
    virtual void OnDraggableItemEntered(const engine::Ref<DraggableItem>& item) { (void)item; }
    virtual void OnDraggableItemExited(const engine::Ref<DraggableItem>& item) { (void)item; }
    virtual void OnEnableEvent() {}
    virtual void UpdateEvent() {}
    virtual void OnDisableEvent() {}

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnValidate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    std::vector<engine::Ref<DraggableItem>>& StoringItems() noexcept { return _listStoringItems; }

private:
    // The registered entries in order of registration (see SceneObjectRegistry::Shared).
    static std::shared_ptr<const std::vector<engine::Ref<ItemDragReceiver>>> Shared();

    engine::Ref<engine::Rigidbody2D> _rigidBody2DComponent;
    float _fixPercentage = 0.3f;
    float _hpDropWhenBrokenRate = 0.2f;
    std::int32_t _order = 0;
    bool _forceReturnToOldPosition = false;
    std::vector<engine::Ref<SpriteOutline>> _listOutlines;
    engine::SceneEvent<> _onDropItem;
    DraggableItemEvent _onRemovedItem;
    engine::SceneEvent<> _onPointerClick;
    engine::SceneEvent<> _onPointerTouchDown;
    engine::SceneEvent<> _onPointerTouchUp;
    Kestrov::Utilities::BoolEventsGroup _onBroken;
    Kestrov::Utilities::BoolEventsGroup _onUnlocked;
    ElementStatus _outlineStatus = ElementStatus::Normal;
    bool _isBroken = false;
    bool _isUnlocked = true;
    std::vector<engine::Ref<DraggableItem>> _listStoringItems;
};

} // namespace Velmont::Stockvale
