#pragma once
// Physics3D: the 3D physics settings, ray and overlap queries, and contact injection for tests.
//
// Choices:
// - The settings (gravity, queriesHitTriggers) are process-wide, reset for tests with the other
//   statics (engine::StaticResets, "engine.physics3d").
// - Queries bring every body and collider up to date with its transform first. Raycasts give the
//   hits nearest first (ties by instance id); overlaps are ordered by the colliders' instance ids, so
//   results repeat from run to run. A layer mask selects the colliders whose scene object's layer bit
//   is set; triggers count while queriesHitTriggers is true. A ray that starts inside a collider does
//   not hit it; an unbounded ray ends 1e6 units out.
// - Without a current world, or before any collider took part, queries find nothing.
// - ArgumentOutOfRangeError names the parameter for a non-finite origin, direction, centre, size or
//   rotation and for a negative radius, size or distance.
// - Send… raise one side of a contact (`self` hears about `other`) at once, on the receivers a step
//   would use, without the physics world knowing of it: tests use them to drive handlers directly.

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <limits>
#include <optional>
#include <vector>

namespace engine {

class Collider;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

class Physics3D {
public:
    Physics3D() = delete;

    static constexpr int kIgnoreRaycastLayer = 1 << 2;
    static constexpr int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr int kAllLayers = ~0;
    static constexpr float kDefaultGravityY = -9.81f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vector3 gravity();
    static void SetGravity(const Vector3& value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // Moves every body and collider whose transform changed to where the transform says.
    static void SyncTransforms();

    // The nearest hit, if any.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
    static std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius, int layerMask = kAllLayers);
    static std::vector<Ref<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                 const Quaternion& orientation = Quaternion::identity,
                                                 int layerMask = kAllLayers);

    static void SendTriggerEnter(Collider& self, Collider& other);
    static void SendTriggerExit(Collider& self, Collider& other);
    static void SendCollisionEnter(Collider& self, Collider& other);
    static void SendCollisionExit(Collider& self, Collider& other);

    static void ResetForTesting();
};

} // namespace engine
