#pragma once
// Where the event system's pointers and navigation keys come from by default: the input library's
// state of this frame (sampled at frame-loop step 1, before the event system runs).
//
// - Touches are the pointers while any finger is listed (their finger ids); otherwise the mouse:
//   the left button as pointer -1, the right and middle buttons as -2 and -3 while they are used.
//   The left-button pointer takes part from the first frame the mouse moves, scrolls or presses,
//   so a touch-only run gets no hover from a mouse that was never there.
// - Navigation: the "Submit" and "Cancel" buttons going down, and "Horizontal" / "Vertical" going
//   down (a move by their raw axes).

#include "engine/ui/events/pointer_input_module.h"

#include <vector>

namespace engine {

class EventSystem;

namespace detail {

void ReadInputPointers(std::vector<PointerInput>& pointers, bool mouseSeen);
void SendInputNavigation(EventSystem& eventSystem);

} // namespace detail
} // namespace engine
