#pragma once
// ItemTrigger: a 2D trigger area that lists the draggable items touching it and reports when it
// becomes empty or non-empty. The conveyor belt uses two as sensors.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"

#include <vector>

namespace Velmont::Stockvale {

class DraggableItem;

class ItemTrigger : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<ItemTrigger>& type);

    const std::vector<engine::Ref<DraggableItem>>& ListTouchedItems() const noexcept { return _listTouchedItems; }
    bool HasItemTouched() const noexcept { return !_listTouchedItems.empty(); }
    Kestrov::Utilities::BoolEventsGroup& OnHasItem() noexcept { return _onHasItem; }

protected:
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

private:
    std::vector<engine::Ref<DraggableItem>> _listTouchedItems;
    Kestrov::Utilities::BoolEventsGroup _onHasItem;
};

} // namespace Velmont::Stockvale
