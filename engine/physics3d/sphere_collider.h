#pragma once
// SphereCollider: a sphere of `radius` around `center`.

#include "engine/math/vector3.h"
#include "engine/physics3d/collider.h"
#include "engine/reflect/fwd.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider();
    ~SphereCollider() override;

    const Vector3& center() const noexcept { return _center; }
    // ArgumentOutOfRangeError("value") when not finite.
    void SetCenter(const Vector3& value);
    float radius() const noexcept { return _radius; }
    // ArgumentOutOfRangeError("value") when negative or not finite.
    void SetRadius(float value);

    static void Reflect(TypeBuilder<SphereCollider>& type);

protected:
    void BuildShape(detail::ColliderShape3D& shape, const Vector3& scale) const override;

private:
    Vector3 _center;
    float _radius = 0.5f;
};

} // namespace engine
