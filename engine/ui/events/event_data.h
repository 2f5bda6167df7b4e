#pragma once
// The records the event system hands to handlers: BaseEventData (the used flag and the selection),
// PointerEventData (one pointer: a touch, or the mouse) and AxisEventData (a move request), and the
// RaycastResult of one hit under a pointer.
//
// Choices:
// - Pointer ids: touches keep the id the input backend gave them (0 and up); the mouse is -1 (left
//   button), -2 (right) and -3 (middle), so "negative" means "the mouse", as the toolkit assumes.
// - A handler may Use() a record; the event system itself never skips a handler because of it (the
//   handlers that care test used()).
// - Objects in the records are Refs: a handler may destroy what it is handed.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <vector>

namespace engine {

class BaseRaycaster;
class Camera;
class EventSystem;
class SceneObject;

struct RaycastResult {
    Ref<SceneObject> sceneObject;
    // Valid while that raycaster is enabled (BaseRaycaster::ActiveRaycasters); compare, don't keep.
    BaseRaycaster* module = nullptr;
    float distance = 0.0f;
    // Order of appending inside one raycast (ties keep it).
    float index = 0.0f;
    // Draw order inside the raycaster's canvas: higher is drawn later, on top.
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;

    bool isValid() const { return module != nullptr && sceneObject.IsAlive(); }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : _eventSystem(eventSystem) {}
    virtual ~BaseEventData() = default;

    bool used() const noexcept { return _used; }
    void Use() noexcept { _used = true; }
    void Reset() noexcept { _used = false; }

    EventSystem* eventSystem() const noexcept { return _eventSystem; }
    // The event system's current selection (unset without an event system).
    Ref<SceneObject> selectedObject() const;
    void SetSelectedObject(const Ref<SceneObject>& value);

private:
    EventSystem* _eventSystem;
    bool _used = false;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    using BaseEventData::BaseEventData;

    int pointerId = kMouseLeftId;
    InputButton button = InputButton::Left;
    Vector2 position;
    // Movement since the last frame this pointer was processed.
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    float clickTime = 0.0f;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    // The object under the pointer that got the enter, and every object entered (innermost first).
    Ref<SceneObject> pointerEnter;
    std::vector<Ref<SceneObject>> hovered;
    // The object that took the press (the down handler, else the click handler), the object hit at
    // the press, the object that takes the click, the object being dragged, and the last press.
    Ref<SceneObject> pointerPress;
    Ref<SceneObject> rawPointerPress;
    Ref<SceneObject> pointerClick;
    Ref<SceneObject> pointerDrag;
    Ref<SceneObject> lastPress;

    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
    // The camera of the raycaster that found the current hit, or the press hit (null for overlays,
    // and once that raycaster is disabled or gone).
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
};

} // namespace engine
