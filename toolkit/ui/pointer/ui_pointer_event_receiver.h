/*
 * Offers components that follow dragging pointers, and a receiver that relays each pointer role to
 * a public scene event listeners attach to directly. The receiver's drag record is protected
 * because the two-finger subclass reads it and replaces it when the first finger lifts. That
 * subclass overrides the drag, exit and release handlers, calling the base version before touching
 * its own record. The tracker shares no state with them and keeps one record per pointer id.
 */
#pragma once
// UIPointerEventReceiver: relays every pointer event of a UI graphic to a scene-wired event with the
// pointer's screen position, and follows the first pointer that begins dragging from start to end.
// TwoFingerTracking (Kestrov::Utilities::Ui::SimpleGesture) follows a second dragging finger too and
// reports both fingers' motion and their distance change at most once per frame.

#include "engine/math/vector2.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_handlers.h"
#include "foundation/events/typed_events.h"
#include "toolkit/ui/pointer/drag_events.h"

#include <map>

namespace engine {
// A forward declaration is enough while only Ref<Selectable> is named here; the .cpp includes the
// full type.
class Selectable;
}

namespace Kestrov::Utilities::Ui {

// An override of a pointer handler has to call the base version, which raises the events and keeps
// pointerDragData current.
class UIPointerEventReceiver : public engine::Behaviour,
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
    static void Reflect(engine::TypeBuilder<UIPointerEventReceiver>& type);

    bool blockEvent() const noexcept { return _blockEvent; }
    // When set, an event this component handled is marked used, so any handler that tests used()
    // afterwards skips it.
    void SetBlockEvent(bool value) { _blockEvent = value; }
    bool AllowOutOfBoundsDrag() const noexcept { return _allowOutOfBoundDrag; }
    // When false, a pointer leaving the graphic stops the step events of the tracked drag, though
    // the drag's end is still reported.
    void SetAllowOutOfBoundsDrag(bool value) { _allowOutOfBoundDrag = value; }
    // Refers to the live record, so later pointer events change what the caller sees.
    const DragProperties& DragData() const noexcept { return pointerDragData; }

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Not a declared role: runs only when called.
    virtual void OnMove(engine::AxisEventData& eventData);
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnDrop(engine::PointerEventData& eventData) override;

    engine::Ref<engine::Selectable> controllingSelectable;
    Vector2Event onMouseClick;
    // Raised on pointer down; the handler does not look at which button it was.
    Vector2Event onAnyMouseButton;
    Vector2Event onAnyMouseUp;
    Vector2Event onMouseEnter;
    Vector2Event onMouseExit;
    Vector2Event onMouseMoveDistance;
    Vector2Event onBeginDrag;
    // Raised once, when the tracked drag ends, with its last recorded position. The steps in
    // between go to onMouseDragContinuos.
    Vector2Event onMouseDrag;
    // Start and last recorded position, raised once at the end of the tracked drag.
    DragEvent onMouseDragStartEnd;
    // Previous and current position, raised for each step of the tracked drag.
    DragEvent onMouseDragStartEndContinuos;
    Vector2Event onMouseDragContinuos;
    // Unlike onMouseDrag, raised for untracked pointers as well, with the event's own position.
    Vector2Event onEndDrag;
    DropEvent onDrop;

protected:
    void OnEnable() override;
    void OnValidate() override;
    bool ShouldInvoke(const engine::BaseEventData& eventData) const;
    void BlockEvent(engine::BaseEventData& eventData) const;

    // The first dragging pointer. Between an exit or release and the drag's end, isDrag is false
    // while pointerID still names the pointer.
    DragProperties pointerDragData;

private:
    bool _blockEvent = false;
    bool _allowOutOfBoundDrag = false;
};

namespace SimpleGesture {

class TwoFingerTracking : public UIPointerEventReceiver {
public:
    // Carries the first finger's previous and current position, then the same pair for the second
    // finger.
    class TwoFingersEvent
        : public engine::SceneEvent<engine::Vector2, engine::Vector2, engine::Vector2, engine::Vector2> {};

    static void Reflect(engine::TypeBuilder<TwoFingerTracking>& type);

    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // Check isDrag before using the rest: when the second finger ends its drag, its id and
    // positions stay in the record.
    const DragProperties& SecondFinger() const noexcept { return finger2Drag; }

    FloatEvent onTwoFingerDistance;
    // The same change divided by the screen height, so it does not depend on the resolution alone.
    FloatEvent onTwoFingerDistanceNormalized;
    TwoFingersEvent onTwoFingersMove;

protected:
    void OnEnable() override;
    void Update() override;

private:
    // Filled only while the first record is dragging, and never with the first record's pointer.
    DragProperties finger2Drag;
    bool updateDrag = false;
};

} // namespace SimpleGesture

// Keeps a drag record per pointer id; nothing reads it yet but derived components.
class UIPointerTracker : public engine::Behaviour,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    struct PointerData {
        engine::Vector2 entryPos;
        bool dragStarted = false;
        engine::Vector2 dragStartPos;
        // One step behind dragEndPos, so the two together give the latest movement.
        engine::Vector2 dragPos;
        engine::Vector2 dragEndPos;
    };

    static void Reflect(engine::TypeBuilder<UIPointerTracker>& type);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

protected:
    void OnDisable() override;
    // Gives the map itself, not a copy. A reference to a record dies when its drag ends or the
    // component is disabled.
    const std::map<int, PointerData>& Pointers() const noexcept { return dictPointer; }

private:
    std::map<int, PointerData> dictPointer;
};

} // namespace Kestrov::Utilities::Ui
