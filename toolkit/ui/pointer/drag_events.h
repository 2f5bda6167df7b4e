#pragma once
// The event types the pointer components share: a drag as (start or previous, end or current) screen
// positions, and a drop as its screen position with the dropped object (none when nothing is held).

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_event.h"

namespace Kestrov::Utilities::Ui {

class DragEvent : public engine::SceneEvent<engine::Vector2, engine::Vector2> {};
class DropEvent : public engine::SceneEvent<engine::Vector2, engine::Ref<engine::Object>> {};

// The drag followed by the pointer components: the first pointer that begins dragging.
// Positions are screen pixels with z always 0.
struct DragProperties {
    bool isDrag = false;
    int pointerID = 0;
    engine::Vector3 startPos;
    engine::Vector3 progessivePos;
    engine::Vector3 endPos;

    engine::Vector3 dragAmount() const { return endPos - startPos; }
};

} // namespace Kestrov::Utilities::Ui
