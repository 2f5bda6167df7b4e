/*
 * Clamps points into a box held in local space, one axis at a time. World points are taken into
 * local space, clamped there and transformed back, so margins are in local units and scale with
 * the transform.
 */
#include "game/store_day/camera/camera_area.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Velmont::Stockvale {

namespace {

float ClampAxis(float v, float c, float a, float e) {
    e = std::max(e, 0.0f);
    // With centre 0, half-size 4 and margin 1, the value 10 becomes 3; a margin of 4 or more gives
    // 0. Returning early also keeps the lower bound below the upper one, which std::clamp
    // requires.
    if (2.0f * e >= 2.0f * a)
        return c;
    return std::clamp(v, c - a + e, c + a - e);
}

} // namespace

void CameraArea::Reflect(engine::TypeBuilder<CameraArea>& type) {
    type.Base<engine::Behaviour>().Field("_localArea", &CameraArea::_localArea);
}

engine::Bounds CameraArea::Area() const {
    const engine::Vector3 min = transform().TransformPoint(_localArea.min());
    const engine::Vector3 max = transform().TransformPoint(_localArea.max());
    engine::Bounds area;
    area.center = (min + max) * 0.5f;
    area.extents = (max - min) * 0.5f;
    return area;
}

engine::Vector3 CameraArea::Center() const {
    return transform().TransformPoint(_localArea.center);
}

engine::Vector3 CameraArea::ClampLocalPosition(const engine::Vector3& position, const engine::Vector3& extend) const {
    const engine::Vector3& c = _localArea.center;
    const engine::Vector3& a = _localArea.extents;
    return engine::Vector3(ClampAxis(position.x, c.x, a.x, extend.x), ClampAxis(position.y, c.y, a.y, extend.y),
                           ClampAxis(position.z, c.z, a.z, extend.z));
}

engine::Vector3 CameraArea::ClampWorldPosition(const engine::Vector3& position, const engine::Vector3& extend) const {
    return transform().TransformPoint(ClampLocalPosition(transform().InverseTransformPoint(position), extend));
}

} // namespace Velmont::Stockvale
