#pragma once
// Keys, mouse and named input buttons as events. InputEventReceiver reports any key, listed keys,
// clicks, the three mouse buttons, drags (whole and frame by frame) and the scroll wheel;
// InputManagerEventReceiver reports named buttons and axes of the engine's input configuration,
// discarding (with one error each) names that are not configured.

#include "engine/input/key_code.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_event.h"
#include "foundation/events/typed_events.h"

#include <string>
#include <vector>

namespace Kestrov::Utilities {

class InputEventReceiver : public engine::Behaviour {
public:
    class MouseEvent : public engine::SceneEvent<engine::Vector2> {};
    class DragEvent : public engine::SceneEvent<engine::Vector2, engine::Vector2> {};
    struct KeyEvent {
        engine::KeyCode keycode = engine::KeyCode::None;
        engine::SceneEvent<> onKey, onKeyDown, onKeyUp;
        static void Reflect(engine::TypeBuilder<KeyEvent>& type);
    };
    struct DragProperties {
        bool isStarted = false;
        engine::Vector3 startPos;
        engine::Vector3 endPos;
        engine::Vector3 dragAmount() const { return endPos - startPos; }
    };

    static void Reflect(engine::TypeBuilder<InputEventReceiver>& type);

    engine::SceneEvent<> onKey, onKeyDown;
    MouseEvent onMouseClick, onAnyMouseDown, onAnyMouseButton, onAnyMouseUp, onMouseDrag;
    DragEvent onMouseDragStartEnd, onMouseDragStartEndContinuos;
    float scrollMultiplier = 1.0f;
    FloatEvent onMouseScroll;
    std::vector<KeyEvent> listKeyEvent;

protected:
    void Update() override;

private:
    DragProperties drag;
    DragProperties progressiveDrag;
    bool beginScroll = false;
};

class InputManagerEventReceiver : public engine::Behaviour {
public:
    struct InputButton {
        std::string name;
        bool isFault = false;
        engine::SceneEvent<> onButton, onButtonDown, onButtonUp;
        FloatEvent onAxis, onAxisRaw;
        static void Reflect(engine::TypeBuilder<InputButton>& type);
    };

    static void Reflect(engine::TypeBuilder<InputManagerEventReceiver>& type);

    std::vector<InputButton> listButton;

protected:
    void Start() override;
    void Update() override;
    void OnValidate() override;

private:
    void ClearFaults();
};

} // namespace Kestrov::Utilities
