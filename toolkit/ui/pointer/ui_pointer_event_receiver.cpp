/*
 * Turns pointer events into scene events and keeps drag state between the calls. The receiver's
 * pointer handlers first ask ShouldInvoke, then raise their events and call BlockEvent. Begin,
 * drag and end share one drag record. The two-finger subclass lets the base handler run first,
 * then updates a second record from the same event, and its Update compares the two. The tracker
 * stands apart: it files records by pointer id and raises no events.
 */
#include "toolkit/ui/pointer/ui_pointer_event_receiver.h"

#include "engine/input/screen.h"
#include "engine/reflect/type_builder.h"
#include "engine/runtime/play_mode.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/widgets/selectable.h"
#include "toolkit/ui/pointer/drag_buffer.h"
#include "toolkit/ui/pointer/selectable_gate.h"

namespace Kestrov::Utilities::Ui {

using engine::PointerEventData;
using engine::Vector2;
using engine::Vector3;

namespace {
// Drag records hold three-component positions while pointer events and listeners use two, so z is
// filled with 0 here and XY drops it again.
Vector3 Flat(const Vector2& p) {
    return Vector3(p.x, p.y, 0.0f);
}
Vector2 XY(const Vector3& p) {
    return Vector2(p.x, p.y);
}
} // namespace

void UIPointerEventReceiver::Reflect(engine::TypeBuilder<UIPointerEventReceiver>& type) {
    using Self = UIPointerEventReceiver;
    type.Base<engine::Behaviour>()
        .Field("controllingSelectable", &Self::controllingSelectable)
        .Field("_blockEvent", &Self::_blockEvent)
        .Field("_allowOutOfBoundDrag", &Self::_allowOutOfBoundDrag)
        .Attr(engine::Tooltip{"Should we receives dragging event even when the cursor is out of the Graphic's bounds?"})
        .Field("onMouseClick", &Self::onMouseClick)
        .Field("onAnyMouseButton", &Self::onAnyMouseButton)
        .Field("onAnyMouseUp", &Self::onAnyMouseUp)
        .Field("onMouseEnter", &Self::onMouseEnter)
        .Field("onMouseExit", &Self::onMouseExit)
        .Field("onMouseMoveDistance", &Self::onMouseMoveDistance)
        .Field("onBeginDrag", &Self::onBeginDrag)
        .Field("onMouseDrag", &Self::onMouseDrag)
        .Field("onMouseDragStartEnd", &Self::onMouseDragStartEnd)
        .Field("onMouseDragStartEndContinuos", &Self::onMouseDragStartEndContinuos)
        .Field("onMouseDragContinuos", &Self::onMouseDragContinuos)
        .Field("onEndDrag", &Self::onEndDrag)
        .Field("onDrop", &Self::onDrop);
}

// The receiver's handlers test this before anything else, so a refused event leaves the base drag
// record as it was too.
bool UIPointerEventReceiver::ShouldInvoke(const engine::BaseEventData& eventData) const {
    return !eventData.used() && !SelectableBlocksEvents(controllingSelectable);
}

// Must run after ShouldInvoke: a used event fails that test, so marking it earlier would make the
// handler refuse its own event.
void UIPointerEventReceiver::BlockEvent(engine::BaseEventData& eventData) const {
    if (_blockEvent)
        eventData.Use();
}

void UIPointerEventReceiver::OnPointerClick(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    onMouseClick.Invoke(e.position);
    BlockEvent(e);
}

void UIPointerEventReceiver::OnPointerDown(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    onAnyMouseButton.Invoke(e.position);
    BlockEvent(e);
}

void UIPointerEventReceiver::OnPointerEnter(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    onMouseEnter.Invoke(e.position);
    BlockEvent(e);
}

void UIPointerEventReceiver::OnPointerExit(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    onMouseExit.Invoke(e.position);
    BlockEvent(e);
    // Any pointer leaving clears the flag, which stops the step events. pointerID stays, so the
    // tracked pointer's OnEndDrag can still match and report.
    if (!_allowOutOfBoundDrag)
        pointerDragData.isDrag = false;
}

void UIPointerEventReceiver::OnPointerUp(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    onAnyMouseUp.Invoke(e.position);
    BlockEvent(e);
    pointerDragData.isDrag = false;
}

void UIPointerEventReceiver::OnMove(engine::AxisEventData& e) {
    if (!ShouldInvoke(e))
        return;
    onMouseMoveDistance.Invoke(e.moveVector);
    BlockEvent(e);
}

void UIPointerEventReceiver::OnBeginDrag(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    // The first pointer keeps the record while its drag lasts. Another pointer that begins
    // meanwhile leaves the record alone but still raises onBeginDrag below.
    if (!pointerDragData.isDrag) {
        pointerDragData.isDrag = true;
        pointerDragData.pointerID = e.pointerId;
        // All three positions start equal, so the first step runs from the start: a begin at (0,0)
        // and a move to (10,0) report (0,0) and (10,0).
        pointerDragData.startPos = pointerDragData.progessivePos = pointerDragData.endPos = Flat(e.position);
    }
    onBeginDrag.Invoke(e.position);
    BlockEvent(e);
}

void UIPointerEventReceiver::OnDrag(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    // The id shuts out other pointers. The flag is needed as well, because an exit or release
    // clears it while the id remains.
    if (e.pointerId == pointerDragData.pointerID && pointerDragData.isDrag) {
        // The old end has to be kept before it is overwritten: after (5,0), a move to (9,0)
        // reports the step (5,0) to (9,0).
        pointerDragData.progessivePos = pointerDragData.endPos;
        pointerDragData.endPos = Flat(e.position);
        onMouseDragStartEndContinuos.Invoke(XY(pointerDragData.progessivePos), XY(pointerDragData.endPos));
        onMouseDragContinuos.Invoke(XY(pointerDragData.endPos));
    }
    BlockEvent(e);
}

void UIPointerEventReceiver::OnEndDrag(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    // isDrag is not tested, since an exit or release may have cleared it already. The end reported
    // is the last position OnDrag recorded: if steps stopped at (5,0), a drag ending at (9,0)
    // still reports (5,0).
    if (e.pointerId == pointerDragData.pointerID) {
        pointerDragData.isDrag = false;
        pointerDragData.pointerID = 0;
        onMouseDragStartEnd.Invoke(XY(pointerDragData.startPos), XY(pointerDragData.endPos));
        onMouseDrag.Invoke(XY(pointerDragData.endPos));
    }
    BlockEvent(e);
    // Raised for an untracked pointer too, with the position of this event.
    onEndDrag.Invoke(e.position);
}

void UIPointerEventReceiver::OnDrop(PointerEventData& e) {
    if (!ShouldInvoke(e))
        return;
    BlockEvent(e);
    // A living buffered object wins over e.pointerDrag. Listeners run even when neither is alive,
    // so they have to test the reference.
    engine::Ref<engine::Object> dropped = DragBuffer::ObjectBuffer();
    if (!dropped.IsAlive())
        dropped = e.pointerDrag;
    onDrop.Invoke(e.position, dropped);
}

void UIPointerEventReceiver::OnEnable() {
    // A drag cut off by disabling may never see its end. A fresh record keeps a stale isDrag from
    // shutting out the next first pointer.
    pointerDragData = DragProperties{};
}

void UIPointerEventReceiver::OnValidate() {
    // A dead reference is emptied in any mode, but the component's own Selectable is looked up
    // only outside play mode.
    if (!controllingSelectable.IsAlive()) {
        controllingSelectable = {};
        if (!engine::PlayMode::IsPlaying())
            controllingSelectable = GetComponent<engine::Selectable>();
    }
}

namespace SimpleGesture {

void TwoFingerTracking::Reflect(engine::TypeBuilder<TwoFingerTracking>& type) {
    type.Base<UIPointerEventReceiver>()
        .Field("onTwoFingerDistance", &TwoFingerTracking::onTwoFingerDistance)
        .Field("onTwoFingerDistanceNormalized", &TwoFingerTracking::onTwoFingerDistanceNormalized)
        .Field("onTwoFingersMove", &TwoFingerTracking::onTwoFingersMove);
}

void TwoFingerTracking::OnBeginDrag(PointerEventData& e) {
    UIPointerEventReceiver::OnBeginDrag(e);
    // The base call may just have taken this pointer as the first finger; the ids then match and
    // the second slot stays free. A third finger finds finger2Drag.isDrag set and is ignored.
    if (pointerDragData.isDrag && e.pointerId != pointerDragData.pointerID && !finger2Drag.isDrag) {
        finger2Drag.pointerID = e.pointerId;
        finger2Drag.isDrag = true;
        finger2Drag.startPos = finger2Drag.progessivePos = finger2Drag.endPos = Flat(e.position);
    }
}

void TwoFingerTracking::OnDrag(PointerEventData& e) {
    UIPointerEventReceiver::OnDrag(e);
    if (e.pointerId == finger2Drag.pointerID && finger2Drag.isDrag) {
        finger2Drag.progessivePos = finger2Drag.endPos;
        finger2Drag.endPos = Flat(e.position);
    }
    updateDrag = true;
}

void TwoFingerTracking::OnEndDrag(PointerEventData& e) {
    // Saved up front because the base call resets pointerID to 0, after which the first finger
    // could not be recognised.
    const int firstBefore = pointerDragData.pointerID;
    UIPointerEventReceiver::OnEndDrag(e);
    if (e.pointerId == firstBefore && finger2Drag.isDrag) {
        // The second finger moves to the first slot with its positions intact. With 0 and 1
        // dragging, ending 0 leaves 1 as first, and a later pointer 2 becomes second.
        pointerDragData = finger2Drag;
        finger2Drag = DragProperties{};
    } else if (e.pointerId == finger2Drag.pointerID) {
        finger2Drag.isDrag = false;
    }
}

void TwoFingerTracking::OnPointerExit(PointerEventData& e) {
    UIPointerEventReceiver::OnPointerExit(e);
    if (AllowOutOfBoundsDrag())
        return;
    // Either finger leaving breaks up the pair. The base call clears only the first record's flag,
    // so its pointerID can still be compared here.
    if ((e.pointerId == pointerDragData.pointerID && finger2Drag.isDrag) || e.pointerId == finger2Drag.pointerID)
        finger2Drag = DragProperties{};
}

void TwoFingerTracking::OnPointerUp(PointerEventData& e) {
    UIPointerEventReceiver::OnPointerUp(e);
    finger2Drag.isDrag = false;
}

void TwoFingerTracking::OnEnable() {
    UIPointerEventReceiver::OnEnable();
    finger2Drag = DragProperties{};
}

void TwoFingerTracking::Update() {
    if (updateDrag)
        updateDrag = false;
    if (!pointerDragData.isDrag || !finger2Drag.isDrag)
        return;
    const Vector2 a0 = XY(pointerDragData.progessivePos), a1 = XY(pointerDragData.endPos);
    const Vector2 b0 = XY(finger2Drag.progessivePos), b1 = XY(finger2Drag.endPos);
    onTwoFingersMove.Invoke(a0, a1, b0, b1);
    // Positive when the fingers spread, negative when they close. From (100,100) and (200,100) to
    // (99,100) and (201,100) it is 102 - 100 = 2; on a screen 1000 high the normalized value is
    // 0.002.
    const float change = Vector2::Distance(a1, b1) - Vector2::Distance(a0, b0);
    onTwoFingerDistance.Invoke(change);
    onTwoFingerDistanceNormalized.Invoke(change / static_cast<float>(engine::Screen::height()));
}

} // namespace SimpleGesture

void UIPointerTracker::Reflect(engine::TypeBuilder<UIPointerTracker>& type) {
    type.Base<engine::Behaviour>();
}

void UIPointerTracker::OnBeginDrag(PointerEventData& e) {
    // Creates the record, or reuses one whose drag never ended; the positions are overwritten
    // either way.
    PointerData& record = dictPointer[e.pointerId];
    record.dragStartPos = record.dragPos = record.dragEndPos = e.position;
    record.dragStarted = true;
}

void UIPointerTracker::OnDrag(PointerEventData& e) {
    // Uses find rather than operator[], so a drag step without a begin adds no record.
    auto found = dictPointer.find(e.pointerId);
    if (found == dictPointer.end() || !found->second.dragStarted)
        return;
    found->second.dragPos = found->second.dragEndPos;
    found->second.dragEndPos = e.position;
}

void UIPointerTracker::OnEndDrag(PointerEventData& e) {
    dictPointer.erase(e.pointerId);
}

void UIPointerTracker::OnDisable() {
    // Drops the records of drags still running, whose end may not arrive while the component is
    // disabled.
    dictPointer.clear();
}

} // namespace Kestrov::Utilities::Ui
