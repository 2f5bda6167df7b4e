#pragma once
// RectTransformUtility: screen points against UI rects.
//
// A screen point is seen through `camera` (a ray from it) or, without a camera, as a screen-space
// overlay point (a ray along +z through (x, y)). The ray meets the plane of the rect; the point in the
// rect's local space is where it does. A ray parallel to the plane, or a plane behind the camera,
// gives no point.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

#include <optional>

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    RectTransformUtility() = delete;

    // The point on the rect's plane in its local space (and its distance along the ray).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    // Inside the rect: left and bottom edges included, right and top excluded.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                             const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);

    // The crossing of the screen point's ray with a plane, as a distance along the ray (negative
    // for an overlay point behind z = 0 of the plane); none when the ray runs along the plane, or
    // the plane is behind the camera.
    static std::optional<float> RayToPlane(const Vector2& screenPoint, const Camera* camera, const Vector3& planePoint,
                                           const Vector3& planeNormal, Vector3& hitPoint);
};

} // namespace engine
