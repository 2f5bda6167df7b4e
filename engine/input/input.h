#pragma once
// Input: this frame's touches, mouse, keys, named axes and the one logical pointer, sampled once at
// the start of the frame (the World's input hook) from the input backend.
//
// Choices:
// - The backend is chosen once for the run (SetBackend); a use before that takes the recording
//   backend, so headless runs and tests need no set-up. The state attaches its sampling hook to
//   the current World on first use (any read, SetBackend, Recording()); when that first use falls
//   inside a frame it samples at once, so the frame still sees its input. Every frame is sampled
//   at most once. Other input hooks (the UI event system) call EnsureAttached() before adding
//   theirs, so they run after the sample.
// - A frame sees at most one press or release of each finger, button and key: the sample takes the
//   backend's events in order and stops before an event that would undo a change already made this
//   frame; that event and all after it wait for the next frame. A tap injected as press and release
//   before one frame is therefore a press in one frame and a release in the next.
// - The pointer merges touch and the primary mouse button: a press of either (a finger going down,
//   or mouse button 0) takes the free pointer, touches first in list order, and keeps it until that
//   finger or button comes up (or the finger is cancelled); while it is taken, other fingers and the
//   mouse do not move it. A press that comes in the frame the pointer is let go takes it in the next
//   frame. Its id is the finger id for a touch and -1 for the mouse (the UI's mouse pointer id).
//   Without an owner it follows the mouse position.
// - Touches are listed in the order they went down.
// - Named axes: a table (defaults below; SetAxes replaces it). A key axis reads +1 / -1 while its
//   positive / negative keys are held (GetAxisRaw); GetAxis moves toward that at `sensitivity` per
//   real second and back to 0 at `gravity`, jumping to 0 first when the direction turns. The scroll
//   axis reads the wheel's vertical change of this frame times `sensitivity`. As a button, an axis is
//   held while any of its keys is held. An unknown name throws ArgumentError.
//   Defaults: "Horizontal" (right/left arrows, D/A), "Vertical" (up/down arrows, W/S), "Submit"
//   (Return, Space), "Cancel" (Escape), "Mouse ScrollWheel".
// - Main thread only. ResetForTesting() drops the backend, the state and the axis table; it is
//   registered with StaticResets on first use.

#include "engine/input/fwd.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PointerSource { None, Mouse, Touch };

struct PointerState {
    static constexpr int kMousePointerId = -1;

    // Pressed in this frame / held now (from the press frame to the frame before the release) /
    // released in this frame.
    bool wentDown = false;
    bool held = false;
    bool wentUp = false;
    // Pixels from the bottom-left of the screen; in the release frame, where it was let go.
    Vector2 position;
    // The change of position since the previous frame; zero in the press frame.
    Vector2 delta;
    // The source that holds the pointer (in the release frame, the one that let go).
    PointerSource source = PointerSource::None;
    // The finger id, or kMousePointerId.
    int id = kMousePointerId;
};

enum class InputAxisSource { Keys, ScrollWheel };

struct InputAxis {
    std::string name;
    InputAxisSource source = InputAxisSource::Keys;
    KeyCode positive = KeyCode::None;
    KeyCode negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    float sensitivity = 5.0f;
    float gravity = 5.0f;
};

class Input {
public:
    // The pointer.
    static const PointerState& pointer();
    static bool GetPointerDown() { return pointer().wentDown; }
    static bool GetPointer() { return pointer().held; }
    static bool GetPointerUp() { return pointer().wentUp; }
    static Vector2 pointerPosition() { return pointer().position; }

    // Touches.
    static int touchCount();
    static const std::vector<Touch>& touches();
    // ArgumentOutOfRangeError("index") outside 0..touchCount() - 1.
    static Touch GetTouch(int index);

    // Mouse. Buttons 0..6 (ArgumentOutOfRangeError("button") otherwise); 0 is the primary one.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Keys (mouse buttons included as Mouse0..Mouse6).
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Some key or mouse button is held / was pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();

    // Named axes and buttons (ArgumentError for an unknown name).
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    static bool GetButton(std::string_view buttonName);
    static bool GetButtonDown(std::string_view buttonName);
    static bool GetButtonUp(std::string_view buttonName);
    static const std::vector<InputAxis>& axes();
    // ArgumentError for an empty or repeated name.
    static void SetAxes(std::vector<InputAxis> axes);
    static std::vector<InputAxis> DefaultAxes();

    // The backend. SetBackend: InvalidOperationError when one was chosen already (by SetBackend or
    // by a use), ArgumentNullError("backend") for null.
    static void SetBackend(std::unique_ptr<InputBackend> backend);
    static InputBackend& Backend();
    // The recording backend (InvalidOperationError when another one was set).
    static RecordingInputBackend& Recording();

    // Attaches the sampling hook to the current World (nothing without one, or when attached).
    static void EnsureAttached();

    static void ResetForTesting();
};

} // namespace engine
