/*
 * Reports a control's own interactable flag through boolean events. Start raises the current flag
 * without comparing, so listeners hear an initial false too; after that, Update compares once per
 * frame and raises just on a difference.
 */
#include "game/core/ui/interactable_tracking.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/widgets/selectable.h"

#include <utility>

namespace Velmont {

InteractableTracking::InteractableTracking() = default;
InteractableTracking::~InteractableTracking() = default;

void InteractableTracking::Reflect(engine::TypeBuilder<InteractableTracking>& type) {
    type.Base<engine::Behaviour>()
        .Field("_targetSelectable", &InteractableTracking::_targetSelectable)
        .Field("_onInteractable", &InteractableTracking::_onInteractable)
        .Method("InvokeEvents", &InteractableTracking::InvokeEvents);
}

void InteractableTracking::SetTargetSelectable(engine::Ref<engine::Selectable> value) {
    _targetSelectable = std::move(value);
}

void InteractableTracking::InvokeEvents() {
    const engine::Selectable* control = _targetSelectable.TryGet();
    if (control == nullptr)
        return;
    // Read once, so the value raised is also the value remembered. If a listener flips the flag
    // during the event, the next Update sees the difference and reports it.
    const bool interactable = control->interactable();
    _onInteractable.Invoke(interactable);
    _lastInteractable = interactable;
}

void InteractableTracking::Start() {
    InvokeEvents();
}

void InteractableTracking::Update() {
    // A newly set control is compared with the flag last reported for the previous one, so equal
    // flags raise nothing.
    const engine::Selectable* control = _targetSelectable.TryGet();
    if (control != nullptr && control->interactable() != _lastInteractable)
        InvokeEvents();
}

} // namespace Velmont
