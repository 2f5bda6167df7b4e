/*
 * Remembers on the first frame where an item belongs, and after each put-down offers it to a
 * receiver and then brings it back there.
 */
#include "game/store_day/items/draggable_auto_return.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/transform.h"

namespace Velmont::Stockvale {

void DraggableAutoReturn::Reflect(engine::TypeBuilder<DraggableAutoReturn>& type) {
    type.Base<DraggableItem>()
        .Field("_returnLocalPosition", &DraggableAutoReturn::_returnLocalPosition)
        .Field("_useStartPosition", &DraggableAutoReturn::_useStartPosition);
}

void DraggableAutoReturn::Start() {
    _returnParent = engine::Ref<engine::Transform>(transform().parent());
    if (_useStartPosition)
        _returnLocalPosition = transform().localPosition();
}

// The drop is tried first, while the item is still where the player let go. The parent comes
// before the local position, which would otherwise be applied relative to the wrong one.
void DraggableAutoReturn::OnItemPutDown() {
    TryDropToReceiver();
    SetIsPickedUp(false);
    if (_returnParent.IsAlive() && transform().parent() != &_returnParent.Get())
        transform().SetParent(_returnParent, false);
    transform().SetLocalPosition(_returnLocalPosition);
}

} // namespace Velmont::Stockvale
