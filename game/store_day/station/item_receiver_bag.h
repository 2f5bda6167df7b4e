#pragma once
// ItemReceiver_Bag: a bag, the receiver of scanned goods. Its state (carried, open, closed) decides
// what it takes and how its handle (DraggableBag) behaves: an open bag cannot be carried, a closed
// one hides its goods. Each goods item dropped in stays in it (it is no longer draggable).
//
// Its per-frame step replaces the receiver base's, so a bag draws no receiver outline. The skin eases
// its local scale toward 1 (open, or lying) or 0.8 (carried, or held by a customer) at 3 per second;
// it starts from the skin's local scale, so a scaled parent does not make it grow or shrink.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "game/core/common/game_enums.h"
#include "game/store_day/items/bag_state.h"
#include "game/store_day/station/item_receiver_item_holder.h"

namespace Velmont::Stockvale {

class DraggableBag;

// ItemReceiver_Bag.BagState.
ENGINE_ENUM(ItemReceiver_BagState, Drag = 0, Open = 1, Closed = 2)

class ItemReceiver_Bag : public ItemReceiver_ItemHolder, public IBagState {
public:
    using BagState = ItemReceiver_BagState;

    static void Reflect(engine::TypeBuilder<ItemReceiver_Bag>& type);

    const engine::Ref<engine::Transform>& SkinTransform() const noexcept { return _skinTransform; }
    void SetSkinTransform(engine::Ref<engine::Transform> value) { _skinTransform = std::move(value); }
    const engine::Ref<DraggableBag>& DraggableFeature() const noexcept { return _draggableFeature; }
    void SetDraggableFeature(engine::Ref<DraggableBag> value) { _draggableFeature = std::move(value); }
    Velmont::BagType BagType() const noexcept { return _bagType; }
    void SetBagType(Velmont::BagType value) noexcept { _bagType = value; }
    BagState CurrentBagState() const noexcept { return _currentBagState; }
    void SetCurrentBagState(BagState value);
    bool IsGivenToCustomer() const noexcept { return _isGivenToCustomer; }
    void SetIsGivenToCustomer(bool value) noexcept { _isGivenToCustomer = value; }
    Kestrov::Utilities::BoolEventsGroup& OnPaidItemDrop() noexcept { return _onPaidItemDrop; }
    Kestrov::Utilities::BoolEventsGroup& OnBagOpen() noexcept { return _onBagOpen; }
    Kestrov::Utilities::BoolEventsGroup& OnBagClose() noexcept { return _onBagClose; }
    Kestrov::Utilities::BoolEventsGroup& OnBagDrag() noexcept { return _onBagDrag; }

    bool IsBagDragged() const override { return _currentBagState == BagState::Drag; }
    bool IsBagOpenned() const override { return _currentBagState == BagState::Open; }
    bool IsBagClosed() const override { return _currentBagState == BagState::Closed; }
    // Every stored item is a live goods item marked for its price (true for an empty bag).
    virtual bool IsAllItemsValid() const;

    // Set the state, then the handle is draggable exactly when the bag is not open.
    void OpenBag();
    void CloseBag();
    void DragBag();

    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void AddItem(const engine::Ref<DraggableItem>& item) override;
    void RemoveItem(const engine::Ref<DraggableItem>& item) override;
    void DropAndAddItem(const engine::Ref<DraggableItem>& item) override;

protected:
    void Start() override;
    void Update() override;
    void OnValidate() override;

private:
    void SetState(BagState state);
    void InvokeEvents();

    engine::Ref<engine::Transform> _skinTransform;
    engine::Ref<DraggableBag> _draggableFeature;
    Velmont::BagType _bagType = Velmont::BagType::Plastic;
    BagState _currentBagState = BagState::Drag;
    bool _isGivenToCustomer = false;
    Kestrov::Utilities::BoolEventsGroup _onPaidItemDrop;
    Kestrov::Utilities::BoolEventsGroup _onBagOpen;
    Kestrov::Utilities::BoolEventsGroup _onBagClose;
    Kestrov::Utilities::BoolEventsGroup _onBagDrag;
};

} // namespace Velmont::Stockvale
