/*
 * Routes every event override through Handle, which asks whether the target is usable, runs the
 * inherited trigger and, if no entry of that kind exists, offers the event to a handler further up
 * the hierarchy. Dragging adds one piece of state: OnDrag sets isDraging, OnEndDrag clears it, and
 * OnPointerClick drops clicks while it is set. While editing, OnValidate proposes a control on the
 * same object as the target.
 */
#include "toolkit/ui/pointer/custom_event_trigger.h"

#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/execute_events.h"
#include "engine/ui/widgets/selectable.h"

#include <algorithm>

namespace Kestrov::Utilities::Ui {

using engine::AxisEventData;
using engine::BaseEventData;
using engine::EventTrigger;
using engine::EventTriggerType;
using engine::PointerEventData;

void CustomEventTrigger::Reflect(engine::TypeBuilder<CustomEventTrigger>& type) {
    type.Base<engine::EventTrigger>()
        .Field("_target", &CustomEventTrigger::_target)
        .Attr(engine::Tooltip{"Events are honoured only while this control is usable; with no target the "
                              "component acts as a plain event trigger."})
        .Field("_ignoreTargetInteractable", &CustomEventTrigger::_ignoreTargetInteractable);
}

// A reference to a destroyed control still counts as set. Clearing it here lets callers test
// IsSet() alone, and is the reason this getter is not const.
engine::Ref<engine::Selectable> CustomEventTrigger::Target() {
    if (_target.IsSet() && !_target.IsAlive())
        _target = {};
    return _target;
}

bool CustomEventTrigger::IsTargetAvailable() {
    const engine::Ref<engine::Selectable> target = Target();
    // A destroyed target has been cleared by now and so counts as no target: events flow again.
    // The ignore flag bypasses both checks below, the enabled state as well as interactability.
    if (!target.IsSet() || _ignoreTargetInteractable)
        return true;
    return target->isActiveAndEnabled() && target->interactable();
}

// The presence of an entry is enough, even if nobody listens to its callback; adding an empty
// entry therefore stops events of that kind from going up.
bool CustomEventTrigger::HasEntry(EventTriggerType kind) const {
    return std::any_of(triggers().begin(), triggers().end(),
                       [kind](const engine::EventTriggerEntry& entry) { return entry.eventID == kind; });
}

template <class H, class Data>
void CustomEventTrigger::PassThruEvent(Data& eventData, void (H::*role)(Data&)) {
    // The search starts at the parent. Starting at this object would find this component again,
    // since it implements the roles itself, and the event would loop.
    engine::SceneObject* parent = sceneObject().Parent();
    if (parent == nullptr)
        return;
    // Finds the closest object that answers role H; only that object receives the event, and
    // nothing happens if none does.
    const engine::Ref<engine::SceneObject> handler = engine::ExecuteEvents::GetEventHandler<H>(parent);
    if (handler.IsSet())
        engine::ExecuteEvents::Execute<H>(handler, eventData, role);
}

// H and Data are deduced from `role`, so a role whose event type does not match the record fails
// to compile. `kind` is not tied to them: each caller must pass the kind that belongs to its role.
template <class H, class Data, class Base>
void CustomEventTrigger::Handle(EventTriggerType kind, Data& eventData, Base&& base, void (H::*role)(Data&)) {
    if (!IsTargetAvailable())
        return;
    // Runs even when no entry exists. The entries are looked at afterwards, so one that a callback
    // adds or removes already counts for this event.
    base();
    if (!HasEntry(kind))
        PassThruEvent<H>(eventData, role);
}

void CustomEventTrigger::OnPointerEnter(PointerEventData& e) {
    // The lambda names EventTrigger:: explicitly to skip virtual dispatch; a plain call would land
    // in this override again and never end. The other overrides follow the same pattern.
    Handle(
        EventTriggerType::PointerEnter, e, [&] { EventTrigger::OnPointerEnter(e); },
        &engine::IPointerEnterHandler::OnPointerEnter);
}
void CustomEventTrigger::OnPointerExit(PointerEventData& e) {
    Handle(
        EventTriggerType::PointerExit, e, [&] { EventTrigger::OnPointerExit(e); },
        &engine::IPointerExitHandler::OnPointerExit);
}
void CustomEventTrigger::OnDrag(PointerEventData& e) {
    // Handle does not report whether it let the event through, so the check is made here too;
    // otherwise a drag over an unusable target would set the flag.
    if (!IsTargetAvailable())
        return;
    Handle(
        EventTriggerType::Drag, e, [&] { EventTrigger::OnDrag(e); }, &engine::IDragHandler::OnDrag);
    // Set by the first drag movement rather than by OnBeginDrag, so a drag that has begun but not
    // moved does not yet block clicks.
    isDraging = true;
}
void CustomEventTrigger::OnDrop(PointerEventData& e) {
    Handle(
        EventTriggerType::Drop, e, [&] { EventTrigger::OnDrop(e); }, &engine::IDropHandler::OnDrop);
}
void CustomEventTrigger::OnPointerDown(PointerEventData& e) {
    Handle(
        EventTriggerType::PointerDown, e, [&] { EventTrigger::OnPointerDown(e); },
        &engine::IPointerDownHandler::OnPointerDown);
}
void CustomEventTrigger::OnPointerUp(PointerEventData& e) {
    Handle(
        EventTriggerType::PointerUp, e, [&] { EventTrigger::OnPointerUp(e); }, &engine::IPointerUpHandler::OnPointerUp);
}
void CustomEventTrigger::OnPointerClick(PointerEventData& e) {
    // Tested before anything else, so a click during a drag reaches neither this trigger's entries
    // nor a handler above.
    if (isDraging)
        return;
    Handle(
        EventTriggerType::PointerClick, e, [&] { EventTrigger::OnPointerClick(e); },
        &engine::IPointerClickHandler::OnPointerClick);
}
void CustomEventTrigger::OnSelect(BaseEventData& e) {
    Handle(
        EventTriggerType::Select, e, [&] { EventTrigger::OnSelect(e); }, &engine::ISelectHandler::OnSelect);
}
void CustomEventTrigger::OnDeselect(BaseEventData& e) {
    Handle(
        EventTriggerType::Deselect, e, [&] { EventTrigger::OnDeselect(e); }, &engine::IDeselectHandler::OnDeselect);
}
void CustomEventTrigger::OnScroll(PointerEventData& e) {
    Handle(
        EventTriggerType::Scroll, e, [&] { EventTrigger::OnScroll(e); }, &engine::IScrollHandler::OnScroll);
}
void CustomEventTrigger::OnMove(AxisEventData& e) {
    Handle(
        EventTriggerType::Move, e, [&] { EventTrigger::OnMove(e); }, &engine::IMoveHandler::OnMove);
}
void CustomEventTrigger::OnUpdateSelected(BaseEventData& e) {
    Handle(
        EventTriggerType::UpdateSelected, e, [&] { EventTrigger::OnUpdateSelected(e); },
        &engine::IUpdateSelectedHandler::OnUpdateSelected);
}
void CustomEventTrigger::OnInitializePotentialDrag(PointerEventData& e) {
    Handle(
        EventTriggerType::InitializePotentialDrag, e, [&] { EventTrigger::OnInitializePotentialDrag(e); },
        &engine::IInitializePotentialDragHandler::OnInitializePotentialDrag);
}
void CustomEventTrigger::OnBeginDrag(PointerEventData& e) {
    Handle(
        EventTriggerType::BeginDrag, e, [&] { EventTrigger::OnBeginDrag(e); }, &engine::IBeginDragHandler::OnBeginDrag);
}
void CustomEventTrigger::OnEndDrag(PointerEventData& e) {
    if (!IsTargetAvailable())
        return;
    Handle(
        EventTriggerType::EndDrag, e, [&] { EventTrigger::OnEndDrag(e); }, &engine::IEndDragHandler::OnEndDrag);
    // Cleared after the handling, so a click raised from within an end-drag callback is still
    // dropped. For drag, click, end drag, click, only the second click gets through.
    isDraging = false;
}
void CustomEventTrigger::OnSubmit(BaseEventData& e) {
    Handle(
        EventTriggerType::Submit, e, [&] { EventTrigger::OnSubmit(e); }, &engine::ISubmitHandler::OnSubmit);
}
void CustomEventTrigger::OnCancel(BaseEventData& e) {
    Handle(
        EventTriggerType::Cancel, e, [&] { EventTrigger::OnCancel(e); }, &engine::ICancelHandler::OnCancel);
}

void CustomEventTrigger::OnValidate() {
    // Asking Target() instead of the field clears a destroyed control first, so it too is replaced
    // by one found on this object.
    if (!engine::PlayMode::IsPlaying() && !Target().IsSet())
        _target = GetComponent<engine::Selectable>();
}

} // namespace Kestrov::Utilities::Ui
