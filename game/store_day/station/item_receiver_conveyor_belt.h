#pragma once
// ItemReceiver_ConveyorBelt: takes goods from the level controller and from the player and moves
// everything it holds toward its end, until the stop sensor at the end holds goods. The full sensor
// at its start tells the level that no more goods fit.
//
// The sensors count only goods that are still alive: goods destroyed inside a sensor without a
// contact end (their component removed, say) neither stop nor block the belt.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"
#include "game/store_day/station/item_receiver_item_holder.h"

namespace Velmont::Stockvale {

class ItemTrigger;

class ItemReceiver_ConveyorBelt : public ItemReceiver_ItemHolder {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_ConveyorBelt>& type);

    const engine::Vector2& BeltSpeed() const noexcept { return _beltSpeed; }
    void SetBeltSpeed(const engine::Vector2& value) noexcept { _beltSpeed = value; }
    // The start area; the belt's own transform when unset or gone.
    engine::Ref<engine::Transform> ItemStartPos() const;
    void SetItemStartPos(engine::Ref<engine::Transform> value) { _itemStartPos = std::move(value); }
    const engine::Ref<ItemTrigger>& ItemStopPosition() const noexcept { return _itemStopPostion; }
    void SetItemStopPosition(engine::Ref<ItemTrigger> value) { _itemStopPostion = std::move(value); }
    const engine::Ref<ItemTrigger>& ItemFullTrigger() const noexcept { return _itemFullTrigger; }
    void SetItemFullTrigger(engine::Ref<ItemTrigger> value) { _itemFullTrigger = std::move(value); }
    Kestrov::Utilities::BoolEventsGroup& OnHasItemStop() noexcept { return _onHasItemStop; }
    bool HasItemStop() const noexcept { return _hasItemStop; }
    void SetHasItemStop(bool value);
    // The full sensor touches goods (picked up or not): the level moves no goods from the cart.
    bool HasItemBlocked() const;
    // A random point of the start area, z = 0.
    engine::Vector3 GetRandomStartPos() const;
    engine::Vector3 GetRandomItemStartPos() const { return GetRandomStartPos(); }

    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void AddItem(const engine::Ref<DraggableItem>& item) override;

protected:
    void UpdateEvent() override;

private:
    engine::Vector2 _beltSpeed = engine::Vector2(0.0f, -0.05f);
    engine::Ref<engine::Transform> _itemStartPos;
    engine::Ref<ItemTrigger> _itemStopPostion;
    engine::Ref<ItemTrigger> _itemFullTrigger;
    Kestrov::Utilities::BoolEventsGroup _onHasItemStop;
    bool _hasItemStop = false;
};

} // namespace Velmont::Stockvale
