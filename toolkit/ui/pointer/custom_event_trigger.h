#pragma once
// CustomEventTrigger: the engine's event trigger, honouring events only while its target control is
// usable, passing events of kinds without an entry on to the nearest handler above it, and dropping a
// click that comes during a drag.

#include "engine/reflect/fwd.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_trigger.h"

namespace engine {
class Selectable;
}

namespace Kestrov::Utilities::Ui {

class CustomEventTrigger : public engine::EventTrigger {
public:
    static void Reflect(engine::TypeBuilder<CustomEventTrigger>& type);

    // None once the target was destroyed (the reference is then cleared).
    engine::Ref<engine::Selectable> Target();
    void SetTarget(engine::Ref<engine::Selectable> value) { _target = std::move(value); }
    bool IgnoreTargetInteractable() const noexcept { return _ignoreTargetInteractable; }
    void SetIgnoreTargetInteractable(bool value) { _ignoreTargetInteractable = value; }

    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSelect(engine::BaseEventData& eventData) override;
    void OnDeselect(engine::BaseEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
    void OnMove(engine::AxisEventData& eventData) override;
    void OnUpdateSelected(engine::BaseEventData& eventData) override;
    void OnInitializePotentialDrag(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnSubmit(engine::BaseEventData& eventData) override;
    void OnCancel(engine::BaseEventData& eventData) override;

protected:
    void OnValidate() override;
    bool IsTargetAvailable();
    bool HasEntry(engine::EventTriggerType kind) const;

private:
    // Runs the entries of `kind`; without one, hands the event to the nearest handler above.
    // `base` runs the plain trigger's handling (called non-virtually).
    template <class H, class Data, class Base>
    void Handle(engine::EventTriggerType kind, Data& eventData, Base&& base, void (H::*role)(Data&));
    template <class H, class Data>
    void PassThruEvent(Data& eventData, void (H::*role)(Data&));

    engine::Ref<engine::Selectable> _target;
    bool _ignoreTargetInteractable = false;
    bool isDraging = false;
};

} // namespace Kestrov::Utilities::Ui
