#pragma once
// PointerInputModule: turns each frame's pointer states into handler calls, for the event system.
//
// Per pointer and frame, in this order:
//   1. raycast at its position (EventSystem::RaycastAll); the first hit is the object under it;
//   2. enter/exit: the objects from the old hit up to (not including) the ancestor it shares with
//      the new one get exit, innermost first; then the new hit and its ancestors up to that ancestor
//      get enter, innermost first;
//   3. press: the selection is cleared unless the select handler above the hit is the selected
//      object; down goes to the nearest down handler above the hit (its object is the press; without
//      one, the nearest click handler's object); the nearest click handler and the nearest drag
//      handler are noted, and the drag handler gets initialize-potential-drag;
//   4. drag, while held (and on the release frame): once the pointer has moved pixelDragThreshold
//      pixels from the press, begin-drag, then drag on every frame it moves; when the drag handler is
//      not the pressed object, that object gets up and can no longer be clicked;
//   5. release: up to the pressed object; click when the click handler above the object now under
//      the pointer is the one noted at the press (and no drag took the press away); drop to the
//      nearest drop handler above the object under the pointer when a drag was on; then end-drag;
//      a touch then exits everything it entered and is forgotten;
//   6. scroll to the nearest scroll handler above the hit.
// Clicks within 0.3 s (unscaled) on the same object count up clickCount.

#include "engine/math/vector2.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class EventSystem;
class PointerEventData;
class SceneObject;
template <class T>
class Ref;

// One pointer's state in one frame, as the input backend reports it.
struct PointerInput {
    // Touches: 0 and up; the mouse: PointerEventData::kMouseLeftId (and the other buttons' ids).
    int pointerId = -1;
    Vector2 position;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    bool held = false;
    Vector2 scrollDelta;
};

class PointerInputModule {
public:
    static constexpr float kDoubleClickTime = 0.3f;

    PointerInputModule();
    ~PointerInputModule();
    PointerInputModule(const PointerInputModule&) = delete;
    PointerInputModule& operator=(const PointerInputModule&) = delete;

    void Process(EventSystem& eventSystem, const std::vector<PointerInput>& pointers);
    // The state kept for a pointer, or null.
    const PointerEventData* GetPointerData(int pointerId) const;
    // Sends exit for everything every pointer entered and forgets all pointers.
    void Clear();

private:
    void ProcessPointer(EventSystem& eventSystem, PointerEventData& data, const PointerInput& input);
    void Press(EventSystem& eventSystem, PointerEventData& data, const Ref<SceneObject>& over);
    void Drag(EventSystem& eventSystem, PointerEventData& data);
    void Release(PointerEventData& data, const Ref<SceneObject>& over);
    static void HandlePointerExitAndEnter(PointerEventData& data, const Ref<SceneObject>& newEnter);

    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
};

} // namespace engine
