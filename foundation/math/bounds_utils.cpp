/*
 * Carries a box through a transform in either direction and computes a box's volume. Both
 * directions send two opposite corners through the transform and let BetweenCorners build a new
 * box from the results.
 */
#include "foundation/math/bounds_utils.h"

namespace Kestrov::EngineExtension::BoundsUtils {

namespace {

engine::Bounds BetweenCorners(const engine::Vector3& a, const engine::Vector3& b) {
    engine::Bounds result;
    // A rotation or a negative scale can reverse the corners' order on some axis, so the smaller
    // and larger values are picked per component.
    result.SetMinMax(engine::Vector3::Min(a, b), engine::Vector3::Max(a, b));
    return result;
}

} // namespace

float CalculateVolume(const engine::Bounds& b) {
    // Extents are half sizes, hence the doubling; their sign is kept, so (-1, 1, 1) gives -8.
    return (2.0f * b.extents.x) * (2.0f * b.extents.y) * (2.0f * b.extents.z);
}

engine::Bounds TransformBounds(const engine::Ref<engine::Transform>& t, const engine::Bounds& b) {
    const engine::Transform* transform = t.TryGet();
    if (transform == nullptr)
        return b;
    return BetweenCorners(transform->TransformPoint(b.center - b.extents),
                          transform->TransformPoint(b.center + b.extents));
}

engine::Bounds InverseTransformBounds(const engine::Ref<engine::Transform>& t, const engine::Bounds& b) {
    const engine::Transform* transform = t.TryGet();
    if (transform == nullptr)
        return b;
    return BetweenCorners(transform->InverseTransformPoint(b.center - b.extents),
                          transform->InverseTransformPoint(b.center + b.extents));
}

} // namespace Kestrov::EngineExtension::BoundsUtils
