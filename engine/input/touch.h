#pragma once
// Touch: one finger on the screen as the frame's input state shows it.
//
// A finger is listed from the frame it goes down (Began) to the frame it comes up (Ended) or the
// system takes it away (Canceled), both included; in between it is Moved in a frame where its
// position changed and Stationary otherwise.

#include "engine/math/vector2.h"
#include "engine/reflect/enum_info.h"

namespace engine {

ENGINE_ENUM(TouchPhase, Began, Moved, Stationary, Ended, Canceled)

struct Touch {
    int fingerId = 0;
    // Pixels from the bottom-left of the screen.
    Vector2 position;
    // The change of position since the previous frame; zero in the Began frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

} // namespace engine
