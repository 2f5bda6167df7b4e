/*
 * Finds the 2D colliders under a pointer by casting the camera's ray onto the plane z = 0 and
 * asking the physics for what overlaps that point. Each live collider not behind the ray's origin
 * is appended as a RaycastResult, in the order the physics returns them; nothing is sorted here.
 * Without an active camera whose pixel rect contains the pointer, the results stay untouched.
 */
#include "engine/ui/events/physics2d_raycaster.h"

#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/reflect/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas/sorting_layers.h"
#include "engine/ui/events/event_data.h"

#include <cmath>

namespace engine {

Physics2DRaycaster::Physics2DRaycaster() = default;
Physics2DRaycaster::~Physics2DRaycaster() = default;

void Physics2DRaycaster::Reflect(TypeBuilder<Physics2DRaycaster>& type) {
    type.Base<Behaviour>().Field("_eventMask", &Physics2DRaycaster::_eventMask);
}

Camera* Physics2DRaycaster::eventCamera() const {
    return GetComponent<Camera>().TryGet();
}

void Physics2DRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    const Camera* camera = eventCamera();
    if (camera == nullptr || !camera->isActiveAndEnabled() || !camera->pixelRect().Contains(eventData.position))
        return;
    const Ray ray = camera->ScreenPointToRay(Vector3(eventData.position.x, eventData.position.y, 0.0f));
    const Vector3 direction = ray.direction();
    // A ray almost parallel to the plane has no usable crossing, and both divisions by direction.z
    // below would blow up.
    if (std::fabs(direction.z) < 1e-6f)
        return;
    // Solves origin.z + t * direction.z = 0 for t: an origin at z = -10 with direction.z = 1 gives
    // t = 10.
    const Vector3 onPlane = ray.GetPoint(-ray.origin().z / direction.z);
    const int mask = _eventMask & camera->cullingMask();
    for (const Ref<Collider2D>& collider : Physics2D::OverlapPointAll(Vector2(onPlane.x, onPlane.y), mask)) {
        const Collider2D* c = collider.TryGet();
        if (c == nullptr)
            continue;
        // The same equation for the collider's own depth: from z = -10 with direction.z = 1, a
        // collider at z = 5 is at distance 15. A negative result lies behind the origin.
        const float distance = (c->transform().position().z - ray.origin().z) / direction.z;
        if (distance < 0.0f)
            continue;
        RaycastResult result;
        result.sceneObject = Ref<SceneObject>(&c->sceneObject());
        result.module = this;
        result.distance = distance;
        // This is the ray's point at the collider's depth, so under a slanted ray its x and y
        // differ from the point tested for overlap.
        result.worldPosition = ray.GetPoint(distance);
        result.worldNormal = Vector3::back;
        result.screenPosition = eventData.position;
        if (const Ref<Renderer> renderer = c->GetComponent<Renderer>()) {
            result.sortingLayer = SortingLayers::ValueOf(renderer->sortingLayerName());
            result.sortingOrder = renderer->sortingOrder();
        }
        results.push_back(std::move(result));
    }
}

} // namespace engine
