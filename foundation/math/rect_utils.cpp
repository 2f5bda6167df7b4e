/*
 * Carries two opposite corners of a rectangle through a transform, in either direction, and builds
 * an upright rectangle from where they land.
 */
#include "foundation/math/rect_utils.h"

#include <algorithm>

namespace Kestrov::EngineExtension::RectUtils {

namespace {

// A mirroring or turning transform can swap the corners' order, so each axis is sorted on its own
// to keep width and height from going negative; z is dropped.
engine::Rect BetweenCorners(const engine::Vector3& a, const engine::Vector3& b) {
    return engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

} // namespace

engine::Rect TransformRect(const engine::Ref<engine::Transform>& t, const engine::Rect& r) {
    // Resolved once and tested before use, so an empty or destroyed reference is not dereferenced.
    const engine::Transform* transform = t.TryGet();
    if (transform == nullptr)
        return r;
    return BetweenCorners(transform->TransformPoint({r.xMin(), r.yMin(), 0.0f}),
                          transform->TransformPoint({r.xMax(), r.yMax(), 0.0f}));
}

engine::Rect InverseTransformRect(const engine::Ref<engine::Transform>& t, const engine::Rect& r) {
    const engine::Transform* transform = t.TryGet();
    if (transform == nullptr)
        return r;
    return BetweenCorners(transform->InverseTransformPoint({r.xMin(), r.yMin(), 0.0f}),
                          transform->InverseTransformPoint({r.xMax(), r.yMax(), 0.0f}));
}

} // namespace Kestrov::EngineExtension::RectUtils
