/*
 * Turns a list of points into a chain of edges, each joining one kept point to the next. The
 * setters validate and store, then call ShapeChanged; BuildShape walks the stored points again
 * with its own checks, as reflection can fill them directly. Fewer than two points give no edge.
 */
#include "engine/physics2d/edge_collider2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/collider_shape2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
// Box2D's linear slop: shorter segments are not kept.
constexpr float kMinSegment = 0.005f;
} // namespace

EdgeCollider2D::EdgeCollider2D() = default;
EdgeCollider2D::~EdgeCollider2D() = default;

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& type) {
    type.Base<Collider2D>()
        .Field("_points", &EdgeCollider2D::_points)
        .Field("_edgeRadius", &EdgeCollider2D::_edgeRadius);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> value) {
    // Every point is checked before the move, so one bad point leaves the old list untouched.
    for (const Vector2& p : value) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw ArgumentOutOfRangeError("value");
    }
    _points = std::move(value);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeError("value");
    _edgeRadius = value;
    ShapeChanged();
}

void EdgeCollider2D::BuildShape(detail::ColliderShape2D& shape) const {
    shape.rounding = std::isfinite(_edgeRadius) ? std::fabs(_edgeRadius) : 0.0f;
    bool havePrevious = false;
    Vector2 previous;
    for (const Vector2& p : _points) {
        // A non-finite point ends the chain, but edges already added stay.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        const Vector2 point = p + offset();
        if (!havePrevious) {
            previous = point;
            havePrevious = true;
            continue;
        }
        // previous stays put on a skip, so short steps add up: x = 0, 0.003, 0.006 gives one edge
        // from 0 to 0.006.
        if (Vector2::Distance(previous, point) < kMinSegment)
            continue;
        shape.AddEdge(previous, point);
        previous = point;
    }
}

} // namespace engine
