#pragma once
// UIPointerEventForwarder (global namespace, as scenes name it): hands every pointer event of a UI
// graphic to another object, calling its handler when it is a component answering that role, else
// sending it the handler's name as a message with the event record (EventDataMessage).

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_handlers.h"

#include <string_view>

namespace engine {
class Selectable;
}

class UIPointerEventForwarder : public engine::Behaviour,
                                public engine::IPointerClickHandler,
                                public engine::IPointerDownHandler,
                                public engine::IPointerEnterHandler,
                                public engine::IPointerExitHandler,
                                public engine::IPointerUpHandler,
                                public engine::IBeginDragHandler,
                                public engine::IDragHandler,
                                public engine::IEndDragHandler,
                                public engine::IDropHandler {
public:
    static void Reflect(engine::TypeBuilder<UIPointerEventForwarder>& type);

    // None once the receiver was destroyed (the reference is then cleared).
    engine::Ref<engine::Object> ForwardingObject();
    void SetForwardingObject(engine::Ref<engine::Object> value) { fwdObject = std::move(value); }
    bool IgnoreUsedEvent() const noexcept { return ignoreUsedEvent; }
    void SetIgnoreUsedEvent(bool value) { ignoreUsedEvent = value; }
    bool dragCancelsClick() const noexcept { return _dragCancelsClick; }
    void SetDragCancelsClick(bool value) { _dragCancelsClick = value; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Not a declared role: the event system does not call it.
    virtual void OnMove(engine::AxisEventData& eventData);
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;

    engine::Ref<engine::Selectable> controllingSelectable;

protected:
    void OnValidate() override;
    bool ShouldInvoke(const engine::BaseEventData& eventData) const;
    bool ShouldIgnore(const engine::BaseEventData& eventData) const { return !ShouldInvoke(eventData); }
    void SendMessageToForwarder(std::string_view name, engine::BaseEventData& data);

private:
    template <class H, class Data>
    void Forward(Data& eventData, void (H::*role)(Data&), std::string_view name);

    engine::Ref<engine::Object> fwdObject;
    bool ignoreUsedEvent = false;
    bool _dragCancelsClick = true;
    bool blockClick = false;
};
