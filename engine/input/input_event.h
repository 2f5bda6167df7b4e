#pragma once
// InputEvent: one thing a device reported, as a backend hands it to the input state. Positions are
// pixels from the bottom-left of the screen.

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        MouseMove,
        MouseDown,
        MouseUp,
        Scroll,
        KeyDown,
        KeyUp
    };

    Kind kind = Kind::MouseMove;
    // The finger (touches) or the button 0..6 (mouse).
    int id = 0;
    // Touches and mouse moves: the position; Scroll: the wheel's change (y up, x right).
    Vector2 position;
    KeyCode key = KeyCode::None; // KeyDown, KeyUp

    static InputEvent ForTouch(Kind kind, int finger, const Vector2& position) { return {kind, finger, position}; }
    static InputEvent ForMouse(Kind kind, int button, const Vector2& position) { return {kind, button, position}; }
    static InputEvent ForScroll(const Vector2& delta) { return {Kind::Scroll, 0, delta}; }
    static InputEvent ForKey(Kind kind, KeyCode key) { return {kind, 0, Vector2(), key}; }
};

} // namespace engine
