#pragma once
// BoxCollider2D: a rectangle of `size` centred on the offset, its corners rounded by `edgeRadius`
// (which grows the box by that much on every side).

#include "engine/math/vector2.h"
#include "engine/physics2d/collider2d.h"
#include "engine/reflect/fwd.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D();
    ~BoxCollider2D() override;

    const Vector2& size() const noexcept { return _size; }
    // ArgumentOutOfRangeError("value") for a negative or non-finite component.
    void SetSize(const Vector2& value);
    float edgeRadius() const noexcept { return _edgeRadius; }
    void SetEdgeRadius(float value);

    static void Reflect(TypeBuilder<BoxCollider2D>& type);

protected:
    void BuildShape(detail::ColliderShape2D& shape) const override;

private:
    Vector2 _size = Vector2::one;
    float _edgeRadius = 0.0f;
};

} // namespace engine
