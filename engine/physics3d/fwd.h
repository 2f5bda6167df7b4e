#pragma once
// Forward declarations of engine/physics3d.

namespace engine {

class Rigidbody;
class Collider;
class BoxCollider;
class SphereCollider;
class CapsuleCollider;
class Collision;
struct ContactPoint;
struct RaycastHit;
class Physics3D;
class ITriggerHandler3D;
class ICollisionHandler3D;

} // namespace engine
