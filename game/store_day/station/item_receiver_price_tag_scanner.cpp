/*
 * Runs a timed scan of goods hovering over a receiver and bills them when it completes. An item's
 * entry starts the Scan routine if CanHoverItem accepts it, an exit or a disable ends it through
 * DoneScanning, and listeners follow along by an on/off event and a progress value. The handle
 * scanningRoutine is the shared state: IsScanning reads it, so it decides whether a new item may
 * start a scan.
 */
#include "game/store_day/station/item_receiver_price_tag_scanner.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "game/core/manager/game_manager.h"
#include "game/store_day/items/draggable_goods.h"
#include "game/store_day/station/store_day_hooks.h"

namespace Velmont::Stockvale {

void ItemReceiver_PriceTagScanner::Reflect(engine::TypeBuilder<ItemReceiver_PriceTagScanner>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_scanDelayTime", &ItemReceiver_PriceTagScanner::_scanDelayTime)
        .Field("_onMarkedForPrice", &ItemReceiver_PriceTagScanner::_onMarkedForPrice)
        .Field("_onScanningItem", &ItemReceiver_PriceTagScanner::_onScanningItem)
        .Field("_onScanningItemNormalized", &ItemReceiver_PriceTagScanner::_onScanningItemNormalized);
}

bool ItemReceiver_PriceTagScanner::CanHoverItem(const engine::Ref<DraggableItem>& item) {
    const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
    return goods.IsAlive() && goods->HasPriceTag() && !goods->IsMarkedForPrice() && !goods->IsSpoil() &&
           IsOperational();
}

bool ItemReceiver_PriceTagScanner::CanDropItem(const engine::Ref<DraggableItem>& item) {
    (void)item;
    return false;
}

void ItemReceiver_PriceTagScanner::DoneScanning() {
    if (scanningRoutine.IsRunning())
        StopRoutine(scanningRoutine);
    _onScanningItem.Invoke(false);
}

void ItemReceiver_PriceTagScanner::Start() {
    _onScanningItem.Invoke(IsScanning());
}

void ItemReceiver_PriceTagScanner::OnDraggableItemEntered(const engine::Ref<DraggableItem>& item) {
    // One scan at a time: an item that enters during a scan is ignored, not queued.
    if (IsScanning() || IsBroken() || !CanHoverItem(item))
        return;
    scanningRoutine =
        StartRoutine(Scan(engine::Ref<ItemReceiver_PriceTagScanner>(this), item.As<DraggableGoods>(), _scanDelayTime));
    if (scanningRoutine.IsRunning())
        _onScanningItem.Invoke(true);
}

void ItemReceiver_PriceTagScanner::OnDraggableItemExited(const engine::Ref<DraggableItem>& item) {
    (void)item;
    if (IsScanning())
        DoneScanning();
}

void ItemReceiver_PriceTagScanner::OnDisableEvent() {
    DoneScanning();
}

engine::Routine ItemReceiver_PriceTagScanner::Scan(engine::Ref<ItemReceiver_PriceTagScanner> scanner,
                                                   engine::Ref<DraggableGoods> goods, float delay) {
    scanner->_onScanningItemNormalized.Invoke(0.0f);
    float scanTime = delay;
    while (goods.IsAlive() && scanTime > 0.0f) {
        scanTime -= engine::Time::deltaTime();
        // With a delay of 0.5 and a first frame of 0.1, scanTime falls to 0.4 and the report is
        // 0.1 / 0.5 = 0.2. A delay of zero skips the loop, so it never reaches this division.
        scanner->_onScanningItemNormalized.Invoke((delay - scanTime) / delay);
        co_await engine::NextFrame{};
    }
    scanner->_onScanningItemNormalized.Invoke(1.0f);
    co_await engine::NextFrame{};
    scanner->_onScanningItemNormalized.Invoke(0.0f);
    // The goods may have been destroyed during one of the waits; the progress still ends at 0, but
    // nothing is marked or billed.
    if (goods.IsAlive()) {
        goods->SetIsMarkedForPrice(true);
        goods->SetHasToReturnToOldPosition(false);
        OnItemMarkedForPrice.Invoke(scanner, goods);
        scanner->_onMarkedForPrice.Invoke();
        if (const engine::Ref<ICashRegisterBill> cashRegister = StoreDayHooks::CashRegister(); cashRegister.IsAlive())
            cashRegister->SetCurrentBill(cashRegister->CurrentBill() + GameManager::GetItemProfit(goods->Item()));
    }
    // Clear the handle first: DoneScanning would otherwise find this routine running and stop it
    // from within itself.
    scanner->scanningRoutine = engine::RoutineHandle();
    scanner->DoneScanning();
}

} // namespace Velmont::Stockvale
