#pragma once
// ItemReceiver_Customer: a customer's cart and wallet. It holds the goods the customer brought and
// takes back from the player the closed bag, the finished payment or the change, and the receipt,
// recording on its customer what was received and scoring the bag against the customer's bag need.
// A receiver without a host customer is a plain store.
//
// Its customer takes bag and payment only while the level allows it (AllowDropBagAndCash) and,
// when a level exists, only while the customer is the one being served: a customer who is finished
// and walking away takes nothing, so a hand-over meant for the next customer is never lost.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "game/store_day/drag/item_drag_receiver.h"
#include "game/store_day/station/store_day_hooks.h"

namespace engine {
class Transform;
}

namespace Velmont::Stockvale {

class Customer;

class ItemReceiver_Customer : public ItemDragReceiver, public ICustomerReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_Customer>& type);

    const engine::Ref<Customer>& HostCustomer() const noexcept { return _hostCustomer; }
    void SetHostCustomer(engine::Ref<Customer> value) { _hostCustomer = std::move(value); }
    bool AllowDropBagAndCash() const noexcept { return _allowDropBag; }
    void SetAllowDropBagAndCash(bool value) noexcept { _allowDropBag = value; }
    // The receiver's own transform when unset or gone.
    engine::Ref<engine::Transform> ItemHolderPosition() const;
    void SetItemHolderPosition(engine::Ref<engine::Transform> value) { _itemHolderPosition = std::move(value); }
    engine::SceneEvent<>& OnBillReceive() noexcept { return _onBillReceive; }
    engine::SceneEvent<>& OnCardReceive() noexcept { return _onCardReceive; }

    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void AddItem(const engine::Ref<DraggableItem>& item) override;
    void RemoveItem(const engine::Ref<DraggableItem>& item) override;
    engine::Ref<DraggableItem> RemoveLastItem() override;

protected:
    void OnValidate() override;

private:
    engine::Ref<Customer> _hostCustomer;
    bool _allowDropBag = false;
    engine::Ref<engine::Transform> _itemHolderPosition;
    engine::SceneEvent<> _onBillReceive;
    engine::SceneEvent<> _onCardReceive;
};

} // namespace Velmont::Stockvale
