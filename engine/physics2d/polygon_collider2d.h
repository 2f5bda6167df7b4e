#pragma once
// PolygonCollider2D: one closed outline (convex or not, either winding), shifted by the offset.
//
// Choices: the outline is split into triangles by ear clipping, one Box2D fixture each; an outline
// that cannot be split (it crosses itself) or has fewer than three points takes no part. The default outline is a unit
// square.

#include "engine/math/vector2.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/fwd.h"

#include <vector>

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D();
    ~PolygonCollider2D() override;

    const std::vector<Vector2>& points() const noexcept { return _points; }
    // ArgumentOutOfRangeError("value") when a point is not finite.
    void SetPoints(std::vector<Vector2> value);

    static void Reflect(TypeBuilder<PolygonCollider2D>& type);

protected:
    void BuildShape(detail::ColliderShape2D& shape) const override;

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine
