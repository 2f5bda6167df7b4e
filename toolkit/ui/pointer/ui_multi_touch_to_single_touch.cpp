/*
 * Merges the events of several pointers into one set of listener calls. Each handler passes its
 * state to Handle, which checks the gate, updates that pointer's record and the drag data, and
 * lets InvokeEvent compute the mean over the records and call the listeners. Released pointers are
 * queued rather than erased, so they still count for the rest of the frame; Update removes them.
 * Two flags span frames, one stopping all tracking and one suppressing clicks, and Update resets
 * both once no touch or mouse button is held.
 */
#include "toolkit/ui/pointer/ui_multi_touch_to_single_touch.h"

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/widgets/selectable.h"
#include "toolkit/ui/pointer/drag_buffer.h"
#include "toolkit/ui/pointer/selectable_gate.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities::Ui {

using engine::PointerEventData;
using engine::Vector2;
using engine::Vector3;

void UIMultiTouchToSingleTouch::Reflect(engine::TypeBuilder<UIMultiTouchToSingleTouch>& type) {
    using Self = UIMultiTouchToSingleTouch;
    // Each Attr call belongs to the Field just before it, so a new field must not be put between
    // the two.
    type.Base<engine::Behaviour>()
        .Field("controllingSelectable", &Self::controllingSelectable)
        .Attr(engine::Tooltip{"The Selectable that controls the invokation of Events."})
        .Field("_blockEvent", &Self::_blockEvent)
        .Field("_allowOutOfBoundDrag", &Self::_allowOutOfBoundDrag)
        .Attr(engine::Tooltip{"Should we receives dragging event even when the cursor is out of the Graphic's bounds?"})
        .Field("touchCount", &Self::touchCount)
        .Field("_dragCancelClick", &Self::_dragCancelClick)
        .Field("onMouseClick", &Self::onMouseClick)
        .Field("onMouseDown", &Self::onMouseDown)
        .Field("onMouseUp", &Self::onMouseUp)
        .Field("onMouseEnter", &Self::onMouseEnter)
        .Field("onMouseExit", &Self::onMouseExit)
        .Field("onBeginDrag", &Self::onBeginDrag)
        .Field("onMouseDrag", &Self::onMouseDrag)
        .Field("onMouseDragStartEnd", &Self::onMouseDragStartEnd)
        .Field("onMouseDragStartEndContinuos", &Self::onMouseDragStartEndContinuos)
        .Field("onMouseDragContinuos", &Self::onMouseDragContinuos)
        .Field("onEndDrag", &Self::onEndDrag)
        .Field("onDrop", &Self::onDrop)
        .Field("onMeanDistance", &Self::onMeanDistance)
        .Attr(engine::FormerName{"onMeanDistanceTouch"})
        .Field("onMeanDistanceNormalizedVertical", &Self::onMeanDistanceNormalizedVertical)
        .Field("onMeanDistanceNormalizedHorizontal", &Self::onMeanDistanceNormalizedHorizontal);
}

// Clamps on read and writes the result back, so a stored 0 or negative value becomes 1 before
// anything is compared with it.
int UIMultiTouchToSingleTouch::TouchCount() {
    touchCount = std::max(touchCount, 1);
    return touchCount;
}

// Covers buttons 0 to 6. Update and the mouse Exit test take the mouse as released when none of
// them is down.
bool UIMultiTouchToSingleTouch::IsAnyMouse() {
    for (int button = 0; button <= 6; ++button) {
        if (engine::Input::GetMouseButton(button))
            return true;
    }
    return false;
}

void UIMultiTouchToSingleTouch::OnPointerClick(PointerEventData& e) {
    Handle(PointerState::Click, e);
}
void UIMultiTouchToSingleTouch::OnPointerDown(PointerEventData& e) {
    Handle(PointerState::Down, e);
}
void UIMultiTouchToSingleTouch::OnPointerEnter(PointerEventData& e) {
    Handle(PointerState::Enter, e);
}
void UIMultiTouchToSingleTouch::OnPointerExit(PointerEventData& e) {
    Handle(PointerState::Exit, e);
}
void UIMultiTouchToSingleTouch::OnPointerUp(PointerEventData& e) {
    Handle(PointerState::Up, e);
}
void UIMultiTouchToSingleTouch::OnBeginDrag(PointerEventData& e) {
    Handle(PointerState::BeginDrag, e);
}
void UIMultiTouchToSingleTouch::OnDrag(PointerEventData& e) {
    Handle(PointerState::Drag, e);
}
void UIMultiTouchToSingleTouch::OnEndDrag(PointerEventData& e) {
    Handle(PointerState::EndDrag, e);
}
void UIMultiTouchToSingleTouch::OnDrop(PointerEventData& e) {
    Handle(PointerState::Drop, e);
}

// Common path of all the handlers. The record has to be updated before InvokeEvent, which takes
// its count and mean from the records and not from the event. The drag data is written in between,
// so listeners that read it see this event's values.
void UIMultiTouchToSingleTouch::Handle(PointerState state, PointerEventData& eventData) {
    if (!ShouldInvoke(eventData))
        return;
    UpdatePointerData(state, eventData);

    const Vector3 position(eventData.position.x, eventData.position.y, 0.0f);
    switch (state) {
    case PointerState::BeginDrag:
        // The first pointer to begin a drag owns the drag data; a second finger's BeginDrag leaves
        // it alone while that drag lasts.
        if (!pointerDragData.isDrag) {
            pointerDragData.isDrag = true;
            pointerDragData.pointerID = eventData.pointerId;
            pointerDragData.startPos = pointerDragData.progessivePos = pointerDragData.endPos = position;
        }
        break;
    case PointerState::Drag:
        if (eventData.pointerId == pointerDragData.pointerID && pointerDragData.isDrag) {
            // Shift before overwriting: with endPos at 10 and an event at 15, progessivePos
            // becomes 10 and endPos 15.
            pointerDragData.progessivePos = pointerDragData.endPos;
            pointerDragData.endPos = position;
        }
        break;
    case PointerState::EndDrag:
        if (eventData.pointerId == pointerDragData.pointerID) {
            pointerDragData.isDrag = false;
            pointerDragData.pointerID = 0;
        }
        break;
    default:
        break;
    }

    InvokeEvent(state, eventData);
    // Runs even when InvokeEvent raised nothing, for example with one finger down of two required.
    DoBlockEvent(eventData);
    // Cleared after the listeners ran, so during an Up they can still see that a drag was on.
    if (state == PointerState::Up)
        pointerDragData.isDrag = false;
}

// Tested before any state changes, so a refused event leaves no record and takes no once-per-frame
// slot.
bool UIMultiTouchToSingleTouch::ShouldInvoke(const PointerEventData& eventData) const {
    return !eventData.used() && !SelectableBlocksEvents(controllingSelectable) && !disableTracking;
}

void UIMultiTouchToSingleTouch::DoBlockEvent(PointerEventData& eventData) const {
    if (_blockEvent)
        eventData.Use();
}

// Ids below zero share key -1, so two mouse buttons are one pointer and count once. An unknown
// pointer gives null unless autoCreate is set. A new record must go into both containers: lookups
// use the map, while counting uses the list.
std::shared_ptr<UIMultiTouchToSingleTouch::PointerData> UIMultiTouchToSingleTouch::GetPointer(int id, bool autoCreate) {
    const int key = id < 0 ? -1 : id;
    if (auto found = dictPointerData.find(key); found != dictPointerData.end())
        return found->second;
    if (!autoCreate)
        return nullptr;
    auto record = std::make_shared<PointerData>();
    dictPointerData.emplace(key, record);
    listPointerData.push_back(record);
    return record;
}

std::shared_ptr<UIMultiTouchToSingleTouch::PointerData>
UIMultiTouchToSingleTouch::FindPointerData(const std::function<bool(const PointerData&)>& predicate) const {
    for (const auto& record : listPointerData) {
        if (record && predicate(*record))
            return record;
    }
    return nullptr;
}

void UIMultiTouchToSingleTouch::RemovePointer(int id) {
    dictPointerData.erase(id);
    std::erase_if(listPointerData, [id](const auto& record) { return record == nullptr || record->id == id; });
}

// Creates or updates one pointer's record and queues it for removal on a release. A release looks
// up without creating, so a Click or Drop from an unknown pointer leaves no record, though its id
// is still queued.
void UIMultiTouchToSingleTouch::UpdatePointerData(PointerState state, const PointerEventData& eventData) {
    const int id = eventData.pointerId;
    if (id < 0 && TouchCount() > 1)
        return; // mouse events do not count when several pointers are required
    // A touch that exits, or a mouse that exits with a button held, is not a release: it may still
    // be dragging outside the graphic.
    const bool release = state == PointerState::Click || state == PointerState::Up || state == PointerState::EndDrag ||
                         state == PointerState::Drop || (state == PointerState::Exit && id < 0 && !IsAnyMouse());
    std::shared_ptr<PointerData> record;
    if (_allowOutOfBoundDrag) {
        record = GetPointer(id, !release);
        if (release)
            listWillDestroyPointerData.push_back(id);
    } else {
        // Without out-of-bounds drags an Exit ends the pointer, whatever is still held.
        const bool leave = release || state == PointerState::Exit;
        record = GetPointer(id, !leave);
        if (leave)
            listWillDestroyPointerData.push_back(id);
    }
    if (record) {
        record->state = state;
        record->id = id;
        record->SetPosition(eventData.position);
    }
}

void UIMultiTouchToSingleTouch::InvokeEvent(PointerState state, const PointerEventData& eventData) {
    if (state == PointerState::None)
        return;
    // Entered before the count is checked, so an event that raises nothing still uses up its slot
    // for this frame.
    if (!invokedEvent.emplace(eventData.pointerId, state).second)
        return; // each pointer raises each kind at most once per frame

    int n = 0;
    std::set<PointerState> seen;
    Vector2 sum;
    Vector2 lastSum;
    for (const auto& record : listPointerData) {
        if (!record || record->state == PointerState::None)
            continue;
        ++n;
        seen.insert(record->state);
        sum += record->position();
        lastSum += record->lastPosition;
    }

    const int required = TouchCount();
    // One pointer too many stops tracking: with 1 required, a mouse and a finger make 2, so
    // nothing is raised for the second and later events are refused until all is released.
    if (n > required) {
        disableTracking = true;
        ClearAll();
        return;
    }
    if (n < required)
        return;

    // Here n equals required, which is at least 1, so the divisions are defined.
    const Vector2 mean = sum / static_cast<float>(n);
    const Vector2 lastMean = lastSum / static_cast<float>(n);
    float spread = 0.0f;
    float lastSpread = 0.0f;
    for (const auto& record : listPointerData) {
        if (!record || record->state == PointerState::None)
            continue;
        spread += Vector2::Distance(record->position(), mean);
        lastSpread += Vector2::Distance(record->lastPosition, lastMean);
    }
    // Change in the average distance from the mean. Two pointers moving from x 100 and 200 to 99
    // and 201 go from 50 to 51, a pinch of 1. A single pointer is its own mean and gives 0.
    const float pinch = spread / static_cast<float>(n) - lastSpread / static_cast<float>(n);

    // Looks at the last state of every counted record, so one dragging finger suppresses another's
    // click. The flag is needed because a later Up or Click overwrites the state.
    if (_dragCancelClick && (seen.contains(PointerState::Drag) || seen.contains(PointerState::BeginDrag) ||
                             seen.contains(PointerState::EndDrag)))
        cancelClick = true;

    switch (state) {
    case PointerState::Click:
        if (!cancelClick)
            onMouseClick.Invoke(mean);
        break;
    case PointerState::Enter:
        onMouseEnter.Invoke(mean);
        break;
    case PointerState::Exit:
        onMouseExit.Invoke(mean);
        if (!_allowOutOfBoundDrag) {
            disableTracking = true;
            ClearAll();
        }
        break;
    case PointerState::Down:
        onMouseDown.Invoke(mean);
        break;
    case PointerState::Up:
        onMouseUp.Invoke(mean);
        break;
    case PointerState::BeginDrag:
        onBeginDrag.Invoke(mean);
        break;
    case PointerState::Drag:
        onMouseDragContinuos.Invoke(mean);
        onMouseDragStartEndContinuos.Invoke(lastMean, mean);
        onMeanDistance.Invoke(pinch);
        // Horizontal by the height, vertical by the width, as scenes were wired against.
        onMeanDistanceNormalizedHorizontal.Invoke(pinch / static_cast<float>(engine::Screen::height()));
        onMeanDistanceNormalizedVertical.Invoke(pinch / static_cast<float>(engine::Screen::width()));
        break;
    case PointerState::EndDrag:
        // lastMean is the mean of the records' previous positions, not the point where the drag
        // began.
        onMouseDragStartEnd.Invoke(lastMean, mean);
        onMouseDrag.Invoke(mean);
        onEndDrag.Invoke(mean);
        break;
    case PointerState::Drop:
        onDrop.Invoke(mean, DragBuffer::ObjectBuffer());
        break;
    case PointerState::None:
        break;
    }
}

void UIMultiTouchToSingleTouch::ClearAll() {
    dictPointerData.clear();
    listPointerData.clear();
    listWillDestroyPointerData.clear();
}

// Drops records from before a disable; the two flags are left for Update to reset.
void UIMultiTouchToSingleTouch::OnEnable() {
    ClearAll();
}

void UIMultiTouchToSingleTouch::Update() {
    if (!listWillDestroyPointerData.empty()) {
        // With one pointer required a release drops every record; with more, just the queued ids
        // go, so fingers still down keep counting.
        if (TouchCount() > 1) {
            const std::vector<int> ids = std::move(listWillDestroyPointerData);
            for (int id : ids)
                RemovePointer(id);
            listWillDestroyPointerData.clear();
        } else {
            ClearAll();
        }
    }
    if (const engine::Selectable* selectable = controllingSelectable.TryGet();
        selectable && !selectable->interactable())
        ClearAll();
    // A touch anywhere on the screen keeps both flags set, even one that is not on this graphic.
    if (engine::Input::touchCount() == 0 && !IsAnyMouse()) {
        disableTracking = false;
        cancelClick = false;
    }
}

void UIMultiTouchToSingleTouch::LateUpdate() {
    invokedEvent.clear();
}

// Applies the minimum to values that did not pass through SetTouchCount, and drops records
// gathered under the previous settings.
void UIMultiTouchToSingleTouch::OnValidate() {
    touchCount = std::max(touchCount, 1);
    ClearAll();
}

} // namespace Kestrov::Utilities::Ui
