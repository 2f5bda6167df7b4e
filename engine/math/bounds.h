#pragma once
// Bounds: an axis-aligned box given by its centre and extents (half its size). See fwd.h for the module-wide choices.
//
// Choices:
// - The two-argument constructor takes the centre and the full size, as the original's.
// - Contains and Intersects include the faces (a point on a face is inside; boxes that touch intersect).
// - == compares centre and extents with Vector3's approximate ==.

#include "engine/math/vector3.h"

#include <string>
#include <string_view>

namespace engine {

class Culture;

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& centerValue, const Vector3& size) : center(centerValue), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetSize(const Vector3& value) { extents = value * 0.5f; }
    constexpr void SetMinMax(const Vector3& minValue, const Vector3& maxValue) {
        extents = (maxValue - minValue) * 0.5f;
        center = minValue + extents;
    }
    constexpr void SetMin(const Vector3& value) { SetMinMax(value, max()); }
    constexpr void SetMax(const Vector3& value) { SetMinMax(min(), value); }

    // Grows the box to include the point (or the other box).
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    // Grows the size by amount along each axis (the extents by half of it).
    void Expand(float amount);
    void Expand(const Vector3& amount);
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& bounds) const;
    // The point itself when inside, else the nearest point on the box.
    Vector3 ClosestPoint(const Vector3& point) const;
    // The squared distance from the point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;
    constexpr bool ExactlyEquals(const Bounds& other) const {
        return center.ExactlyEquals(other.center) && extents.ExactlyEquals(other.extents);
    }

    // "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)", invariant culture.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
};

constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}

std::string FormatValue(const Bounds& value, std::string_view format, const Culture& culture);

} // namespace engine
