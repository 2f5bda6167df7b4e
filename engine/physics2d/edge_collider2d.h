#pragma once
// EdgeCollider2D: an open line through `points` (two-sided), shifted by the offset and thickened by
// `edgeRadius`. Points closer than 0.005 to the previous kept point are skipped.

#include "engine/math/vector2.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/fwd.h"

#include <vector>

namespace engine {

class EdgeCollider2D : public Collider2D {
public:
    EdgeCollider2D();
    ~EdgeCollider2D() override;

    const std::vector<Vector2>& points() const noexcept { return _points; }
    // ArgumentOutOfRangeError("value") when a point is not finite.
    void SetPoints(std::vector<Vector2> value);
    float edgeRadius() const noexcept { return _edgeRadius; }
    void SetEdgeRadius(float value);

    static void Reflect(TypeBuilder<EdgeCollider2D>& type);

protected:
    void BuildShape(detail::ColliderShape2D& shape) const override;

private:
    std::vector<Vector2> _points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float _edgeRadius = 0.0f;
};

} // namespace engine
