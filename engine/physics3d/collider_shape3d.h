#pragma once
// Private to engine/physics3d: the solid a collider describes, already scaled by its transform's lossy
// scale, centred on `center` in the collider's own local space (unscaled), which the physics world
// turns into a Bullet shape.

#include "engine/math/vector3.h"

namespace engine::detail {

struct ColliderShape3D {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 halfExtents; // box
    float radius = 0.0f; // sphere, capsule
    float height = 0.0f; // capsule: the whole length, caps included
    int direction = 1;   // capsule: its axis, 0 = x, 1 = y, 2 = z
};

} // namespace engine::detail
