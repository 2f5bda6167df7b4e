/*
 * Dispenses bags and keeps the list of slots they are taken from. OnTouchDown turns the tapped
 * point into a bag type and starts SpawnBagRoutine, which decides whether a bag may be made, plays
 * the animation and puts the new bag on the holder. isSpawningBag is shared by all runs of that
 * routine: it is set before the first wait and cleared after the last, so overlapping taps end
 * early. The slots' active flags steer which slot a tap picks and raise events for listeners,
 * while the position lookups ignore them.
 */
#include "game/store_day/station/bag_slots.h"

#include "engine/anim/animator.h"
#include "engine/math/quaternion.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/store_day/items/draggable_bag.h"
#include "game/store_day/station/item_receiver_bag.h"
#include "game/store_day/station/item_receiver_bag_holder.h"
#include "game/store_day/station/store_day_hooks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmont::Stockvale {

void BagSlots::BagTypeInfo::Reflect(engine::TypeBuilder<BagTypeInfo>& type) {
    type.Field("_bagType", &BagTypeInfo::_bagType)
        .Field("_position", &BagTypeInfo::_position)
        .Field("_active", &BagTypeInfo::_active)
        .Field("_onActive", &BagTypeInfo::_onActive);
}

// Listeners hear changes only; Start uses InvokeEvents to announce the initial value, which this
// would swallow.
void BagSlots::BagTypeInfo::SetActive(bool value) {
    if (_active == value)
        return;
    _active = value;
    _onActive.Invoke(value);
}

bool BagTypeInfoUtils::IsActive(const BagSlots::BagTypeInfo* info) {
    return info != nullptr && info->Active();
}

bool BagTypeInfoUtils::IsActiveAndValid(const BagSlots::BagTypeInfo* info) {
    return IsActive(info) && info->Position().IsAlive();
}

bool BagTypeInfoUtils::SetIsActive(BagSlots::BagTypeInfo* info, bool value, bool forced) {
    if (info == nullptr)
        return false;
    // Listeners see both values: forcing true on an active slot raises false, then true.
    if (forced && info->Active() == value)
        info->SetActive(!value);
    info->SetActive(value);
    return true;
}

void BagSlots::Reflect(engine::TypeBuilder<BagSlots>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_bagTemplate", &BagSlots::_bagTemplate)
        .Field("_paperBagTemplate", &BagSlots::_paperBagTemplate)
        .Field("_bagSlotAnimator", &BagSlots::_bagSlotAnimator)
        .Field("_listBagPosition", &BagSlots::_listBagPosition)
        .Field("_animName_SpawnBag", &BagSlots::_animName_SpawnBag)
        .Field("_animName_SpawnPaperBag", &BagSlots::_animName_SpawnPaperBag)
        .Field("_onWillSpawnBag", &BagSlots::_onWillSpawnBag)
        .Field("_onSpawnBag", &BagSlots::_onSpawnBag)
        .Field("isSpawningBag", &BagSlots::isSpawningBag);
}

// With several slots of one type the first in the list wins. The pointer leads into
// _listBagPosition, so it must not be kept across a change to that list's size.
BagSlots::BagTypeInfo* BagSlots::FirstSlotOf(Velmont::BagType type) {
    for (BagTypeInfo& slot : _listBagPosition) {
        if (slot.BagType() == type)
            return &slot;
    }
    return nullptr;
}

engine::Ref<engine::Transform> BagSlots::GetBagPosition(Velmont::BagType type) {
    const BagTypeInfo* slot = FirstSlotOf(type);
    if (slot != nullptr && slot->Position().IsAlive())
        return slot->Position();
    return engine::Ref<engine::Transform>(transform());
}

engine::Ref<engine::Transform> BagSlots::GetBagPosition(const engine::Ref<ICustomerNeedsSource>& customer) {
    if (!customer.IsAlive())
        return engine::Ref<engine::Transform>(transform());
    Velmont::BagType type = Velmont::BagType::None;
    // The first need carrying the BagType flag decides and later ones are ignored. Without one the
    // type stays None, and the lookup falls back to the dispenser unless a slot of that type has a
    // live position.
    for (const CustomerNeeds& need : customer->ListAdditionalNeeds()) {
        if ((need.type & CustomerNeedsType::BagType) != CustomerNeedsType::None) {
            type = need.bagType;
            break;
        }
    }
    return GetBagPosition(type);
}

engine::Ref<engine::Transform> BagSlots::GetBagTypeStartPosition(Velmont::BagType type) {
    const BagTypeInfo* slot = FirstSlotOf(type);
    // Unlike GetBagPosition there is no fallback, and the slot's position is returned without
    // checking that it is live.
    return slot != nullptr ? slot->Position() : engine::Ref<engine::Transform>();
}

void BagSlots::SetBagTypeActive(Velmont::BagType type, bool active) {
    if (BagTypeInfo* slot = FirstSlotOf(type))
        slot->SetActive(active);
}

void BagSlots::SetAllowedBagType(Velmont::BagType type) {
    // Tests bits, not equality: with 3 allowed, a slot of type 1 leaves 1 & ~3 = 0 and is active,
    // while type 4 leaves 4 and is not. A type without bits is active whatever is allowed. Slots
    // that keep their state raise no event.
    for (BagTypeInfo& slot : _listBagPosition)
        slot.SetActive((static_cast<int>(slot.BagType()) & ~static_cast<int>(type)) == 0);
}

void BagSlots::OnTouchDown(const ItemReceiverPointerData& data) {
    OnPointerTouchDown().Invoke();
    Velmont::BagType type = Velmont::BagType::Plastic;
    const BagTypeInfo* closest = nullptr;
    bool closestValid = false;
    float closestDistance = std::numeric_limits<float>::infinity();
    // Active and valid slots first; among them the nearer, and on a tie the later one. Among invalid
    // slots the later one.
    for (const BagTypeInfo& slot : _listBagPosition) {
        const bool valid = BagTypeInfoUtils::IsActiveAndValid(&slot);
        // Squared distances are enough for comparing. The 0 given to an invalid slot never
        // competes, as distances are compared only between two valid slots.
        const float distance =
            valid ? engine::Vector3::SqrMagnitude(slot.Position()->position() - data.clickWorldPos) : 0.0f;
        if (closest != nullptr && closestValid && !valid)
            continue;
        if (closest != nullptr && valid && closestValid && distance > closestDistance)
            continue;
        closest = &slot;
        closestValid = valid;
        closestDistance = distance;
    }
    // If no slot was valid, closest is the last in the list, and its type counts only when its
    // position is live. Otherwise, or with an empty list, the type stays Plastic.
    if (closest != nullptr && closest->Position().IsAlive())
        type = closest->BagType();
    StartRoutine(SpawnBagRoutine(engine::Ref<BagSlots>(this), type));
}

void BagSlots::Start() {
    for (BagTypeInfo& slot : _listBagPosition)
        slot.InvokeEvents();
}

// A static routine holding its own reference to the dispenser, since it runs on over several
// frames. Each tap starts one, and the early exits drop those that may not make a bag.
engine::Routine BagSlots::SpawnBagRoutine(engine::Ref<BagSlots> slots, Velmont::BagType type) {
    engine::Ref<ItemReceiver_Bag> bag = ItemDragReceiver::Find<ItemReceiver_Bag>(
        [](const engine::Ref<ItemReceiver_Bag>& b) { return !b->IsGivenToCustomer(); });
    const engine::Ref<ItemReceiver_BagHolder> holder = ItemDragReceiver::Find<ItemReceiver_BagHolder>();
    // No wait lies between this check and setting isSpawningBag below, so two taps cannot both get
    // through.
    if (!slots->_bagSlotAnimator.IsAlive() || !holder.IsAlive() || slots->isSpawningBag)
        co_return;
    if (bag.IsAlive() && bag->BagType() != type && !bag->IsBagClosed()) {
        const engine::Ref<DraggableBag> handle = bag->DraggableFeature();
        const auto& held = holder->ListStoringItems();
        // Worked out before ReturnBag, because held refers to the holder's own list and the call
        // may change it. IsSet keeps an empty handle from being searched for.
        const bool returned = bag->IsBagOpenned() && handle.IsSet() &&
                              std::find(held.begin(), held.end(), engine::Ref<DraggableItem>(handle)) != held.end();
        holder->ReturnBag();
        // Drops only the local reference, so that the check below lets the new bag through. An
        // open bag that is not on the holder keeps its reference, and the routine ends there.
        if (returned)
            bag.Reset();
    }
    if (bag.IsAlive())
        co_return;

    slots->isSpawningBag = true;
    slots->_onWillSpawnBag.Invoke();
    const bool paper = type == Velmont::BagType::PaperBag;
    // The state name, template and animator are copied before the first wait, so the loop below
    // does not have to reach through slots.
    const std::string state = paper ? slots->_animName_SpawnPaperBag : slots->_animName_SpawnBag;
    const engine::Ref<DraggableBag> bagTemplate = paper ? slots->_paperBagTemplate : slots->_bagTemplate;
    const engine::Ref<engine::Animator> animator = slots->_bagSlotAnimator;
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName(state)) {
        animator->Play(state, 0);
        // The bag comes out when 73% of the dispensing animation has played, or at once when the
        // animator leaves the state.
        while (animator.IsAlive() && animator->GetCurrentAnimatorStateInfo(0).IsName(state)) {
            const float time = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
            // The whole part of the time counts finished loops and is cut off: 1.8 gives 0.8 and
            // ends the wait, 1.2 gives 0.2 and waits another frame.
            if (time - std::floor(time) > 0.73f)
                break;
            co_await engine::NextFrame{};
        }
        // The holder is looked up again, and the template and dispenser are checked again, because
        // any of them may have gone during the frames waited.
        const engine::Ref<ItemReceiver_BagHolder> target = ItemDragReceiver::Find<ItemReceiver_BagHolder>();
        if (bagTemplate.IsAlive() && slots.IsAlive() && target.IsAlive()) {
            const engine::Ref<DraggableBag> handle =
                engine::Instantiate(bagTemplate, target->transform().position(), engine::Quaternion::identity);
            const engine::Ref<ItemReceiver_Bag> created = handle->ParentBag().As<ItemReceiver_Bag>();
            // The bag is opened before it joins the holder, and the event follows once it is
            // there. If the handle's parent is no ItemReceiver_Bag, the handle is still added and
            // listeners get an empty reference.
            if (created.IsAlive())
                created->OpenBag();
            target->AddItem(handle);
            slots->_onSpawnBag.Invoke(created);
        }
    }
    // The flag stays set for another half second, so taps in that time make no bag.
    co_await engine::WaitSeconds{0.5f};
    slots->isSpawningBag = false;
}

} // namespace Velmont::Stockvale
