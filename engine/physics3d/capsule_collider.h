#pragma once
// CapsuleCollider: a capsule around `center` along the local axis `direction` (0 = x, 1 = y, 2 = z),
// `height` long from cap to cap; a height below twice the radius gives a sphere.

#include "engine/math/vector3.h"
#include "engine/physics3d/collider.h"
#include "engine/reflect/fwd.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider();
    ~CapsuleCollider() override;

    const Vector3& center() const noexcept { return _center; }
    // ArgumentOutOfRangeError("value") when not finite.
    void SetCenter(const Vector3& value);
    float radius() const noexcept { return _radius; }
    // ArgumentOutOfRangeError("value") when negative or not finite.
    void SetRadius(float value);
    float height() const noexcept { return _height; }
    // ArgumentOutOfRangeError("value") when negative or not finite.
    void SetHeight(float value);
    int direction() const noexcept { return _direction; }
    // ArgumentOutOfRangeError("value") outside 0..2.
    void SetDirection(int value);

    static void Reflect(TypeBuilder<CapsuleCollider>& type);

protected:
    void BuildShape(detail::ColliderShape3D& shape, const Vector3& scale) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

} // namespace engine
