#pragma once
// Forward declarations of engine/physics2d.

namespace engine {

class Rigidbody2D;
class Collider2D;
class BoxCollider2D;
class CircleCollider2D;
class PolygonCollider2D;
class EdgeCollider2D;
class Collision2D;
struct ContactPoint2D;
class Physics2D;

} // namespace engine
