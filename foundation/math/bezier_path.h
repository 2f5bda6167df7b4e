#pragma once
// BezierPath: a list of 3D points (created empty) with quadratic Bezier evaluation.
//
// Choices:
// - It is the list itself (a std::vector of points), as the original class is one, so every list
//   operation applies. It adds no state, so it is never deleted through the base.
// - Indices outside the list are ArgumentOutOfRangeError("index"), the list's own error, checked in
//   the order the points are read.

#include "engine/math/vector3.h"

#include <vector>

namespace Kestrov::EngineExtension {

class BezierPath : public std::vector<engine::Vector3> {
public:
    using std::vector<engine::Vector3>::vector;

    // (1 - t)^2 p0 + 2t(1 - t) p1 + t^2 p2, with t clamped to [0, 1].
    static engine::Vector3 GetPoint(const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2,
                                    float t);
    // 2(1 - t)(p1 - p0) + 2t(p2 - p1); t is not clamped.
    static engine::Vector3 GetFirstDerivative(const engine::Vector3& p0, const engine::Vector3& p1,
                                              const engine::Vector3& p2, float t);

    // 0 points: zero; 1: point 0; 2: the line between them at clamp01(t), whatever the indices. From 3
    // points: point index1 when index1 == index2; for index1 0 the curve through points 0, index2 and
    // min(index2 + 1, n - 1); otherwise the curve through points index1 - 1, index1 and index2.
    engine::Vector3 GetPointAlongPath(int index1, int index2, float t) const;

private:
    const engine::Vector3& PointAt(int index) const;
};

} // namespace Kestrov::EngineExtension
