/*
 * Maps screen points onto the plane of a UI rect and world points back to the screen. The
 * containment test asks for a local point, which needs a world point, which comes from the ray and
 * plane crossing in RayToPlane; a miss there travels back up as false. With a null camera, screen
 * pixels and world x and y are the same numbers.
 */
#include "engine/ui/canvas/rect_transform_utility.h"

#include "engine/math/ray.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"

#include <cmath>

namespace engine {

std::optional<float> RectTransformUtility::RayToPlane(const Vector2& screenPoint, const Camera* camera,
                                                      const Vector3& planePoint, const Vector3& planeNormal,
                                                      Vector3& hitPoint) {
    Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    Vector3 direction = Vector3::forward;
    if (camera != nullptr) {
        const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
        origin = ray.origin();
        direction = ray.direction();
    }
    // Near zero the ray runs along the plane, and the division below would blow up.
    const float denominator = Vector3::Dot(direction, planeNormal);
    if (std::fabs(denominator) < 1e-6f)
        return std::nullopt;
    // For an overlay point over a plane at z = 5 with normal (0, 0, -1), this is -5 / -1 = 5;
    // flipping the normal changes both signs and not the result.
    const float distance = Vector3::Dot(planePoint - origin, planeNormal) / denominator;
    // Without a camera a negative distance is kept, since an overlay rect may lie at z below 0 and
    // still be hit.
    if (camera != nullptr && distance < 0.0f)
        return std::nullopt;
    hitPoint = origin + direction * distance;
    return distance;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    return RayToPlane(screenPoint, camera, rect.position(), rect.rotation() * Vector3::back, worldPoint).has_value();
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector3 world;
    // On a miss localPoint keeps the caller's value.
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world))
        return false;
    const Vector3 local = rect.InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (camera == nullptr)
        return Vector2(worldPoint.x, worldPoint.y);
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return Vector2(screen.x, screen.y);
}

} // namespace engine
