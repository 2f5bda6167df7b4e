/*
 * Keeps one PointerEventData per pointer id between frames and compares it with the new input to
 * decide which handlers to call. Process creates and drops these entries and runs ProcessPointer
 * on each, which raycasts first, then updates hover, then presses, drags and releases. Press
 * records the objects that Drag and Release later act on, and Release clears them for the next
 * gesture. Targets are kept as Ref and checked before use, since a handler may destroy objects.
 */
#include "engine/ui/events/pointer_input_module.h"

#include "engine/runtime/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/event_handlers.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

// The nearest object that is `a` or one of its ancestors and also `b` or one of its ancestors.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    // Starting from a, the first match is the deepest shared object. If a is itself an ancestor of
    // b, the result is a; with separate trees or a null argument it is null.
    for (SceneObject* up = a; up != nullptr; up = up->Parent()) {
        for (SceneObject* other = b; other != nullptr; other = other->Parent()) {
            if (up == other)
                return up;
        }
    }
    return nullptr;
}

PointerEventData::InputButton ButtonOf(int pointerId) {
    if (pointerId == PointerEventData::kMouseRightId)
        return PointerEventData::InputButton::Right;
    if (pointerId == PointerEventData::kMouseMiddleId)
        return PointerEventData::InputButton::Middle;
    // Fingers have ids of 0 and up, so they act as the left button.
    return PointerEventData::InputButton::Left;
}

} // namespace

PointerInputModule::PointerInputModule() = default;
PointerInputModule::~PointerInputModule() = default;

const PointerEventData* PointerInputModule::GetPointerData(int pointerId) const {
    const auto it = _pointers.find(pointerId);
    return it == _pointers.end() ? nullptr : it->second.get();
}

void PointerInputModule::Clear() {
    // Only exits are sent; a press or drag still in progress gets no up or end-drag.
    for (auto& [id, data] : _pointers)
        HandlePointerExitAndEnter(*data, {});
    _pointers.clear();
}

void PointerInputModule::Process(EventSystem& eventSystem, const std::vector<PointerInput>& pointers) {
    std::set<int> seen;
    for (const PointerInput& input : pointers) {
        seen.insert(input.pointerId);
        auto& slot = _pointers[input.pointerId];
        if (!slot) {
            slot = std::make_unique<PointerEventData>(&eventSystem);
            slot->pointerId = input.pointerId;
            // Starting at the reported position makes the first delta zero, so a finger landing at
            // (300, 200) does not seem to have travelled there.
            slot->position = input.position;
        }
        ProcessPointer(eventSystem, *slot, input);
        // Mouse entries stay after a release, because hover goes on and the next press needs
        // lastPress and clickTime to count clicks.
        if (input.pointerId >= 0 && (input.releasedThisFrame || !input.held))
            _pointers.erase(input.pointerId);
    }
    // A touch the backend no longer reports has ended where it was last seen.
    for (auto it = _pointers.begin(); it != _pointers.end();) {
        if (it->first >= 0 && seen.count(it->first) == 0) {
            // A made-up release at the last position, with zero delta and no scroll, lets the
            // normal path send up, end-drag and exits before the entry goes.
            PointerInput ended{it->first, it->second->position, false, true, false, {}};
            ProcessPointer(eventSystem, *it->second, ended);
            it = _pointers.erase(it);
        } else {
            ++it;
        }
    }
}

void PointerInputModule::ProcessPointer(EventSystem& eventSystem, PointerEventData& data, const PointerInput& input) {
    data.Reset();
    data.button = ButtonOf(input.pointerId);
    // The delta needs the old position, so it is taken before the overwrite: from x = 100 to x =
    // 104 gives 4. The raycast below then reads the new position from data.
    data.delta = input.position - data.position;
    data.position = input.position;
    data.scrollDelta = input.scrollDelta;

    std::vector<RaycastResult> hits;
    eventSystem.RaycastAll(data, hits);
    // Without a hit the previous frame's result must be wiped, or the pointer would still seem to
    // be over that object.
    if (hits.empty())
        data.pointerCurrentRaycast.Clear();
    else
        data.pointerCurrentRaycast = hits.front();
    const Ref<SceneObject> over = data.pointerCurrentRaycast.sceneObject;

    HandlePointerExitAndEnter(data, over);
    if (input.pressedThisFrame)
        Press(eventSystem, data, over);
    // The release frame also drags, so the last movement reaches the drag handler before Release
    // ends the drag.
    if (input.held || input.releasedThisFrame)
        Drag(eventSystem, data);
    if (input.releasedThisFrame) {
        Release(data, over);
        // A lifted finger no longer hovers over anything, whereas the mouse stays where it is and
        // keeps its hover.
        if (input.pointerId >= 0)
            HandlePointerExitAndEnter(data, {});
    }
    if (data.IsScrolling()) {
        const Ref<SceneObject> scrollHandler = ExecuteEvents::GetEventHandler<IScrollHandler>(over);
        ExecuteEvents::ExecuteHierarchy(scrollHandler, data, &IScrollHandler::OnScroll);
    }
}

void PointerInputModule::Press(EventSystem& eventSystem, PointerEventData& data, const Ref<SceneObject>& over) {
    data.eligibleForClick = true;
    // Movement made before the press is not part of a drag, so it is dropped before the down
    // handlers and this frame's Drag call see it.
    data.delta = Vector2::zero;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    const Ref<SceneObject> selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    // A press on empty space finds no select handler, which differs from a selected object and so
    // deselects it.
    if (selectHandler != eventSystem.currentSelectedGameObject())
        eventSystem.SetSelectedGameObject({}, &data);

    Ref<SceneObject> pressed = ExecuteEvents::ExecuteHierarchy(over, data, &IPointerDownHandler::OnPointerDown);
    // An object that handles only clicks still becomes the press, so repeated clicks on it can be
    // counted.
    if (!pressed.IsSet())
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    const float now = Time::unscaledTime();
    // clickTime moves with each press, so the gap is measured from the previous one: presses at
    // 1.0, 1.2 and 1.4 s on one object count 1, 2, 3, and one at 1.8 s starts again at 1.
    if (pressed.IsSet() && pressed == data.lastPress && now - data.clickTime < kDoubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.pointerClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    // useDragThreshold is already set here, so a handler that turns it off lets the drag begin at
    // the first movement.
    if (data.pointerDrag.IsSet())
        ExecuteEvents::Execute(data.pointerDrag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void PointerInputModule::Drag(EventSystem& eventSystem, PointerEventData& data) {
    if (!data.pointerDrag.IsAlive() || !data.IsPointerMoving())
        return;
    if (!data.dragging) {
        const float threshold = static_cast<float>(eventSystem.pixelDragThreshold());
        // Squared lengths avoid a square root and include the limit: with a threshold of 10, a
        // move of (6, 8) gives 100 >= 100 and starts the drag.
        const bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        if (data.useDragThreshold && !far)
            return;
        ExecuteEvents::Execute(data.pointerDrag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    // A button inside a scrolling list loses its press once the list is dragged, while a slider
    // that handles both press and drag keeps it. With pointerPress cleared, Release has no second
    // up to send to the button.
    if (data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        data.pointerPress = {};
        data.rawPointerPress = {};
    }
    ExecuteEvents::Execute(data.pointerDrag, data, &IDragHandler::OnDrag);
}

void PointerInputModule::Release(PointerEventData& data, const Ref<SceneObject>& over) {
    ExecuteEvents::Execute(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
    const Ref<SceneObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Handlers are compared rather than raw hits, so a release over another child of the same
    // button still clicks. The up handler has already run and may have destroyed the target, hence
    // the IsAlive check.
    if (data.eligibleForClick && data.pointerClick.IsAlive() && data.pointerClick == clickHandler)
        ExecuteEvents::Execute(data.pointerClick, data, &IPointerClickHandler::OnPointerClick);
    if (data.dragging && data.pointerDrag.IsSet()) {
        // The drop comes before end-drag, so the drag handler can react to what the drop target
        // did.
        ExecuteEvents::ExecuteHierarchy(over, data, &IDropHandler::OnDrop);
        ExecuteEvents::Execute(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
    }
    // Must be saved before pointerPress is cleared. If a drag took the press away, this is empty
    // and the next press counts as 1.
    data.lastPress = data.pointerPress;
    data.eligibleForClick = false;
    data.pointerPress = {};
    data.rawPointerPress = {};
    data.pointerClick = {};
    data.pointerDrag = {};
    data.dragging = false;
}

void PointerInputModule::HandlePointerExitAndEnter(PointerEventData& data, const Ref<SceneObject>& newEnter) {
    if (!newEnter.IsAlive() || !data.pointerEnter.IsAlive()) {
        // Nothing to share a root with: everything entered so far is left.
        const std::vector<Ref<SceneObject>> hovered = std::move(data.hovered);
        // A moved-from vector has no guaranteed content, so it is cleared explicitly. Exit
        // handlers then see an empty hovered list, and changing it cannot disturb the loop.
        data.hovered.clear();
        for (const Ref<SceneObject>& object : hovered)
            ExecuteEvents::Execute(object, data, &IPointerExitHandler::OnPointerExit);
        data.pointerEnter = {};
        if (!newEnter.IsAlive())
            return;
    }
    if (data.pointerEnter == newEnter)
        return;
    // If nothing was entered before, root is null and the whole chain up to the top is entered.
    // Moving between two children of a panel makes the panel the root, so it gets neither exit nor
    // enter.
    SceneObject* root = CommonRoot(data.pointerEnter.TryGet(), newEnter.TryGet());
    // Both chains are taken before any handler runs: a handler may reshape the hierarchy.
    std::vector<Ref<SceneObject>> left;
    for (SceneObject* up = data.pointerEnter.TryGet(); up != nullptr && up != root; up = up->Parent())
        left.emplace_back(up);
    std::vector<Ref<SceneObject>> entered;
    for (SceneObject* up = newEnter.TryGet(); up != nullptr && up != root; up = up->Parent())
        entered.emplace_back(up);
    for (const Ref<SceneObject>& object : left) {
        ExecuteEvents::Execute(object, data, &IPointerExitHandler::OnPointerExit);
        data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), object), data.hovered.end());
    }
    // Exit handlers still see the old object in pointerEnter, and enter handlers see the new one.
    data.pointerEnter = newEnter;
    for (const Ref<SceneObject>& object : entered) {
        ExecuteEvents::Execute(object, data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.push_back(object);
    }
}

} // namespace engine
