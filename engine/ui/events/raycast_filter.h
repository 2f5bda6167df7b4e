#pragma once
// ICanvasRaycastFilter: a component that may refuse a pointer hit on its object's graphics and on
// those of its descendants (masks: a point outside the mask; the focus overlay: a point inside the
// cut-out). The graphic raycaster asks every enabled filter from the hit graphic up to its canvas.

#include "engine/math/vector2.h"

namespace engine {

class Camera;

class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

} // namespace engine
