/*
 * Evaluates quadratic Bezier curves, from three given control points or from three points that a
 * pair of indices picks out of the list. GetPointAlongPath deals with short lists and equal
 * indices first, then reads its control points through PointAt, which checks their range, and
 * passes them to GetPoint. None of these methods changes the list.
 */
#include "foundation/math/bezier_path.h"

#include "engine/base/error.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cstddef>

namespace Kestrov::EngineExtension {

engine::Vector3 BezierPath::GetPoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                     float t) {
    t = engine::Mathf::Clamp01(t);
    const float oneMinusT = 1.0f - t;
    // The three weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
    return oneMinusT * oneMinusT * p0 + 2.0f * oneMinusT * t * p1 + t * t * p2;
}

engine::Vector3 BezierPath::GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                               const engine::Vector3& p2, float t) {
    return 2.0f * (1.0f - t) * (p1 - p0) + 2.0f * t * (p2 - p1);
}

engine::Vector3 BezierPath::GetPointAlongPath(int index1, int index2, float t) const {
    const int n = static_cast<int>(size());
    if (n == 0)
        return engine::Vector3::zero;
    if (n == 1)
        return PointAt(0);
    if (n == 2)
        return PointAt(0) + (PointAt(1) - PointAt(0)) * engine::Mathf::Clamp01(t);
    if (index1 == index2)
        return PointAt(index1);
    if (index1 == 0) {
        // index2 is checked before index2 + 1 is formed.
        const engine::Vector3& end = PointAt(index2);
        // With four points and index2 = 3, index2 + 1 is cut back to 3, so the last point is both
        // control point and end point.
        return GetPoint(PointAt(0), end, PointAt(std::min(index2 + 1, n - 1)), t);
    }
    // index1 is checked before index1 - 1 is formed, which cannot overflow then.
    const engine::Vector3& middle = PointAt(index1);
    // At t = 0 this gives point index1 - 1, not point index1, which only pulls the curve towards
    // itself as its control point.
    return GetPoint(PointAt(index1 - 1), middle, PointAt(index2), t);
}

const engine::Vector3& BezierPath::PointAt(int index) const {
    // A negative index is turned away before the cast, which would otherwise wrap it to a huge
    // unsigned value.
    if (index < 0 || static_cast<std::size_t>(index) >= size())
        throw engine::ArgumentOutOfRangeError(
            "index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    return (*this)[static_cast<std::size_t>(index)];
}

} // namespace Kestrov::EngineExtension
