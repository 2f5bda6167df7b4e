/*
 * Holds an item at a fixed point, counts down and then puts a price tag on it. AddItem stores and
 * parents the item and starts the Weigh routine, which locks the goods against dragging, reports
 * progress each frame and unlocks them at the end. _weighing and _weighedGoods remember the
 * current run so that a later AddItem can replace it, and SetIsScaling passes on only real changes
 * of state.
 */
#include "game/store_day/station/item_receiver_scale.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/time.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/transform.h"
#include "game/store_day/items/draggable_goods.h"

#include <algorithm>

namespace Velmont::Stockvale {

void ItemReceiver_Scale::Reflect(engine::TypeBuilder<ItemReceiver_Scale>& type) {
    type.Base<ItemDragReceiver>()
        .Field("_processTime", &ItemReceiver_Scale::_processTime)
        .Field("_itemHoldingPosition", &ItemReceiver_Scale::_itemHoldingPosition)
        .Field("_onProcessingScale", &ItemReceiver_Scale::_onProcessingScale)
        .Field("_onProcessingScalePercentage", &ItemReceiver_Scale::_onProcessingScalePercentage)
        .Field("_onHasItem", &ItemReceiver_Scale::_onHasItem)
        .Field("_onDoneScaling", &ItemReceiver_Scale::_onDoneScaling)
        .Field("_isScaling", &ItemReceiver_Scale::_isScaling);
}

engine::Ref<engine::Transform> ItemReceiver_Scale::ItemHoldingPosition() {
    if (!_itemHoldingPosition.IsAlive())
        _itemHoldingPosition.Reset();
    return _itemHoldingPosition.IsSet() ? _itemHoldingPosition : engine::Ref<engine::Transform>(transform());
}

void ItemReceiver_Scale::SetIsScaling(bool value) {
    if (_isScaling == value)
        return;
    _isScaling = value;
    _onProcessingScale.Invoke(value);
}

bool ItemReceiver_Scale::CanDropItem(const engine::Ref<DraggableItem>& item) {
    const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
    if (!goods.IsAlive() || goods->HasPriceTag() || goods->IsSpoil())
        return false;
    const auto& stored = ListStoringItems();
    // Entries whose item was destroyed do not count, so a dead entry does not block the scale.
    const bool empty = std::none_of(stored.begin(), stored.end(), [](const auto& entry) { return entry.IsAlive(); });
    return empty && ItemDragReceiver::CanDropItem(item);
}

void ItemReceiver_Scale::AddItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::AddItem(item);
    if (!item.IsAlive())
        return;
    engine::Transform& itemTransform = item->transform();
    itemTransform.SetParent(ItemHoldingPosition(), true);
    // Zero is relative to the new parent, so this must follow SetParent to land the item on the
    // holding point.
    itemTransform.SetLocalPosition(engine::Vector3());
    itemTransform.SetLocalRotation(engine::Quaternion::identity);
    const engine::Ref<DraggableGoods> goods = item.As<DraggableGoods>();
    if (_weighing.IsRunning()) {
        StopRoutine(_weighing);
        if (_weighedGoods.IsAlive() && _weighedGoods != goods)
            _weighedGoods->SetDraggable(true);
        // Back to false before the new run: the SetIsScaling(true) in Weigh would otherwise see no
        // change and raise no event.
        SetIsScaling(false);
    }
    _weighedGoods = goods;
    _weighing = StartRoutine(Weigh(engine::Ref<ItemReceiver_Scale>(this), goods, _processTime));
}

engine::Routine ItemReceiver_Scale::Weigh(engine::Ref<ItemReceiver_Scale> scale, engine::Ref<DraggableGoods> goods,
                                          float delay) {
    scale->SetIsScaling(true);
    if (goods.IsAlive())
        goods->SetDraggable(false);
    float remaining = delay;
    scale->ReportProgress(0.0f);
    // The countdown does not look at the goods, so it runs on after they are destroyed; that is
    // how AddItem can meet a running weighing.
    while (remaining > 0.0f) {
        remaining -= engine::Time::deltaTime();
        // With a delay of 2 and 0.5 elapsed, remaining is 1.5 and the report is 1 - 0.75 = 0.25. A
        // delay of zero skips the loop and this division.
        scale->ReportProgress(1.0f - remaining / delay);
        co_await engine::NextFrame{};
    }
    scale->ReportProgress(0.0f);
    co_await engine::NextFrame{};
    scale->ReportProgress(0.0f);
    if (goods.IsAlive()) {
        goods->SetHasPriceTag(true);
        goods->SetDraggable(true);
        scale->_onDoneScaling.Invoke();
    }
    scale->SetIsScaling(false);
}

void ItemReceiver_Scale::RemoveItem(const engine::Ref<DraggableItem>& item) {
    ItemDragReceiver::RemoveItem(item);
    if (item.IsAlive())
        item->transform().SetParent(nullptr, true);
}

void ItemReceiver_Scale::OnEnableEvent() {
    // Raised directly because SetIsScaling stays silent when the value is unchanged, and listeners
    // are to get the current state on enable.
    _onProcessingScale.Invoke(_isScaling);
    ReportProgress(0.0f);
}

void ItemReceiver_Scale::UpdateEvent() {
    _onHasItem.Invoke(!ListStoringItems().empty());
}

void ItemReceiver_Scale::OnDisableEvent() {
    SetIsScaling(false);
}

} // namespace Velmont::Stockvale
