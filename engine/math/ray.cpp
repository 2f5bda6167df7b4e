/*
 * The two-vector constructors and the direction setters normalise their input, so the distance
 * given to GetPoint is a true length however long the supplied vector was.
 */
#include "engine/math/ray.h"

namespace engine {

Ray::Ray(const Vector3& origin, const Vector3& direction) : _origin(origin), _direction(direction.normalized()) {}

void Ray::SetDirection(const Vector3& value) {
    _direction = value.normalized();
}

Ray2D::Ray2D(const Vector2& origin, const Vector2& direction) : _origin(origin), _direction(direction.normalized()) {}

void Ray2D::SetDirection(const Vector2& value) {
    _direction = value.normalized();
}

} // namespace engine
