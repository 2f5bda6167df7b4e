#pragma once
// EventTrigger: a component that answers every handler role and runs, for each role, the listeners
// of its entries of that kind (set in scene data, or added in code). Entries of one kind run in list
// order; a role without an entry does nothing here. Derived triggers override the handler operations
// (and may call this class's) to filter or pass events on.

#include "engine/reflect/enum_info.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"
#include "engine/ui/events/event_handlers.h"

#include <vector>

namespace engine {

ENGINE_ENUM(EventTriggerType, PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll,
            UpdateSelected, Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel)

class TriggerEvent : public SceneEvent<BaseEventData&> {};

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    TriggerEvent callback;

    static void Reflect(TypeBuilder<EventTriggerEntry>& type);
};

class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IDragHandler,
                     public IDropHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IScrollHandler,
                     public IMoveHandler,
                     public IUpdateSelectedHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IEndDragHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    EventTrigger();
    ~EventTrigger() override;

    static void Reflect(TypeBuilder<EventTrigger>& type);

    std::vector<EventTriggerEntry>& triggers() noexcept { return _triggers; }
    const std::vector<EventTriggerEntry>& triggers() const noexcept { return _triggers; }

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnDrop(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

protected:
    // Runs the entries of that kind; false when there is none.
    bool Execute(EventTriggerType id, BaseEventData& eventData);

private:
    std::vector<EventTriggerEntry> _triggers;
};

} // namespace engine
