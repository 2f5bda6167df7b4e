/*
 * Keeps the list of touching items up to date from the physics enter and exit callbacks. Each
 * callback notes whether the list had items, changes it, and raises the event only if that answer
 * differs, so a second item arriving is silent.
 */
#include "game/store_day/drag/item_trigger.h"

#include "engine/physics2d/collider2d.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "game/store_day/drag/draggable_item.h"
#include "game/store_day/drag/draggable_item_utils.h"

#include <algorithm>

namespace Velmont::Stockvale {

void ItemTrigger::Reflect(engine::TypeBuilder<ItemTrigger>& type) {
    type.Base<engine::Behaviour>()
        .Field("_listTouchedItems", &ItemTrigger::_listTouchedItems)
        .Field("_onHasItem", &ItemTrigger::_onHasItem);
}

void ItemTrigger::OnEnable() {
    // Reports on every enable, even without a change, so listeners learn the current state.
    _onHasItem.Invoke(HasItemTouched());
}

void ItemTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
    const bool had = HasItemTouched();
    const engine::Ref<DraggableItem> item =
        DraggableItemUtils::GetDraggableItemFrom(engine::Ref<engine::Collider2D>(other));
    // A collider without an item yields an empty reference and is skipped; an item already listed
    // is not added twice.
    if (item.IsSet() && std::find(_listTouchedItems.begin(), _listTouchedItems.end(), item) == _listTouchedItems.end())
        _listTouchedItems.push_back(item);
    if (HasItemTouched() != had)
        _onHasItem.Invoke(HasItemTouched());
}

void ItemTrigger::OnTriggerExit2D(engine::Collider2D& other) {
    const bool had = HasItemTouched();
    const engine::Ref<DraggableItem> item =
        DraggableItemUtils::GetDraggableItemFrom(engine::Ref<engine::Collider2D>(other));
    // Any exit also sweeps out gone or disabled items. Liveness is tested before the entry is
    // dereferenced.
    _listTouchedItems.erase(std::remove_if(_listTouchedItems.begin(), _listTouchedItems.end(),
                                           [&item](const engine::Ref<DraggableItem>& entry) {
                                               return (item.IsSet() && entry == item) || !entry.IsAlive() ||
                                                      !entry->isActiveAndEnabled();
                                           }),
                            _listTouchedItems.end());
    if (HasItemTouched() != had)
        _onHasItem.Invoke(HasItemTouched());
}

} // namespace Velmont::Stockvale
