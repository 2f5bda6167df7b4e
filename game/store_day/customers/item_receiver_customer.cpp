/*
 * Decides what may be dropped on a customer and turns a delivered item into progress for that
 * customer. CanDropItem only answers yes or no, by permission, turn and kind of item. AddItem does
 * the work: it stores and places the item, then runs one block per kind that records the delivery
 * on the host customer and picks a mood. AddItem does not ask about permission or turn again, so
 * callers that must respect them ask CanDropItem first.
 */
#include "game/store_day/customers/item_receiver_customer.h"

#include "engine/base/random.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/object.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/common/utils.h"
#include "game/store_day/customers/customer.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_misc.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/level/game_level.h"
#include "game/store_day/station/item_receiver_bag.h"

namespace Velmont::Stockvale {

namespace {

// Misc types are treated as bit sets, so one value can stand for several kinds and be combined
// with integer operators.
int Bits(DraggableMiscType type) {
    return static_cast<int>(type);
}

} // namespace

void ItemReceiver_Customer::Reflect(engine::TypeBuilder<ItemReceiver_Customer>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_hostCustomer", &ItemReceiver_Customer::_hostCustomer)
        .Field("_allowDropBag", &ItemReceiver_Customer::_allowDropBag)
        .Field("_itemHolderPosition", &ItemReceiver_Customer::_itemHolderPosition)
        .Field("_onBillReceive", &ItemReceiver_Customer::_onBillReceive)
        .Field("_onCardReceive", &ItemReceiver_Customer::_onCardReceive);
}

engine::Ref<engine::Transform> ItemReceiver_Customer::ItemHolderPosition() const {
    if (_itemHolderPosition.IsAlive())
        return _itemHolderPosition;
    // The method is const but the Ref gives mutable access to the transform, hence the cast.
    return engine::Ref<engine::Transform>(const_cast<engine::Transform&>(transform()));
}

bool ItemReceiver_Customer::CanDropItem(const engine::Ref<DraggableItem>& item) {
    if (!ItemDragReceiver::CanDropItem(item) || !_allowDropBag)
        return false;
    // Without a host or a level there are no turns to respect, so the check is skipped.
    if (_hostCustomer.IsAlive() && GameLevel::Instance() && !_hostCustomer->IsMyTurn())
        return false;
    if (const engine::Ref<DraggablePayment> payment = item.As<DraggablePayment>())
        return payment->IsFinished();
    if (const engine::Ref<DraggableBag> handle = item.As<DraggableBag>())
        return handle->IsBagClosed() && !IsBroken();
    if (const engine::Ref<DraggableMisc> misc = item.As<DraggableMisc>()) {
        if (!_hostCustomer.IsAlive())
            return false;
        const int type = Bits(misc->Type());
        const int wanted = Bits(_hostCustomer->MiscItems());
        const int received = Bits(_hostCustomer->ReceivedMiscItems());
        // The item may carry no bit the customer did not ask for and must bring at least one not
        // yet received. With wanted 6 and received 2, type 4 passes, type 2 fails the second test
        // and type 1 fails the first. Type 0 brings nothing and is refused.
        return (type & ~wanted) == 0 && (type & ~received) != 0;
    }
    return false;
}

void ItemReceiver_Customer::AddItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::AddItem(item);
    if (!item.IsAlive())
        return;

    engine::Transform& itemTransform = item->transform();
    itemTransform.SetParent(&transform(), true);
    const engine::Ref<engine::Transform> holder = ItemHolderPosition();
    // A bag sits exactly on the holder, while other items get a random place based on it so that
    // they don't all pile up on one point.
    engine::Vector3 place = item.Is<DraggableBag>() ? holder->position() : Utils::GetRandomPosBasedOnTransform(holder);
    place.z = 0.0f;
    itemTransform.SetPosition(place);
    // The tilt lies between -10 and 10 degrees; a roll of 0.5 gives 5. It is set while the item is
    // still a child of the receiver, so it is relative to the receiver and not to the holder.
    itemTransform.SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, engine::Random::Range(-1.0f, 1.0f) * 10.0f));
    itemTransform.SetParent(holder.TryGet(), true);
    item->SetDraggable(false);
    item->SetPhysicsType(ItemPhysicsType::None);

    CharacterMood mood = CharacterMood::None;
    // Null for a receiver without a host. Each block below tests it, so such a receiver just keeps
    // the item.
    Customer* customer = _hostCustomer.TryGet();

    if (const engine::Ref<DraggablePayment> payment = item.As<DraggablePayment>();
        customer != nullptr && payment && payment->IsFinished()) {
        customer->SetDonePayment(true);
        // Read before the payment's object is destroyed, because the choice of event below depends
        // on it.
        const PaymentType paymentType = payment->PaymentType();
        engine::Object::Destroy(payment->sceneObject());
        if (paymentType == PaymentType::Bill)
            _onBillReceive.Invoke();
        else
            _onCardReceive.Invoke();
        mood = CharacterMood::Happy;
    }

    if (const engine::Ref<DraggableBag> handle = item.As<DraggableBag>();
        customer != nullptr && handle && handle->IsBagClosed()) {
        customer->SetReceivedItems(true);
        const engine::Ref<ItemReceiver_Bag> bag = handle->ParentBag().As<ItemReceiver_Bag>();
        if (bag)
            bag->SetIsGivenToCustomer(true);
        mood = CharacterMood::Happy;
        const std::vector<CustomerNeeds>& needs = customer->AdditionalNeeds();
        // Only the first bag need is settled: the loop skips other kinds and stops after one
        // match. With needs of another kind, bag, bag, index 1 is marked and index 2 is left
        // alone.
        for (std::size_t i = 0; i < needs.size(); ++i) {
            if (needs[i].type != CustomerNeedsType::BagType)
                continue;
            // A handle whose parent is not an ItemReceiver_Bag leaves bag unset, which counts as
            // the wrong bag.
            const bool matches = bag && needs[i].bagType == bag->BagType();
            customer->MarkCustomerNeedsDone(static_cast<std::int32_t>(i),
                                            matches ? NeedsState::Done : NeedsState::Failed);
            if (!matches) {
                if (const engine::Ref<GameLevel> level = GameLevel::Instance())
                    ++level->StageStatistics().WrongBagCount;
                customer->SetCurrentSatisfaction(customer->CurrentSatisfaction() - 1.0f);
                mood = CharacterMood::Sad;
            }
            break;
        }
    }

    if (const engine::Ref<DraggableMisc> misc = item.As<DraggableMisc>(); customer != nullptr && misc) {
        const int type = Bits(misc->Type());
        const int received = Bits(customer->ReceivedMiscItems());
        // Whether the customer wanted the item is not tested here, as CanDropItem does that.
        // Received 2 and type 4 are stored as 6.
        if (type != 0 && (type & ~received) != 0) {
            engine::Object::Destroy(misc->sceneObject());
            customer->SetReceivedMiscItems(static_cast<DraggableMiscType>(received | type));
            mood = CharacterMood::Happy;
        }
    }

    if (customer != nullptr)
        customer->SetMoodTimedOut(mood, CharacterMood::None, 2.0f);
}

void ItemReceiver_Customer::RemoveItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::RemoveItem(item);
    if (item.IsAlive())
        item->transform().SetParent(nullptr, true);
}

engine::Ref<DraggableItem> ItemReceiver_Customer::RemoveLastItem() {
    // An empty store gives back an unset item, so there may be nothing to detach.
    const engine::Ref<DraggableItem> item = ItemDragReceiver::RemoveLastItem();
    if (item.IsAlive())
        item->transform().SetParent(nullptr, true);
    return item;
}

// Links the host back to this receiver, so only this side has to be filled in. SetHostCustomer
// stores the reference without making that link.
void ItemReceiver_Customer::OnValidate() {
    ItemDragReceiver::OnValidate();
    if (Customer* customer = _hostCustomer.TryGet())
        customer->SetCartAndWallet(engine::Ref<ItemReceiver_Customer>(this));
}

} // namespace Velmont::Stockvale
