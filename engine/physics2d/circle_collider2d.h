#pragma once
// CircleCollider2D: a circle of `radius` around the offset.

#include "engine/physics2d/collider2d.h"
#include "engine/reflect/fwd.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D();
    ~CircleCollider2D() override;

    float radius() const noexcept { return _radius; }
    // ArgumentOutOfRangeError("value") for a negative or non-finite radius.
    void SetRadius(float value);

    static void Reflect(TypeBuilder<CircleCollider2D>& type);

protected:
    void BuildShape(detail::ColliderShape2D& shape) const override;

private:
    float _radius = 0.5f;
};

} // namespace engine
