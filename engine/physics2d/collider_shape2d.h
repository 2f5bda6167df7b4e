#pragma once
// Private to engine/physics2d: the outline a collider describes in its own local space (offset
// applied, before the transform's scale), which the physics world turns into Box2D fixtures.

#include "engine/math/vector2.h"

#include <vector>

namespace engine::detail {

struct ColliderShape2D {
    enum class Kind { Circle, Polygon, Edge };
    struct Piece {
        Kind kind = Kind::Polygon;
        // Circle: the centre. Polygon: a convex outline of 3 to 8 points. Edge: the two ends.
        std::vector<Vector2> points;
        float radius = 0.0f; // circle only
    };
    std::vector<Piece> pieces;
    // Rounding added around polygons and edges (edgeRadius), in world units.
    float rounding = 0.0f;

    void AddCircle(const Vector2& center, float radius) { pieces.push_back({Kind::Circle, {center}, radius}); }
    void AddPolygon(std::vector<Vector2> outline) { pieces.push_back({Kind::Polygon, std::move(outline), 0.0f}); }
    void AddEdge(const Vector2& a, const Vector2& b) { pieces.push_back({Kind::Edge, {a, b}, 0.0f}); }
};

} // namespace engine::detail
