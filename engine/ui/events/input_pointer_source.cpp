/*
 * Turns the input library's state of this frame into PointerInput entries for
 * PointerInputModule::Process, and its button presses into navigation calls on the event system.
 * ReadInputPointers appends to the caller's vector without clearing it, from either the fingers or
 * the mouse but not both. SendInputNavigation works apart from the pointers and depends on the
 * current selection.
 */
#include "engine/ui/events/input_pointer_source.h"

#include "engine/input/input.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/event_system.h"

namespace engine::detail {

void ReadInputPointers(std::vector<PointerInput>& pointers, bool mouseSeen) {
    if (Input::touchCount() > 0) {
        for (const Touch& touch : Input::touches()) {
            PointerInput p;
            p.pointerId = touch.fingerId;
            p.position = touch.position;
            p.pressedThisFrame = touch.phase == TouchPhase::Began;
            p.releasedThisFrame = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            // A finger that began this frame is both pressed and held, while an ended or cancelled
            // one is released and not held.
            p.held = !p.releasedThisFrame;
            pointers.push_back(p);
        }
        return;
    }
    const Vector3 mouse = Input::mousePosition();
    const Vector2 position(mouse.x, mouse.y);
    const Vector2 scroll = Input::mouseScrollDelta();
    const int ids[3] = {PointerEventData::kMouseLeftId, PointerEventData::kMouseRightId,
                        PointerEventData::kMouseMiddleId};
    for (int button = 0; button < 3; ++button) {
        PointerInput p;
        p.pointerId = ids[button];
        p.position = position;
        p.pressedThisFrame = Input::GetMouseButtonDown(button);
        p.releasedThisFrame = Input::GetMouseButtonUp(button);
        p.held = Input::GetMouseButton(button);
        // The release frame counts as use, so the pointer is still listed once held is false and
        // the module can send the up.
        const bool used = p.pressedThisFrame || p.releasedThisFrame || p.held;
        if (button == 0) {
            // The wheel goes to the left pointer alone, so one turn is not delivered once for each
            // button in use.
            p.scrollDelta = scroll;
            // An idle mouse at exactly (0, 0) is taken as absent until mouseSeen is set; at (5, 0)
            // it is listed even with no button down.
            if (!used && !mouseSeen && scroll.sqrMagnitude() == 0.0f && mouse.x == 0.0f && mouse.y == 0.0f)
                continue;
        } else if (!used) {
            continue;
        }
        pointers.push_back(p);
    }
}

void SendInputNavigation(EventSystem& eventSystem) {
    if (!eventSystem.currentSelectedGameObject())
        return;
    // A move is sent only on the frame a direction goes down, so holding it does not repeat. Both
    // axes are read, so pressing up while right is held can give (1, 1).
    if (Input::GetButtonDown("Horizontal") || Input::GetButtonDown("Vertical"))
        eventSystem.SendMove(Vector2(Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")));
    if (Input::GetButtonDown("Submit"))
        eventSystem.SendSubmit();
    if (Input::GetButtonDown("Cancel"))
        eventSystem.SendCancel();
}

} // namespace engine::detail
