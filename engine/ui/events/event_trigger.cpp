/*
 * Routes each pointer, selection and navigation handler call to the listeners stored for that
 * kind. The handlers are one-line forwards that pass a fixed kind to Execute, which scans the
 * entry list from front to back and invokes the matching callbacks with the same event data. The
 * handlers drop Execute's result, so only a derived class calling it directly learns whether an
 * entry matched.
 */
#include "engine/ui/events/event_trigger.h"

#include "engine/reflect/type_builder.h"
#include "engine/ui/events/event_data.h"

namespace engine {

void EventTriggerEntry::Reflect(TypeBuilder<EventTriggerEntry>& type) {
    type.Field("eventID", &EventTriggerEntry::eventID).Field("callback", &EventTriggerEntry::callback);
}

EventTrigger::EventTrigger() = default;
EventTrigger::~EventTrigger() = default;

void EventTrigger::Reflect(TypeBuilder<EventTrigger>& type) {
    type.Base<Behaviour>().Field("_triggers", &EventTrigger::_triggers);
}

bool EventTrigger::Execute(EventTriggerType id, BaseEventData& eventData) {
    bool found = false;
    // Indexed: a listener may add entries; they run from the next event on.
    const std::size_t count = _triggers.size();
    // The live size is read again on each turn because a listener may also remove entries. With
    // three entries cut to one during the first callback, i becomes 1, the second test fails and
    // the loop ends.
    for (std::size_t i = 0; i < count && i < _triggers.size(); ++i) {
        if (_triggers[i].eventID != id)
            continue;
        // Set before the call, so the result means that an entry of this kind exists, even if its
        // callback has no listeners.
        found = true;
        _triggers[i].callback.Invoke(eventData);
    }
    return found;
}

void EventTrigger::OnPointerEnter(PointerEventData& e) {
    Execute(EventTriggerType::PointerEnter, e);
}
void EventTrigger::OnPointerExit(PointerEventData& e) {
    Execute(EventTriggerType::PointerExit, e);
}
void EventTrigger::OnDrag(PointerEventData& e) {
    Execute(EventTriggerType::Drag, e);
}
void EventTrigger::OnDrop(PointerEventData& e) {
    Execute(EventTriggerType::Drop, e);
}
void EventTrigger::OnPointerDown(PointerEventData& e) {
    Execute(EventTriggerType::PointerDown, e);
}
void EventTrigger::OnPointerUp(PointerEventData& e) {
    Execute(EventTriggerType::PointerUp, e);
}
void EventTrigger::OnPointerClick(PointerEventData& e) {
    Execute(EventTriggerType::PointerClick, e);
}
void EventTrigger::OnSelect(BaseEventData& e) {
    Execute(EventTriggerType::Select, e);
}
void EventTrigger::OnDeselect(BaseEventData& e) {
    Execute(EventTriggerType::Deselect, e);
}
void EventTrigger::OnScroll(PointerEventData& e) {
    Execute(EventTriggerType::Scroll, e);
}
// Listeners get the axis data as a BaseEventData reference, since all kinds share one callback
// type.
void EventTrigger::OnMove(AxisEventData& e) {
    Execute(EventTriggerType::Move, e);
}
void EventTrigger::OnUpdateSelected(BaseEventData& e) {
    Execute(EventTriggerType::UpdateSelected, e);
}
void EventTrigger::OnInitializePotentialDrag(PointerEventData& e) {
    Execute(EventTriggerType::InitializePotentialDrag, e);
}
void EventTrigger::OnBeginDrag(PointerEventData& e) {
    Execute(EventTriggerType::BeginDrag, e);
}
void EventTrigger::OnEndDrag(PointerEventData& e) {
    Execute(EventTriggerType::EndDrag, e);
}
void EventTrigger::OnSubmit(BaseEventData& e) {
    Execute(EventTriggerType::Submit, e);
}
void EventTrigger::OnCancel(BaseEventData& e) {
    Execute(EventTriggerType::Cancel, e);
}

} // namespace engine
