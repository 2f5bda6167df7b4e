#pragma once
// ItemReceiver_Scale: weighs one loose goods item at a time; after the process time the goods carry
// a price tag. The goods cannot be dragged while weighed.
//
// A weighing is a routine of the scale, resumed once per frame. A new weighing started while one
// still runs (the first goods were destroyed on the scale, which then counts as empty) stops the old
// one, gives its goods back to the player if they still exist, and weighs the new goods: the goods
// on the scale always end up tagged and draggable.

#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/events/typed_events.h"
#include "game/store_day/drag/item_drag_receiver.h"

namespace Velmont::Stockvale {

class DraggableGoods;

class ItemReceiver_Scale : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_Scale>& type);

    float ProcessTime() const noexcept { return _processTime; }
    void SetProcessTime(float value) noexcept { _processTime = value; }
    // Where the weighed goods sit; the scale's own transform when unset or gone (a gone one is
    // forgotten).
    engine::Ref<engine::Transform> ItemHoldingPosition();
    void SetItemHoldingPosition(engine::Ref<engine::Transform> value) { _itemHoldingPosition = std::move(value); }
    Kestrov::Utilities::BoolEventsGroup& OnProcessingScale() noexcept { return _onProcessingScale; }
    Kestrov::Utilities::FloatEvent& OnProcessingScalePercentage() noexcept { return _onProcessingScalePercentage; }
    Kestrov::Utilities::BoolEventsGroup& OnHasItem() noexcept { return _onHasItem; }
    engine::SceneEvent<>& OnDoneScaling() noexcept { return _onDoneScaling; }
    bool IsScaling() const noexcept { return _isScaling; }
    void SetIsScaling(bool value);

    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    void AddItem(const engine::Ref<DraggableItem>& item) override;
    void RemoveItem(const engine::Ref<DraggableItem>& item) override;

protected:
    void OnEnableEvent() override;
    void UpdateEvent() override;
    void OnDisableEvent() override;

private:
    static engine::Routine Weigh(engine::Ref<ItemReceiver_Scale> scale, engine::Ref<DraggableGoods> goods, float delay);
    void ReportProgress(float progress) { _onProcessingScalePercentage.Invoke(progress); }

    float _processTime = 2.0f;
    engine::Ref<engine::Transform> _itemHoldingPosition;
    Kestrov::Utilities::BoolEventsGroup _onProcessingScale;
    Kestrov::Utilities::FloatEvent _onProcessingScalePercentage;
    Kestrov::Utilities::BoolEventsGroup _onHasItem;
    engine::SceneEvent<> _onDoneScaling;
    bool _isScaling = false;
    engine::RoutineHandle _weighing;
    engine::Ref<DraggableGoods> _weighedGoods;
};

} // namespace Velmont::Stockvale
