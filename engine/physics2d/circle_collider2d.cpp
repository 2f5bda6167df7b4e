/*
 * Describes a circle by one radius around the inherited offset; a new radius is checked, stored
 * and then announced through ShapeChanged.
 */
#include "engine/physics2d/circle_collider2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/collider_shape2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <cmath>

namespace engine {

CircleCollider2D::CircleCollider2D() = default;
CircleCollider2D::~CircleCollider2D() = default;

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& type) {
    type.Base<Collider2D>().Field("_radius", &CircleCollider2D::_radius);
}

void CircleCollider2D::SetRadius(float value) {
    // NaN needs the isfinite test, since NaN < 0 is false; zero is accepted.
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeError("value");
    _radius = value;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(detail::ColliderShape2D& shape) const {
    // Reflection can store a negative radius, so -0.5 builds the same circle as 0.5.
    shape.AddCircle(offset(), std::fabs(_radius));
}

} // namespace engine
