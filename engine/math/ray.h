#pragma once
// Ray and Ray2D: a half-line given by an origin and a unit direction (3D and 2D).
//
// Choices:
// - The direction is normalised on construction and on every write, as the original's; a direction
//   of magnitude 1e-5 or less becomes the zero vector (Vector3::normalized's rule), so a ray between
//   two equal points has no direction.
// - The fields are private behind lower-case accessors, because a public direction field could be
//   written unnormalised.

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Ray {
public:
    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction);

    constexpr Vector3 origin() const { return _origin; }
    constexpr void SetOrigin(const Vector3& value) { _origin = value; }
    constexpr Vector3 direction() const { return _direction; }
    void SetDirection(const Vector3& value);
    // origin + direction x distance.
    constexpr Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction;
};

class Ray2D {
public:
    constexpr Ray2D() = default;
    Ray2D(const Vector2& origin, const Vector2& direction);

    constexpr Vector2 origin() const { return _origin; }
    constexpr void SetOrigin(const Vector2& value) { _origin = value; }
    constexpr Vector2 direction() const { return _direction; }
    void SetDirection(const Vector2& value);
    constexpr Vector2 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector2 _origin;
    Vector2 _direction;
};

} // namespace engine
