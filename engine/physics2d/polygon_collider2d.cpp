/*
 * Turns a collider's stored points into convex pieces for the shape that Box2D fixtures are made
 * from. BuildShape shifts the points by the offset and passes them to Decompose, which has
 * Simplify remove points that form no corner, then keeps a small convex outline whole or cuts off
 * ears until one triangle is left. The tests rest on the sign of Cross, so the winding is found
 * once and multiplied in.
 */
#include "engine/physics2d/polygon_collider2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/collider_shape2d.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace engine {

namespace {

// Twice the signed area of triangle o, a, b, above zero for a counterclockwise turn: (0,0), (1,0),
// (0,1) gives 1, and swapping the last two gives -1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Closed or on the border, for either winding.
bool InTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    const float d1 = Cross(a, b, p);
    const float d2 = Cross(b, c, p);
    const float d3 = Cross(c, a, p);
    // A zero, from a point in line with an edge, counts for neither sign, so only strictly mixed
    // signs put the point outside.
    const bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    const bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    return !(negative && positive);
}

// Drops repeated and collinear points, which no ear can take away.
std::vector<Vector2> Simplify(std::vector<Vector2> points) {
    bool changed = true;
    while (changed && points.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector2& prev = points[(i + points.size() - 1) % points.size()];
            const Vector2& next = points[(i + 1) % points.size()];
            if (Cross(prev, points[i], next) == 0.0f) {
                points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // The erase shifts the indices and gives the neighbours new corners, so the scan
                // starts over.
                break;
            }
        }
    }
    return points;
}

// Convex outlines of up to eight points stay whole; others are clipped into triangles. Empty when the
// outline cannot be split.
std::vector<std::vector<Vector2>> Decompose(const std::vector<Vector2>& outline) {
    std::vector<Vector2> points = Simplify(outline);
    const std::size_t n = points.size();
    if (n < 3)
        return {};
    // Shoelace sum: the default unit square adds 0.5 four times, giving 2, so its winding is 1.
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        twiceArea += points[i].x * points[(i + 1) % n].y - points[(i + 1) % n].x * points[i].y;
    const float winding = twiceArea > 0.0f ? 1.0f : -1.0f;

    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i)
        convex = winding * Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]) > 0.0f;
    if (convex && n <= 8)
        return {points};

    std::vector<std::vector<Vector2>> triangles;
    while (points.size() > 3) {
        const std::size_t m = points.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            const Vector2& a = points[(i + m - 1) % m];
            const Vector2& b = points[i];
            const Vector2& c = points[(i + 1) % m];
            // A reflex or flat corner cannot be an ear.
            if (winding * Cross(a, b, c) <= 0.0f)
                continue;
            bool ear = true;
            for (std::size_t k = 0; k < m && ear; ++k) {
                if (k == i || k == (i + m - 1) % m || k == (i + 1) % m)
                    continue;
                ear = !InTriangle(points[k], a, b, c);
            }
            if (!ear)
                continue;
            // The corners are copied out before the erase, because a, b and c refer into points.
            triangles.push_back({a, b, c});
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A whole pass without an ear would repeat forever. Triangles already cut are dropped, so
        // no partial shape comes out.
        if (!clipped)
            return {};
    }
    triangles.push_back(points);
    return triangles;
}

} // namespace

PolygonCollider2D::PolygonCollider2D() = default;
PolygonCollider2D::~PolygonCollider2D() = default;

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& type) {
    type.Base<Collider2D>().Field("_points", &PolygonCollider2D::_points);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> value) {
    // Every point is checked before the store, so a throw leaves the old outline in place.
    for (const Vector2& p : value) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw ArgumentOutOfRangeError("value");
    }
    _points = std::move(value);
    ShapeChanged();
}

void PolygonCollider2D::BuildShape(detail::ColliderShape2D& shape) const {
    std::vector<Vector2> outline;
    for (const Vector2& p : _points) {
        // Scene data can fill the field without SetPoints, so the check is repeated here; one bad
        // point leaves the shape empty instead of throwing.
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        outline.push_back(p + offset());
    }
    for (std::vector<Vector2>& piece : Decompose(outline))
        shape.AddPolygon(std::move(piece));
}

} // namespace engine
