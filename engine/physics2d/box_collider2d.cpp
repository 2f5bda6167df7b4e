/*
 * Keeps a box's size and edge radius and turns them into a four-point outline on demand. Each
 * setter checks its input before storing, so a throw leaves the old shape in force, then calls
 * ShapeChanged so that the physics world knows to call for a new outline.
 */
#include "engine/physics2d/box_collider2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/collider_shape2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <cmath>

namespace engine {

BoxCollider2D::BoxCollider2D() = default;
BoxCollider2D::~BoxCollider2D() = default;

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& type) {
    type.Base<Collider2D>().Field("_size", &BoxCollider2D::_size).Field("_edgeRadius", &BoxCollider2D::_edgeRadius);
}

void BoxCollider2D::SetSize(const Vector2& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || value.x < 0.0f || value.y < 0.0f)
        throw ArgumentOutOfRangeError("value");
    _size = value;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeError("value");
    _edgeRadius = value;
    ShapeChanged();
}

void BoxCollider2D::BuildShape(detail::ColliderShape2D& shape) const {
    // Stored fields may come from scene data unchecked: a negative size counts as its magnitude.
    const float hx = std::fabs(_size.x) * 0.5f;
    const float hy = std::fabs(_size.y) * 0.5f;
    const Vector2 o = offset();
    // Corners run counter-clockwise from the lower left: size (2, 1) at offset (1, 0) gives (0,
    // -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
    shape.AddPolygon({{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}});
    shape.rounding = std::isfinite(_edgeRadius) ? std::fabs(_edgeRadius) : 0.0f;
}

} // namespace engine
