#pragma once
// CameraArea: a box in the scene, given in the component's local space, into which positions are
// clamped. A store day has two: the checkout area and the sort area.

#include "engine/math/bounds.h"
#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"

namespace Velmont::Stockvale {

class CameraArea : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<CameraArea>& type);

    // Centre and half-sizes in local space.
    const engine::Bounds& LocalArea() const noexcept { return _localArea; }
    void SetLocalArea(const engine::Bounds& value) noexcept { _localArea = value; }
    // The box in world space, from the world images of the local minimum and maximum corners.
    engine::Bounds Area() const;
    // The world image of the local centre.
    engine::Vector3 Center() const;

    // The point clamped into the box, kept `extend` (each component at least 0) from its edges; on
    // an axis where the margin is not smaller than the box's half-size, the box's centre.
    engine::Vector3 ClampLocalPosition(const engine::Vector3& position, const engine::Vector3& extend) const;
    // The same for a world point, clamped in local space.
    engine::Vector3 ClampWorldPosition(const engine::Vector3& position, const engine::Vector3& extend) const;

private:
    engine::Bounds _localArea;
};

} // namespace Velmont::Stockvale
