/*
 * Polls the input state once per update and turns it into events. The first receiver handles keys,
 * the pointer and the wheel, keeping small pieces of state between frames to recognise drags and
 * the end of a scroll. The second asks for configured buttons and axes by name and sets aside an
 * entry whose name is rejected until its fault mark is cleared.
 */
#include "toolkit/scene/relays/input_event_receiver.h"

#include "engine/base/error.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/reflect/type_builder.h"

namespace Kestrov::Utilities {

void InputEventReceiver::KeyEvent::Reflect(engine::TypeBuilder<KeyEvent>& type) {
    type.Field("keycode", &KeyEvent::keycode)
        .Field("onKey", &KeyEvent::onKey)
        .Field("onKeyDown", &KeyEvent::onKeyDown)
        .Field("onKeyUp", &KeyEvent::onKeyUp);
}

void InputEventReceiver::Reflect(engine::TypeBuilder<InputEventReceiver>& type) {
    using I = InputEventReceiver;
    type.Base<engine::Behaviour>()
        .Field("onKey", &I::onKey)
        .Field("onKeyDown", &I::onKeyDown)
        .Field("onMouseClick", &I::onMouseClick)
        .Field("onAnyMouseDown", &I::onAnyMouseDown)
        .Field("onAnyMouseButton", &I::onAnyMouseButton)
        .Field("onAnyMouseUp", &I::onAnyMouseUp)
        .Field("onMouseDrag", &I::onMouseDrag)
        .Field("onMouseDragStartEnd", &I::onMouseDragStartEnd)
        .Field("onMouseDragStartEndContinuos", &I::onMouseDragStartEndContinuos)
        .Field("scrollMultiplier", &I::scrollMultiplier)
        .Field("onMouseScroll", &I::onMouseScroll)
        .Field("listKeyEvent", &I::listKeyEvent);
}

void InputEventReceiver::Update() {
    using engine::Input;
    if (Input::anyKey())
        onKey.Invoke();
    if (Input::anyKeyDown())
        onKeyDown.Invoke();
    for (std::size_t i = 0; i < listKeyEvent.size(); ++i) {
        KeyEvent& key = listKeyEvent[i];
        if (Input::GetKey(key.keycode))
            key.onKey.Invoke();
        if (Input::GetKeyDown(key.keycode))
            key.onKeyDown.Invoke();
        if (Input::GetKeyUp(key.keycode))
            key.onKeyUp.Invoke();
    }
    const engine::Vector3 position = Input::mousePosition();
    const engine::Vector2 flat(position.x, position.y);
    if (Input::GetMouseButtonDown(0)) {
        onMouseClick.Invoke(flat);
        // The start position is kept from this press until the release of the same button, where
        // the whole drag is measured.
        drag.isStarted = true;
        drag.startPos = position;
    }
    if (Input::GetMouseButton(0)) {
        // The first held frame starts and ends at the current position; later ones start where the
        // last ended. Held at x = 10, 20, 30, the segments are 10 to 10, 10 to 20 and 20 to 30.
        progressiveDrag.startPos = progressiveDrag.isStarted ? progressiveDrag.endPos : position;
        progressiveDrag.isStarted = true;
        progressiveDrag.endPos = position;
        onMouseDragStartEndContinuos.Invoke(engine::Vector2(progressiveDrag.startPos.x, progressiveDrag.startPos.y),
                                            flat);
    }
    // Collecting the three buttons first means that two buttons held together still raise the
    // shared event once per frame.
    bool held = false, released = false, pressed = false;
    for (int button = 0; button < 3; ++button) {
        held |= Input::GetMouseButton(button);
        released |= Input::GetMouseButtonUp(button);
        pressed |= Input::GetMouseButtonDown(button);
    }
    if (held)
        onAnyMouseButton.Invoke(flat);
    if (released)
        onAnyMouseUp.Invoke(flat);
    if (pressed)
        onAnyMouseDown.Invoke(flat);
    if (Input::GetMouseButtonUp(0)) {
        drag.isStarted = false;
        // Without this reset the next press would begin with a segment from the old release point
        // to the new position.
        progressiveDrag.isStarted = false;
        drag.endPos = position;
        const engine::Vector3 amount = drag.dragAmount();
        // The squared length is enough to tell whether the pointer moved: 20 units along x give
        // 400, a still click gives 0 and raises no drag. Only the end points count, so a path that
        // returns to its start is no drag either.
        if (amount.x * amount.x + amount.y * amount.y + amount.z * amount.z > 0.0f) {
            onMouseDrag.Invoke(engine::Vector2(amount.x, amount.y));
            onMouseDragStartEnd.Invoke(engine::Vector2(drag.startPos.x, drag.startPos.y),
                                       engine::Vector2(drag.endPos.x, drag.endPos.y));
        }
    }
    const float scroll = Input::GetAxis("Mouse ScrollWheel");
    if (scroll != 0.0f) {
        beginScroll = true;
    } else if (!beginScroll) {
        // Leaves the whole method on idle frames, so anything added below the scroll handling
        // would not run then.
        return;
    }
    onMouseScroll.Invoke(scroll * scrollMultiplier);
    // The zero that ends a scroll has just been reported; clearing the flag silences the idle
    // frames that follow.
    if (scroll == 0.0f)
        beginScroll = false;
}

void InputManagerEventReceiver::InputButton::Reflect(engine::TypeBuilder<InputButton>& type) {
    // The fault mark is left out of the registered fields; it is run-time state, reset at start
    // and on validation.
    type.Field("name", &InputButton::name)
        .Field("onButton", &InputButton::onButton)
        .Field("onButtonDown", &InputButton::onButtonDown)
        .Field("onButtonUp", &InputButton::onButtonUp)
        .Field("onAxis", &InputButton::onAxis)
        .Field("onAxisRaw", &InputButton::onAxisRaw);
}

void InputManagerEventReceiver::Reflect(engine::TypeBuilder<InputManagerEventReceiver>& type) {
    type.Base<engine::Behaviour>().Field("listButton", &InputManagerEventReceiver::listButton);
}

// Gives every entry another try, for instance after its name was corrected.
void InputManagerEventReceiver::ClearFaults() {
    for (InputButton& button : listButton)
        button.isFault = false;
}

void InputManagerEventReceiver::Start() {
    ClearFaults();
}

void InputManagerEventReceiver::OnValidate() {
    ClearFaults();
}

void InputManagerEventReceiver::Update() {
    using engine::Input;
    for (std::size_t i = 0; i < listButton.size(); ++i) {
        InputButton& button = listButton[i];
        if (button.isFault)
            continue;
        // The try sits inside the loop, so a rejected name ends the work for this entry alone. The
        // mark set in the handler limits the error to one per entry until faults are cleared.
        try {
            if (Input::GetButton(button.name))
                button.onButton.Invoke();
            if (Input::GetButtonUp(button.name))
                button.onButtonUp.Invoke();
            if (Input::GetButtonDown(button.name))
                button.onButtonDown.Invoke();
            button.onAxis.Invoke(Input::GetAxis(button.name));
            button.onAxisRaw.Invoke(Input::GetAxisRaw(button.name));
        } catch (const engine::ArgumentError&) {
            button.isFault = true;
            engine::Log::Error(
                engine::Format("[{0}]Button \"{1}\" does not exist. This Button will be discarded from being check...",
                               "InputManagerEventReceiver", button.name),
                *this);
        }
    }
}

} // namespace Kestrov::Utilities
