/*
 * Does per-component vector arithmetic, squared-distance tests and conversions between float and
 * integer vectors. The distance tests and the stepping functions reduce their vectors to floats
 * and share the helpers in the unnamed namespace, so a change to a helper reaches the 2D and the
 * 3D forms together. The object form of IsReachedPosition first finds a transform and then relies
 * on the Vector3 form.
 */
#include "foundation/math/vector_utilities.h"

#include "engine/base/numeric.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Kestrov::EngineExtension::VectorUtilities {

namespace {

// Comparing squares avoids a square root but drops the sign of distance, so -6 acts like 6. A NaN
// fails both tests and ends as 0.
int CompareSquared(float squaredDistance, float distance) {
    const float limit = distance * distance;
    if (squaredDistance < limit)
        return -1;
    if (squaredDistance > limit)
        return 1;
    return 0;
}

// Without the clamp a distance of -6 would square to 36 and reach a point 5 away. The test is
// written so that NaN, too, falls to the 0 branch.
bool WithinSquared(float squaredDistance, float distance) {
    const float clamped = distance > 0.0f ? distance : 0.0f;
    return squaredDistance <= clamped * clamped;
}

// Returning `to` itself makes arrival exact, with no rounding error or overshoot. A negative
// maxDelta never passes the first test, so the value steps away even from a target it already
// equals: 0 towards 0 by -1 gives -1.
float MoveElement(float from, float to, float maxDelta) {
    const float difference = to - from;
    if (std::fabs(difference) <= maxDelta)
        return to;
    return from + maxDelta * (difference >= 0.0f ? 1.0f : -1.0f);
}

} // namespace

engine::Vector3 Reverse(const engine::Vector3& v) {
    return {1.0f / v.x, 1.0f / v.y, 1.0f / v.z};
}

engine::Vector2 Reverse(const engine::Vector2& v) {
    return {1.0f / v.x, 1.0f / v.y};
}

engine::Vector3 ScaleReverse(const engine::Vector3& lhs, const engine::Vector3& rhs) {
    return engine::Vector3::Scale(lhs, Reverse(rhs));
}

engine::Vector2 ScaleReverse(const engine::Vector2& lhs, const engine::Vector2& rhs) {
    return engine::Vector2::Scale(lhs, Reverse(rhs));
}

// The raw difference is handed over; the ray's constructor turns it into the unit or zero
// direction.
engine::Ray LineToRay(const engine::Vector3& startPoint, const engine::Vector3& endPoint) {
    return {startPoint, endPoint - startPoint};
}

engine::Ray2D LineToRay(const engine::Vector2& startPoint, const engine::Vector2& endPoint) {
    return {startPoint, endPoint - startPoint};
}

int VectorDistanceCompare(const engine::Vector3& vec1, const engine::Vector3& vec2, float distance) {
    return CompareSquared((vec1 - vec2).sqrMagnitude(), distance);
}

int VectorDistanceCompare(const engine::Vector2& vec1, const engine::Vector2& vec2, float distance) {
    return CompareSquared((vec1 - vec2).sqrMagnitude(), distance);
}

bool IsReachedPosition(const engine::Vector3& lhs, const engine::Vector3& rhs, float distance) {
    return WithinSquared((lhs - rhs).sqrMagnitude(), distance);
}

bool IsReachedPosition(const engine::Vector2& lhs, const engine::Vector2& rhs, float distance) {
    return WithinSquared((lhs - rhs).sqrMagnitude(), distance);
}

bool IsReachedPosition(engine::detail::ObjectArg obj, const engine::Vector3& pos, float distance) {
    const engine::detail::ControlBlock* block = obj.Block();
    // Covers both a null argument, which has no block, and a destroyed object, whose block no
    // longer points to one.
    if (block == nullptr || block->object == nullptr)
        return false;
    // Stays null when neither cast below matches, which the return turns into false.
    const engine::Transform* transform = nullptr;
    if (const auto* component = dynamic_cast<const engine::Component*>(block->object)) {
        transform = &component->transform();
    } else if (const auto* sceneObject = dynamic_cast<const engine::SceneObject*>(block->object)) {
        transform = &sceneObject->transform();
    }
    return transform != nullptr && IsReachedPosition(transform->position(), pos, distance);
}

engine::Vector3 MoveElementTowards(const engine::Vector3& from, const engine::Vector3& to, float maxDelta) {
    return {MoveElement(from.x, to.x, maxDelta), MoveElement(from.y, to.y, maxDelta),
            MoveElement(from.z, to.z, maxDelta)};
}

engine::Vector2 MoveElementTowards(const engine::Vector2& from, const engine::Vector2& to, float maxDelta) {
    return {MoveElement(from.x, to.x, maxDelta), MoveElement(from.y, to.y, maxDelta)};
}

// Relies on the implicit widening conversion; a float holds integers exactly only up to 2^24, so
// larger components may be rounded.
engine::Vector3 ToVector3(const engine::Vector3Int& value) {
    return value;
}

engine::Vector2 ToVector2(const engine::Vector2Int& value) {
    return value;
}

engine::Vector3Int ToVector3Int(const engine::Vector3& value) {
    return {engine::SaturatingCast<int>(value.x), engine::SaturatingCast<int>(value.y),
            engine::SaturatingCast<int>(value.z)};
}

engine::Vector2Int FloorToVector2Int(const engine::Vector2& value) {
    return engine::Vector2Int::FloorToInt(value);
}

engine::Vector2Int CeilToVector2Int(const engine::Vector2& value) {
    return engine::Vector2Int::CeilToInt(value);
}

engine::Vector2Int RoundToVector2Int(const engine::Vector2& value) {
    return engine::Vector2Int::RoundToInt(value);
}

} // namespace Kestrov::EngineExtension::VectorUtilities
