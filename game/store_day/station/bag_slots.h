#pragma once
// BagSlots: the bag dispenser. A tap on a slot plays the dispenser's animation and creates a bag of
// the slot's type, already open, on the bag holder. It makes one bag at a time and only while no
// ungiven bag exists; an open bag of another type on the holder first sends its goods back to the
// belt.
//
// A found bag of another type counts as gone only when the holder actually returned it (it was open
// on the holder); a bag being carried or waiting elsewhere still exists, so no second bag is made.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/bool_events_group.h"
#include "game/core/common/game_enums.h"
#include "game/store_day/drag/item_drag_receiver.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace Velmont::Stockvale {

class DraggableBag;
class ICustomerNeedsSource;
class ItemReceiver_Bag;

// An event with the new bag.
class BagEvent : public engine::SceneEvent<engine::Ref<ItemReceiver_Bag>> {};

class BagSlots : public ItemDragReceiver {
public:
    class BagTypeInfo {
    public:
        static void Reflect(engine::TypeBuilder<BagTypeInfo>& type);

        Velmont::BagType BagType() const noexcept { return _bagType; }
        void SetBagType(Velmont::BagType value) noexcept { _bagType = value; }
        const engine::Ref<engine::Transform>& Position() const noexcept { return _position; }
        void SetPosition(engine::Ref<engine::Transform> value) { _position = std::move(value); }
        bool Active() const noexcept { return _active; }
        void SetActive(bool value);
        Kestrov::Utilities::BoolEventsGroup& OnActive() noexcept { return _onActive; }
        void InvokeEvents() { _onActive.Invoke(_active); }

    private:
        Velmont::BagType _bagType = Velmont::BagType::None;
        engine::Ref<engine::Transform> _position;
        bool _active = true;
        Kestrov::Utilities::BoolEventsGroup _onActive;
    };

    static void Reflect(engine::TypeBuilder<BagSlots>& type);

    const engine::Ref<DraggableBag>& BagTemplate() const noexcept { return _bagTemplate; }
    void SetBagTemplate(engine::Ref<DraggableBag> value) { _bagTemplate = std::move(value); }
    const engine::Ref<DraggableBag>& PaperBagTemplate() const noexcept { return _paperBagTemplate; }
    void SetPaperBagTemplate(engine::Ref<DraggableBag> value) { _paperBagTemplate = std::move(value); }
    const engine::Ref<engine::Animator>& BagSlotAnimator() const noexcept { return _bagSlotAnimator; }
    void SetBagSlotAnimator(engine::Ref<engine::Animator> value) { _bagSlotAnimator = std::move(value); }
    std::vector<BagTypeInfo>& ListBagPosition() noexcept { return _listBagPosition; }
    void SetAnimNames(std::string spawnBag, std::string spawnPaperBag) {
        _animName_SpawnBag = std::move(spawnBag);
        _animName_SpawnPaperBag = std::move(spawnPaperBag);
    }
    engine::SceneEvent<>& OnWillSpawnBag() noexcept { return _onWillSpawnBag; }
    BagEvent& OnSpawnBag() noexcept { return _onSpawnBag; }
    bool IsSpawningBag() const noexcept { return isSpawningBag; }

    // The first slot of that type when its position is live, else the dispenser's own transform.
    engine::Ref<engine::Transform> GetBagPosition(Velmont::BagType type);
    // The slot of the customer's bag need (the dispenser for no customer).
    engine::Ref<engine::Transform> GetBagPosition(const engine::Ref<ICustomerNeedsSource>& customer);
    // The position of the first slot of that type; none without one.
    engine::Ref<engine::Transform> GetBagTypeStartPosition(Velmont::BagType type);
    void SetBagTypeActive(Velmont::BagType type, bool active);
    // A slot is active exactly when its type has no bit outside `type`.
    void SetAllowedBagType(Velmont::BagType type);

    void OnTouchDown(const ItemReceiverPointerData& data) override;

protected:
    void Start() override;

private:
    BagTypeInfo* FirstSlotOf(Velmont::BagType type);
    static engine::Routine SpawnBagRoutine(engine::Ref<BagSlots> slots, Velmont::BagType type);

    engine::Ref<DraggableBag> _bagTemplate;
    engine::Ref<DraggableBag> _paperBagTemplate;
    engine::Ref<engine::Animator> _bagSlotAnimator;
    std::vector<BagTypeInfo> _listBagPosition;
    std::string _animName_SpawnBag;
    std::string _animName_SpawnPaperBag;
    engine::SceneEvent<> _onWillSpawnBag;
    BagEvent _onSpawnBag;
    bool isSpawningBag = false;
};

// Null-safe helpers over slots.
class BagTypeInfoUtils {
public:
    BagTypeInfoUtils() = delete;
    static bool IsActive(const BagSlots::BagTypeInfo* info);
    // Active, with a live position.
    static bool IsActiveAndValid(const BagSlots::BagTypeInfo* info);
    // With `forced` and the value already set, sets the opposite first so the events fire again.
    // False for no slot.
    static bool SetIsActive(BagSlots::BagTypeInfo* info, bool value, bool forced);
};

} // namespace Velmont::Stockvale
