#pragma once
// Private to engine/physics3d: the Bullet world behind the components of the current World, made when
// the first body or collider takes part and freed with that World (its physics-step hook owns it).
// Bullet's types are only declared here; their headers stay in the .cpp files.
//
// Each fixed step: bring bodies and colliders up to date with their transforms, apply the gathered
// forces and pending moves, step Bullet once by the fixed step, write moving poses back, then read
// the contacts off Bullet's manifolds and raise their callbacks. Contacts are kept per collider pair
// in an ordered map, so callbacks come in the order of the pairs' instance ids (exits, then enters,
// then stays), each to the lower id's side first.
//
// A body is one Bullet rigid body with a compound shape of its solid colliders. A collider standing
// alone, and every trigger, is a collision object of its own (triggers without contact response, in
// Bullet's sensor filter group so they meet static colliders too, placed with their body after each
// step).

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics3d/collider_shape3d.h"
#include "engine/scene/ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {
class Collider;
class Rigidbody;
} // namespace engine

namespace engine::detail {

struct Pose3D {
    Vector3 position;
    Quaternion rotation;
};

struct ColliderRecord3D;

struct BodyRecord3D {
    Rigidbody* component = nullptr;
    btRigidBody* body = nullptr;
    btCompoundShape* shape = nullptr;
    std::vector<ColliderRecord3D*> children; // the solid colliders, in the compound's child order
    Pose3D lastPose;                         // where the transform was left after the last sync or write-back
    bool inWorld = false;
    bool rebuild = true; // the compound, the mass or the kind changed: rebuilt before the next step or query
    bool appliedKinematic = false;
    Vector3 stepVelocity; // the velocity before the last step
    std::optional<Pose3D> kinematicTarget;
    std::optional<Vector3> moveTarget;
    std::optional<Quaternion> moveRotation;
    Vector3 pendingForce;
    Vector3 pendingVelocityChange;
};

struct ColliderRecord3D {
    Collider* component = nullptr;
    BodyRecord3D* owner = nullptr; // the attached body, or null when standing alone
    ColliderShape3D built;
    Pose3D local; // the shape's pose in the body's frame (in the world when standing alone)
    bool hasBuilt = false;
    bool builtTrigger = false;
    btCollisionShape* shape = nullptr;
    btCollisionObject* object = nullptr; // its own object when standing alone or a trigger
};

class Physics3DWorld {
public:
    enum class Kind : std::uint8_t { Collision = 0, Trigger = 1 };
    struct PairKey {
        std::uint32_t low;
        std::uint32_t high;
        Kind kind;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        Ref<Collider> low;
        Ref<Collider> high;
        Ref<Rigidbody> lowBody;
        Ref<Rigidbody> highBody;
        Vector3 lowVelocity;
        Vector3 highVelocity;
        Vector3 normal; // from low towards high
        std::vector<Vector3> points;
        std::vector<float> separations;
        bool enteredLow = false;
        bool enteredHigh = false;
        std::uint64_t found = 0; // the last step whose shapes held the contact
    };
    struct Hit {
        Collider* collider = nullptr;
        Vector3 point;
        Vector3 normal;
        float distance = 0.0f;
    };

    Physics3DWorld();
    ~Physics3DWorld();
    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    // The physics world of the current World, made on first use (InvalidOperationError without a World).
    static Physics3DWorld& Current();
    // Null when none was made for the current World.
    static Physics3DWorld* TryCurrent() noexcept;

    // The nearest taking-part body on the collider's scene object or its ancestors.
    static BodyRecord3D* FindOwner(const Collider& collider);

    void RegisterBody(Rigidbody& body);
    void UnregisterBody(Rigidbody& body);
    void RegisterCollider(Collider& collider);
    void UnregisterCollider(Collider& collider);

    // The Bullet body of a taking-part component, made and brought up to date if needed; null otherwise.
    btRigidBody* NativeBody(const Rigidbody& body);
    // Writes the body's pose to its transform now (after a teleport by the body).
    void WritePose(BodyRecord3D& record);

    void Sync();
    void FixedStep(float dt);

    // Hits along the ray, nearest first (ties by instance id).
    std::vector<Hit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask);
    // Colliders overlapping the sphere or box, ordered by instance id.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask);
    std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                      int layerMask);

private:
    struct Native;

    void SyncBody(BodyRecord3D& record);
    void SyncCollider(ColliderRecord3D& record);
    void RebuildBody(BodyRecord3D& record);
    void DestroyColliderNative(ColliderRecord3D& record);
    void PlaceTriggers();
    void WriteBack();
    void FindContacts();
    void Dispatch();
    void EndContactsWhere(const std::function<bool(const PairKey&)>& match);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const Pose3D& pose, int layerMask);

    std::unique_ptr<Native> _native;
    std::map<std::uint32_t, std::unique_ptr<BodyRecord3D>> _bodies;        // by instance id
    std::map<std::uint32_t, std::unique_ptr<ColliderRecord3D>> _colliders; // by instance id
    std::map<PairKey, Pair> _contacts;
    std::uint64_t _step = 0;
};

} // namespace engine::detail
