#pragma once
// InteractableTracking: reports changes of a UI control's own interactable flag (not the effective
// one that canvas groups above it may turn off) through a boolean event group.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "foundation/events/bool_events_group.h"

namespace engine {
class Selectable;
}

namespace Velmont {

class InteractableTracking : public engine::Behaviour {
public:
    InteractableTracking();
    ~InteractableTracking() override;

    static void Reflect(engine::TypeBuilder<InteractableTracking>& type);

    const engine::Ref<engine::Selectable>& TargetSelectable() const noexcept { return _targetSelectable; }
    void SetTargetSelectable(engine::Ref<engine::Selectable> value);
    Kestrov::Utilities::BoolEventsGroup& OnInteractable() noexcept { return _onInteractable; }

    // With a control: raises the group with its flag and remembers it.
    void InvokeEvents();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Selectable> _targetSelectable;
    Kestrov::Utilities::BoolEventsGroup _onInteractable;
    bool _lastInteractable = false;
};

} // namespace Velmont
