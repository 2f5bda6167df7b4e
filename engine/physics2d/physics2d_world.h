#pragma once
// Private to engine/physics2d (it includes Box2D): the Box2D world behind the components of the
// current World, made when the first body or collider takes part and freed with that World (its
// physics-step hook owns it).
//
// Each fixed step: bring bodies and colliders up to date with their transforms, apply the pending
// moves, step Box2D, write dynamic and kinematic poses back, then find the contacts and raise their
// callbacks. Contacts are kept per collider pair in an ordered map, so callbacks come in the order of
// the pairs' instance ids (exits, then enters, then stays), each to the lower id's side first.
//
// Trigger contacts are found by testing each trigger's outline against the colliders the broad phase
// finds near it (any pair that is not static on both sides), since Box2D makes no contacts between a
// kinematic and a static body; solid contacts are Box2D's touching contacts.

#include "engine/math/quaternion.h"
#include "engine/physics2d/collider_shape2d.h"
#include "engine/scene/ref.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Behaviour;
class Collider2D;
class Rigidbody2D;
class Transform;
} // namespace engine

namespace engine::detail {

struct Pose2D {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f; // radians, counterclockwise
    bool operator==(const Pose2D&) const = default;
};

// The transform's world pose in the plane (the angle of its right axis).
Pose2D ReadPose(const Transform& transform);
// The rotation about z that turns x by `radians` towards y.
Quaternion PlanarRotation(float radians);

struct BodyRecord2D {
    Rigidbody2D* component = nullptr;
    b2Body* body = nullptr;
    Pose2D lastPose; // where the transform was left after the last sync or write-back
    // The transform's pose as last read, and the transform's hierarchy stamp then.
    Pose2D readPose;
    std::uint64_t readStamp = 0; // 0: never read
    std::uint64_t placed = 0;    // the placement clock when Box2D's pose of the body last changed
    std::optional<b2Vec2> moveTarget;
    std::optional<float> moveAngle;
    // The settings last given to Box2D.
    int appliedType = -1;
    float appliedMass = 0.0f;
    bool massDirty = true;
};

// The behaviours a collider's contact callbacks go to, kept until a component comes or goes on the
// collider's scene object or on its body's.
struct ContactReceivers2D {
    std::uint32_t objectVersion = 0;
    std::uint32_t bodyObjectId = 0; // 0: no body on another scene object
    std::uint32_t bodyObjectVersion = 0;
    std::shared_ptr<const std::vector<Ref<Behaviour>>> behaviours;
};

// Where a collider's body was last found: the scene objects looked at, up to the one with the body (or
// to the root), as they were then.
struct OwnerSearch2D {
    struct Step {
        std::uint32_t objectId;
        std::uint32_t componentsVersion;
    };
    std::vector<Step> path;
    BodyRecord2D* owner = nullptr;
    std::uint64_t bodiesVersion = 0; // 0: never searched
};

// A fixture the broad phase gave a trigger's sweep, with the overlap once tested (-1: not yet).
struct SweepCandidate2D {
    b2Fixture* fixture = nullptr;
    std::int8_t overlap = -1;
};

struct ColliderRecord2D {
    Collider2D* component = nullptr;
    BodyRecord2D* owner = nullptr; // the attached body, or null when standing alone
    b2Body* lone = nullptr;        // the collider's own static body when standing alone
    Pose2D lonePose;
    std::vector<b2Fixture*> fixtures;
    ColliderShape2D built; // the outline the fixtures were made from, in the body's frame
    bool builtTrigger = false;
    bool hasBuilt = false;
    ContactReceivers2D receivers;
    OwnerSearch2D ownerSearch;
    std::uint64_t placed = 0; // the placement clock when the fixtures or the lone body last changed
    // What the last sync saw; while it holds the outline and the lone pose are as they were left.
    struct Seen {
        BodyRecord2D* owner = nullptr;
        std::uint64_t transformStamp = 0; // 0: not synced yet
        std::uint32_t shapeVersion = 0;
        Pose2D ownerPose;
    } seen;
    // A trigger's broad-phase answers, per fixture and child, as of a reading of the placement clock.
    struct Sweep {
        std::uint64_t clock = 0; // 0: none kept
        std::vector<std::vector<SweepCandidate2D>> candidates;
    } sweep;

    b2Body* Body() const noexcept { return owner != nullptr ? owner->body : lone; }
    // The latest placement change of the fixtures in the world.
    std::uint64_t Placed() const noexcept {
        return owner != nullptr && owner->placed > placed ? owner->placed : placed;
    }
};

// Whether two fixtures' outlines overlapped, as tested at some reading of the placement clock.
struct OverlapMemo2D {
    bool overlap = false;
    std::uint64_t tested = 0;
    std::uint64_t used = 0; // the last step that asked
};

class Physics2DWorld {
public:
    enum class Kind : std::uint8_t { Collision = 0, Trigger = 1 };
    struct PairKey {
        std::uint32_t low;
        std::uint32_t high;
        Kind kind;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Pair {
        Ref<Collider2D> low;
        Ref<Collider2D> high;
        Ref<Rigidbody2D> lowBody;
        Ref<Rigidbody2D> highBody;
        b2Vec2 normal{0.0f, 0.0f}; // from low towards high
        std::vector<b2Vec2> points;
        std::vector<float> separations;
        // Each side's enter callbacks ran (a side's exit and stays follow only its enter).
        bool enteredLow = false;
        bool enteredHigh = false;
        bool injected = false;
        std::uint64_t found = 0; // the last step whose shapes (or injection) held the contact
    };
    using Contacts = std::map<PairKey, Pair>;

    Physics2DWorld();
    ~Physics2DWorld();

    // The physics world of the current World, made on first use (InvalidOperationError without a World).
    static Physics2DWorld& Current();
    // Null when none was made for the current World.
    static Physics2DWorld* TryCurrent() noexcept;
    // The nearest taking-part body on the collider's scene object or its ancestors.
    static BodyRecord2D* FindOwner(const Collider2D& collider);
    // The behaviours of the collider's scene object, then of the body's scene object when that is
    // another one (in component order).
    static std::shared_ptr<const std::vector<Ref<Behaviour>>> ContactReceivers(const Collider2D& collider,
                                                                               const Rigidbody2D* body);

    void RegisterBody(Rigidbody2D& body);
    void UnregisterBody(Rigidbody2D& body);
    void RegisterCollider(Collider2D& collider);
    void UnregisterCollider(Collider2D& collider);

    // The Box2D body of a taking-part component, made if needed; null otherwise.
    b2Body* NativeBody(const Rigidbody2D& body);
    void ApplyBodySettings(BodyRecord2D& record);
    // Ends the contacts of every collider attached to the body (simulated turned off).
    void EndContactsOfBody(const BodyRecord2D& record);
    // Writes the body's pose to its transform now (after a teleport by the body).
    void WritePose(BodyRecord2D& record);

    void Sync();
    void FixedStep(float dt);

    // Colliders whose outline overlaps `shape` placed at `xf`, ordered by instance id.
    std::vector<Collider2D*> Query(const b2Shape& shape, const b2Transform& xf, int layerMask);
    std::vector<Collider2D*> QueryPoint(const b2Vec2& point, int layerMask);
    bool ColliderOverlapsPoint(const ColliderRecord2D& record, const b2Vec2& point) const;
    // The world box of the collider's outline; false when it has no fixtures.
    bool ColliderBounds(const ColliderRecord2D& record, b2AABB& box) const;

    void InjectBegin(Collider2D& a, Collider2D& b);
    void InjectEnd(Collider2D& a, Collider2D& b);

private:
    // FindOwner, kept until a body comes or goes or the path up from the collider changes.
    BodyRecord2D* OwnerOf(ColliderRecord2D& record) const;
    void SyncBody(BodyRecord2D& record);
    void SyncCollider(ColliderRecord2D& record);
    void CreateBody(BodyRecord2D& record);
    void DestroyFixtures(ColliderRecord2D& record);
    void BuildFixtures(ColliderRecord2D& record, const ColliderShape2D& shape, bool trigger);
    void ApplyMass(BodyRecord2D& record);
    void WriteBack();
    // Marks the pairs touching after this step, adding the new ones.
    void FindContacts();
    // Ends the pairs not found this step, then raises exits, enters and stays.
    void Dispatch();
    Pair& MarkFound(Contacts::iterator hint, const PairKey& key, const ColliderRecord2D& low,
                    const ColliderRecord2D& high);
    // Removes the matching pairs and raises their exits (those that were entered).
    void EndContactsWhere(const std::function<bool(const PairKey&)>& match);
    Pair MakePair(const ColliderRecord2D& low, const ColliderRecord2D& high) const;
    // The transform's pose of the body, read again only once the transform's placement changed.
    Pose2D TransformPose(BodyRecord2D& record) const;
    // The fixtures' overlap, tested again only once either side was placed anew since the last test.
    bool Overlap(const b2Fixture& a, const ColliderRecord2D& ra, const b2Fixture& b, const ColliderRecord2D& rb);
    void PruneOverlapMemos();

    // Turns off Box2D's solid contacts between layers that ignore each other, step by step.
    class LayerFilter final : public b2ContactListener {
    public:
        void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    };

    LayerFilter _layerFilter;
    b2World _world;
    std::map<std::uint32_t, std::unique_ptr<BodyRecord2D>> _bodies;        // by instance id
    std::map<std::uint32_t, std::unique_ptr<ColliderRecord2D>> _colliders; // by instance id
    Contacts _contacts;
    struct FixturePairHash {
        std::size_t operator()(const std::pair<const b2Fixture*, const b2Fixture*>& key) const noexcept {
            const auto a = reinterpret_cast<std::uintptr_t>(key.first);
            const auto b = reinterpret_cast<std::uintptr_t>(key.second);
            return std::hash<std::uintptr_t>()(a * 31u + b);
        }
    };
    // By the (trigger, candidate) fixtures as the trigger sweep meets them. A fixture freed and its
    // address reused comes with a newer placement, so an old entry never answers for it.
    std::unordered_map<std::pair<const b2Fixture*, const b2Fixture*>, OverlapMemo2D, FixturePairHash> _overlaps;
    std::uint64_t _placementClock = 0;
    std::uint64_t _bodiesVersion = 1; // changes as bodies register and unregister
    std::uint64_t _step = 0;          // the steps whose contacts were found
    std::uint64_t _ends = 0;          // the pairs ended outside a step's sweep
};

} // namespace engine::detail
