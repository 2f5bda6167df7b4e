/*
 * Turns a tutorial step's configured target kind into the live object it points at, by searching
 * the draggable items and item receivers at the moment of the call. Goods kinds go through
 * FindGoods, which adds the wanted item and its progress through the checkout as conditions;
 * payments are filtered by type, and receiver kinds are looked up by class. No result is kept, so
 * asking again during a step can give another object, or none, as goods get scanned, weighed and
 * bagged.
 */
#include "game/screens/tutorials/tutorial_types.h"

#include "engine/reflect/type_builder.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/items/draggable_payment.h"
#include "game/store_day/station/bag_slots.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/item_receiver_cashier.h"
#include "game/store_day/station/item_receiver_price_tag_scanner.h"
#include "game/store_day/station/item_receiver_scale.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

// A target level below 0 compares the item types exactly (letter case counts) at any level; 0 or
// more compares the goods items (type ignoring letter case, same level).
bool CarriesTarget(const DraggableGoods& goods, const GoodsItem& target) {
    if (target.ItemLevel() < 0)
        return goods.Item().ItemType() == target.ItemType();
    return goods.Item() == target;
}

// Membership is read from the bags' own stored lists, not from a flag on the goods; with no bag,
// or only empty ones, the answer is false.
bool IsInSomeBag(const engine::Ref<DraggableGoods>& goods) {
    return ItemDragReceiver::Find<ItemReceiver_Bag>([&goods](const engine::Ref<ItemReceiver_Bag>& bag) {
               const std::vector<engine::Ref<DraggableItem>>& stored = bag->ListStoringItems();
               return std::find(stored.begin(), stored.end(), goods) != stored.end();
           })
        .IsAlive();
}

engine::Ref<DraggableGoods> FindGoods(TutorialTargetObject kind, const GoodsItem& target) {
    // An empty item type accepts any goods: the first one found is returned and the kind is not
    // consulted.
    if (target.ItemType().empty())
        return DraggableItem::Find<DraggableGoods>();
    return DraggableItem::Find<DraggableGoods>([kind, &target](const engine::Ref<DraggableGoods>& goods) {
        // The liveness test must come first, since CarriesTarget dereferences the goods.
        if (!goods.IsAlive() || !CarriesTarget(*goods, target))
            return false;
        switch (kind) {
        case TutorialTargetObject::ItemNotYetScanned:
            return !goods->IsMarkedForPrice();
        case TutorialTargetObject::ItemNotYetWeight:
            return !goods->HasPriceTag();
        case TutorialTargetObject::ItemNotYetInBag:
            // Goods qualify for bagging only once marked for price, and drop out as soon as a bag
            // stores them. The mark is tested first, which spares the search through the bags for
            // unscanned goods.
            return goods->IsMarkedForPrice() && !IsInSomeBag(goods);
        default:
            return true;
        }
    });
}

} // namespace

void TutorialNodeBehaviour::Reflect(engine::TypeBuilder<TutorialNodeBehaviour>& type) {
    type.Field("_targetTutorialObject", &TutorialNodeBehaviour::_targetTutorialObject)
        .Field("_targetGoodsItem", &TutorialNodeBehaviour::_targetGoodsItem)
        .Field("_targetPaymentType", &TutorialNodeBehaviour::_targetPaymentType)
        .Field("_action", &TutorialNodeBehaviour::_action);
}

engine::Ref<engine::Object> TutorialNodeBehaviour::TargetObject() const {
    switch (_targetTutorialObject) {
    case TutorialTargetObject::Item:
    case TutorialTargetObject::ItemNotYetScanned:
    case TutorialTargetObject::ItemNotYetWeight:
    case TutorialTargetObject::ItemNotYetInBag:
        return FindGoods(_targetTutorialObject, _targetGoodsItem);
    case TutorialTargetObject::Payment: {
        const PaymentType wanted = _targetPaymentType;
        return DraggableItem::Find<DraggablePayment>([wanted](const engine::Ref<DraggablePayment>& payment) {
            // PaymentType::None accepts any payment; for a specific type, liveness is tested
            // before the type is read.
            return wanted == PaymentType::None || (payment.IsAlive() && payment->PaymentType() == wanted);
        });
    }
    case TutorialTargetObject::Scanner:
        return ItemDragReceiver::Find<ItemReceiver_PriceTagScanner>();
    case TutorialTargetObject::BagHolder:
        return ItemDragReceiver::Find<ItemReceiver_BagHolder>();
    case TutorialTargetObject::BagSlot:
        return ItemDragReceiver::Find<BagSlots>();
    case TutorialTargetObject::Cashier:
        return ItemDragReceiver::Find<ItemReceiver_Cashier>();
    case TutorialTargetObject::ScaleWeight:
        return ItemDragReceiver::Find<ItemReceiver_Scale>();
    case TutorialTargetObject::Bag:
        return ItemDragReceiver::Find<ItemReceiver_Bag>();
    case TutorialTargetObject::BagDraggable:
        // Unlike the plain Bag kind, this one passes over a bag until its handle is alive and can
        // be dragged.
        return ItemDragReceiver::Find<ItemReceiver_Bag>([](const engine::Ref<ItemReceiver_Bag>& bag) {
            const engine::Ref<DraggableBag>& handle = bag->DraggableFeature();
            return handle.IsAlive() && handle->Draggable();
        });
    // These kinds resolve to an empty reference. They are listed instead of caught by a default,
    // so a compiler that checks enum switches can report a newly added kind.
    case TutorialTargetObject::None:
    case TutorialTargetObject::PaymentDone:
    case TutorialTargetObject::Customer:
        break;
    }
    return {};
}

} // namespace Velmont::Stockvale
