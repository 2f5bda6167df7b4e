#pragma once
// ItemReceiver_PriceTagScanner: scans tagged goods held over it. After the scan delay the goods are
// marked for their price and their profit is added to the cash register's bill (StoreDayHooks; no
// cash register leaves the bill alone). Any item leaving the scanner cancels a running scan. Goods
// are never dropped on it: they stay in the player's hand.

#include "engine/base/event.h"
#include "engine/reflect/fwd.h"
#include "engine/runtime/routine.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/bool_events_group.h"
#include "foundation/events/typed_events.h"
#include "game/store_day/drag/item_drag_receiver.h"

namespace Velmont::Stockvale {

class DraggableGoods;

class ItemReceiver_PriceTagScanner : public ItemDragReceiver {
public:
    static void Reflect(engine::TypeBuilder<ItemReceiver_PriceTagScanner>& type);

    // (scanner, goods) when goods have been marked for their price.
    static inline engine::Signal<engine::Ref<ItemReceiver_PriceTagScanner>, engine::Ref<DraggableGoods>>
        OnItemMarkedForPrice;

    float ScanDelayTime() const noexcept { return _scanDelayTime; }
    void SetScanDelayTime(float value) noexcept { _scanDelayTime = value; }
    engine::SceneEvent<>& OnMarkedForPrice() noexcept { return _onMarkedForPrice; }
    Kestrov::Utilities::BoolEventsGroup& OnScanningItem() noexcept { return _onScanningItem; }
    Kestrov::Utilities::FloatEvent& OnScanningItemNormalized() noexcept { return _onScanningItemNormalized; }
    bool IsScanning() const noexcept { return scanningRoutine.IsRunning(); }

    bool CanHoverItem(const engine::Ref<DraggableItem>& item) override;
    bool CanDropItem(const engine::Ref<DraggableItem>& item) override;
    // Stops the running scan, if any, and raises _onScanningItem with false.
    void DoneScanning();

protected:
    void Start() override;
    void OnDraggableItemEntered(const engine::Ref<DraggableItem>& item) override;
    void OnDraggableItemExited(const engine::Ref<DraggableItem>& item) override;
    void OnDisableEvent() override;

private:
    static engine::Routine Scan(engine::Ref<ItemReceiver_PriceTagScanner> scanner, engine::Ref<DraggableGoods> goods,
                                float delay);

    float _scanDelayTime = 0.5f;
    engine::SceneEvent<> _onMarkedForPrice;
    Kestrov::Utilities::BoolEventsGroup _onScanningItem;
    Kestrov::Utilities::FloatEvent _onScanningItemNormalized;
    engine::RoutineHandle scanningRoutine;
};

} // namespace Velmont::Stockvale
