/*
 * Grows, queries and formats an axis-aligned box stored as centre and extents. Most of the work is
 * done on the min and max corners: Encapsulate widens them and writes back through SetMinMax, and
 * the queries compare or clamp against them axis by axis.
 */
#include "engine/math/bounds.h"

#include "engine/base/culture.h"
#include "engine/math/mathf.h"

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

// Two opposite corners are enough, because the box is aligned with the axes.
void Bounds::Encapsulate(const Bounds& bounds) {
    Encapsulate(bounds.center - bounds.extents);
    Encapsulate(bounds.center + bounds.extents);
}

void Bounds::Expand(float amount) {
    // Extents reach both ways from the centre, so an amount of 2 moves each face by 1.
    const float half = amount * 0.5f;
    extents += Vector3{half, half, half};
}

void Bounds::Expand(const Vector3& amount) {
    extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& bounds) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = bounds.min();
    const Vector3 otherHi = bounds.max();
    // A gap on a single axis separates the boxes, so the ranges must overlap on all three.
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y), Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(const Vector3& point) const {
    // Clamping leaves an inside point unchanged, hence 0. With x from 0 to 2, a point 3 beyond the
    // face gives 9.
    return (ClosestPoint(point) - point).sqrMagnitude();
}

std::string Bounds::ToString() const {
    return FormatValue(*this, {}, Culture::Invariant());
}

std::string Bounds::ToString(std::string_view format) const {
    return FormatValue(*this, format, Culture::Invariant());
}

std::string FormatValue(const Bounds& value, std::string_view format, const Culture& culture) {
    return "Center: " + FormatValue(value.center, format, culture) +
           ", Extents: " + FormatValue(value.extents, format, culture);
}

} // namespace engine
