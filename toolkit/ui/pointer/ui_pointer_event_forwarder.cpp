/*
 * Passes the UI events it receives on to another object. Each handler goes through Forward, which
 * applies the gate and then either calls the matching handler interface on the receiver or sends a
 * message by name. A blockClick flag ties the drag and click handlers together, so a click during
 * a drag can be dropped.
 */
#include "toolkit/ui/pointer/ui_pointer_event_forwarder.h"

#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/widgets/selectable.h"
#include "toolkit/ui/pointer/event_data_message.h"
#include "toolkit/ui/pointer/selectable_gate.h"

using engine::AxisEventData;
using engine::PointerEventData;

void UIPointerEventForwarder::Reflect(engine::TypeBuilder<UIPointerEventForwarder>& type) {
    using Self = UIPointerEventForwarder;
    type.Base<engine::Behaviour>()
        .Field("controllingSelectable", &Self::controllingSelectable)
        .Field("fwdObject", &Self::fwdObject)
        .Field("ignoreUsedEvent", &Self::ignoreUsedEvent)
        .Field("_dragCancelsClick", &Self::_dragCancelsClick)
        .Attr(engine::Tooltip{"Should we discard click event when a drag event is raised?"});
}

// Clears a reference whose object has died, so callers get a live receiver or an unset one.
engine::Ref<engine::Object> UIPointerEventForwarder::ForwardingObject() {
    if (fwdObject.IsSet() && !fwdObject.IsAlive())
        fwdObject = {};
    return fwdObject;
}

// A used event is refused just when ignoreUsedEvent is set; the selectable's gate applies either
// way.
bool UIPointerEventForwarder::ShouldInvoke(const engine::BaseEventData& eventData) const {
    if (eventData.used() && ignoreUsedEvent)
        return false;
    return !Kestrov::Utilities::Ui::SelectableBlocksEvents(controllingSelectable);
}

// Boxes the address of the caller's event, so a receiver must not keep the message beyond the
// call. The reference is tried as a scene object first, then as a component; if neither is alive
// nothing is sent.
void UIPointerEventForwarder::SendMessageToForwarder(std::string_view name, engine::BaseEventData& data) {
    const engine::Ref<engine::Object> receiver = ForwardingObject();
    const engine::Value argument = engine::Value::Box(Kestrov::Utilities::Ui::EventDataMessage{&data});
    if (auto sceneObject = receiver.As<engine::SceneObject>(); sceneObject.IsAlive())
        sceneObject->SendMessage(name, argument, engine::SendMessageOptions::DontRequireReceiver);
    else if (auto component = receiver.As<engine::Component>(); component.IsAlive())
        component->SendMessage(name, argument, engine::SendMessageOptions::DontRequireReceiver);
}

// Prefers a direct call: the cast gives null when the receiver is missing or does not implement H,
// and then the message is sent. The return after the direct call keeps a receiver from getting the
// event twice.
template <class H, class Data>
void UIPointerEventForwarder::Forward(Data& eventData, void (H::*role)(Data&), std::string_view name) {
    if (!ShouldInvoke(eventData))
        return;
    const engine::Ref<engine::Object> receiver = ForwardingObject();
    if (H* handler = dynamic_cast<H*>(receiver.TryGet())) {
        (handler->*role)(eventData);
        return;
    }
    SendMessageToForwarder(name, eventData);
}

void UIPointerEventForwarder::OnPointerClick(PointerEventData& e) {
    // Drops one click and clears itself, before the gate is asked.
    if (blockClick) {
        blockClick = false;
        return;
    }
    Forward<engine::IPointerClickHandler>(e, &engine::IPointerClickHandler::OnPointerClick, "OnPointerClick");
}

void UIPointerEventForwarder::OnPointerDown(PointerEventData& e) {
    Forward<engine::IPointerDownHandler>(e, &engine::IPointerDownHandler::OnPointerDown, "OnPointerDown");
}

void UIPointerEventForwarder::OnPointerEnter(PointerEventData& e) {
    Forward<engine::IPointerEnterHandler>(e, &engine::IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
}

void UIPointerEventForwarder::OnPointerExit(PointerEventData& e) {
    Forward<engine::IPointerExitHandler>(e, &engine::IPointerExitHandler::OnPointerExit, "OnPointerExit");
}

void UIPointerEventForwarder::OnPointerUp(PointerEventData& e) {
    Forward<engine::IPointerUpHandler>(e, &engine::IPointerUpHandler::OnPointerUp, "OnPointerUp");
}

void UIPointerEventForwarder::OnMove(AxisEventData& e) {
    Forward<engine::IMoveHandler>(e, &engine::IMoveHandler::OnMove, "OnMove");
}

void UIPointerEventForwarder::OnBeginDrag(PointerEventData& e) {
    Forward<engine::IBeginDragHandler>(e, &engine::IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
    // Set even when the gate refused to forward the drag itself.
    if (_dragCancelsClick)
        blockClick = true;
}

void UIPointerEventForwarder::OnDrag(PointerEventData& e) {
    Forward<engine::IDragHandler>(e, &engine::IDragHandler::OnDrag, "OnDrag");
}

void UIPointerEventForwarder::OnEndDrag(PointerEventData& e) {
    // The drag is over, so the block covers just a click that comes between BeginDrag and EndDrag;
    // a later one passes.
    blockClick = false;
    Forward<engine::IEndDragHandler>(e, &engine::IEndDragHandler::OnEndDrag, "OnEndDrag");
}

void UIPointerEventForwarder::OnDrop(PointerEventData& e) {
    Forward<engine::IDropHandler>(e, &engine::IDropHandler::OnDrop, "OnDrop");
}

// Drops a controlling reference whose object has died; a live or unset one is left as it is.
void UIPointerEventForwarder::OnValidate() {
    if (controllingSelectable.IsSet() && !controllingSelectable.IsAlive())
        controllingSelectable = {};
}
