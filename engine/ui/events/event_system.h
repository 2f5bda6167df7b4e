#pragma once
// EventSystem: the one object that owns the UI's current selection and dispatches pointer and
// navigation events to the handler roles (event_handlers.h) in frame-loop step 1.
//
// Choices:
// - EventSystem::current() is the first enabled event system (in order of enabling). It reads the
//   pointers from its pointer source each frame (the input library's by default, which a test feeds
//   through the injecting backend) and hands them to its PointerInputModule (see there for the
//   order of the handler calls), then sends update-selected to the selected object.
// - Raycast results from every enabled raycaster are merged in one fixed order; the first is the
//   object under the pointer:
//     1. hits of screen-space overlay canvases before hits seen through a camera; overlays among
//        themselves by canvas sorting order, highest first; camera hits of different cameras by
//        camera depth, highest (drawn last) first;
//     2. sorting layer, the later-drawn layer first;
//     3. order in layer, highest first;
//     4. within one raycaster, depth (drawing order), highest first;
//     5. distance along the pointer's ray, nearest first;
//     6. the order the raycasters gave them.
// - SetSelectedGameObject sends deselect to the old selection and select to the new one; a selection
//   made from inside those handlers is refused with an error in the log.
// - pixelDragThreshold: how far (pixels) a pointer moves from its press before a drag begins.

#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/ui/events/event_data.h"
#include "engine/ui/events/pointer_input_module.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;

class EventSystem : public Behaviour {
public:
    // Fills the pointers of this frame.
    using PointerSource = std::function<void(std::vector<PointerInput>&)>;

    EventSystem();
    ~EventSystem() override;

    static void Reflect(TypeBuilder<EventSystem>& type);

    static EventSystem* current();

    const Ref<SceneObject>& firstSelectedGameObject() const noexcept { return _firstSelected; }
    void SetFirstSelectedGameObject(Ref<SceneObject> value) { _firstSelected = std::move(value); }
    bool sendNavigationEvents() const noexcept { return _sendNavigationEvents; }
    void SetSendNavigationEvents(bool value) { _sendNavigationEvents = value; }
    int pixelDragThreshold() const noexcept { return _dragThreshold; }
    // ArgumentOutOfRangeError("value") when negative.
    void SetPixelDragThreshold(int value);

    // The selected object (unset when none, or when it was destroyed).
    Ref<SceneObject> currentSelectedGameObject() const;
    bool alreadySelecting() const noexcept { return _selecting; }
    void SetSelectedGameObject(const Ref<SceneObject>& selected, BaseEventData* eventData = nullptr);

    // Every hit under the pointer's position, in the order above.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (the mouse by default) is over an object that got its enter.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseLeftId) const;
    const PointerInputModule& inputModule() const noexcept { return _module; }

    // Replaces where the pointers come from (null: the input library's, with its navigation keys).
    void SetPointerSource(PointerSource source);
    // One dispatch pass over these pointers (what the frame hook does with the source's pointers),
    // then update-selected to the selection; true when the selection used that event.
    bool ProcessPointers(const std::vector<PointerInput>& pointers);
    // Navigation requests for the selected object (the keys of the input backend, or a caller's).
    bool SendSubmit();
    bool SendCancel();
    bool SendMove(const Vector2& moveVector);

    // Orders two hits as RaycastAll does (true: a comes first).
    static bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    // Frame-loop step 1 for the current event system.
    void Tick();

    Ref<SceneObject> _firstSelected;
    bool _sendNavigationEvents = true;
    int _dragThreshold = 10;
    Ref<SceneObject> _selected;
    bool _selecting = false;
    PointerSource _source;
    PointerInputModule _module;
    std::vector<PointerInput> _frame;
};

} // namespace engine
