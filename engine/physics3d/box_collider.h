#pragma once
// BoxCollider: a box of `size` centred on `center`, along the transform's axes.

#include "engine/math/vector3.h"
#include "engine/physics3d/collider.h"
#include "engine/reflect/fwd.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider();
    ~BoxCollider() override;

    const Vector3& center() const noexcept { return _center; }
    // ArgumentOutOfRangeError("value") when not finite.
    void SetCenter(const Vector3& value);
    const Vector3& size() const noexcept { return _size; }
    // ArgumentOutOfRangeError("value") for a negative or non-finite component.
    void SetSize(const Vector3& value);

    static void Reflect(TypeBuilder<BoxCollider>& type);

protected:
    void BuildShape(detail::ColliderShape3D& shape, const Vector3& scale) const override;

private:
    Vector3 _center;
    Vector3 _size = Vector3::one;
};

} // namespace engine
