/*
 * Mirrors the scene's bodies and colliders into a Bullet world, steps it and reports contacts.
 * Components register records; Sync brings the Bullet objects up to date with the transforms, and
 * both queries and FixedStep begin with it. A solid collider under a body becomes a child of that
 * body's compound shape, while triggers and colliders without a body get collision objects of
 * their own. After a step, poses go back to the transforms, contact points are gathered into pairs
 * keyed by instance id, and callbacks run last because they may unregister anything.
 */
#include "engine/physics3d/physics3d_world.h"

#include "engine/base/error.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/contact_delivery.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/runtime/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace engine::detail {

// Member order matters: the world holds pointers to the members declared before it, and members
// are destroyed in reverse, so the world goes first. `empty` comes after the world, but the
// destructor has removed every body by then.
struct Physics3DWorld::Native {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btEmptyShape empty; // the shape of a body without solid colliders
};

namespace {

// What a Bullet object's user pointer is.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// Rays of unbounded length stop here: Bullet needs an end point.
constexpr float kLongestRay = 1.0e6f;

using Phase = ContactPhase;

// Holds the world weakly so that it cannot outlive its owner, the step hook. Once the hook is gone
// the slot is expired and Current makes a new world.
std::weak_ptr<Physics3DWorld>& CurrentSlot() {
    static std::weak_ptr<Physics3DWorld> slot;
    return slot;
}

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

btTransform ToBt(const Pose3D& pose) {
    const Quaternion& q = pose.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(pose.position));
}

Pose3D FromBt(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return {FromBt(t.getOrigin()), Quaternion(q.x(), q.y(), q.z(), q.w())};
}

bool IsFinite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Pose3D& pose) {
    const Quaternion& q = pose.rotation;
    return IsFinite(pose.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}

// Exact comparison, with no tolerance. A NaN component never equals itself, so a non-finite vector
// always counts as changed and callers need a separate finite test.
bool Exact(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Exact, so that even the smallest edit to a transform is noticed. The quaternions q and -q count
// as different here, which costs no more than a redundant update.
bool SamePose(const Pose3D& a, const Pose3D& b) {
    return Exact(a.position, b.position) && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
}

// Approximate equality: a body's child colliders are mapped through world space, whose rounding
// changes as the body moves, and must not be rebuilt for that.
bool Near(float a, float b) {
    // The tolerance is absolute near zero and relative for large values: about 1e-5 around 0 and
    // about 1e-3 around 100. Any comparison with NaN is false, so a non-finite value never counts
    // as near.
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::max(std::fabs(a), std::fabs(b)));
}

bool Near(const Vector3& a, const Vector3& b) {
    return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

bool NearPose(const Pose3D& a, const Pose3D& b) {
    // q and -q are one rotation.
    const Quaternion& p = a.rotation;
    const Quaternion& q = b.rotation;
    // For unit quaternions the dot product is 1 or -1 when the rotations match; the absolute value
    // folds both into 1.
    const float dot = std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w);
    return Near(a.position, b.position) && Near(dot, 1.0f);
}

bool SameShape(const ColliderShape3D& a, const ColliderShape3D& b) {
    return a.kind == b.kind && a.direction == b.direction && Near(a.center, b.center) &&
           Near(a.halfExtents, b.halfExtents) && Near(a.radius, b.radius) && Near(a.height, b.height);
}

Pose3D ReadPose(const Transform& transform) {
    return {transform.position(), transform.rotation()};
}

// `world` seen from `frame`.
Pose3D InFrame(const Pose3D& frame, const Pose3D& world) {
    // Undoes the frame's translation, then its rotation, so that composing the frame with the
    // result gives `world` again. For example, a frame at (0, 0, 10) without rotation sees (0, 0,
    // 13) as (0, 0, 3). Scale plays no part; it is already in the shape's sizes.
    const Quaternion inverse = Quaternion::Inverse(frame.rotation);
    return {inverse * (world.position - frame.position), inverse * world.rotation};
}

// Null for a shape Bullet cannot take (a non-finite size).
btCollisionShape* MakeShape(const ColliderShape3D& shape) {
    // The caller owns the shape returned; for colliders it is kept in the record and deleted by
    // DestroyColliderNative or the destructor.
    switch (shape.kind) {
    case ColliderShape3D::Kind::Box: {
        const Vector3& h = shape.halfExtents;
        if (!IsFinite(h))
            return nullptr;
        auto* box = new btBoxShape(ToBt(h));
        // Bullet keeps the margin inside the box, so a thin box needs a thinner one.
        box->setMargin(std::min({0.04f, h.x, h.y, h.z}));
        return box;
    }
    case ColliderShape3D::Kind::Sphere:
        return std::isfinite(shape.radius) ? new btSphereShape(shape.radius) : nullptr;
    case ColliderShape3D::Kind::Capsule: {
        if (!std::isfinite(shape.radius) || !std::isfinite(shape.height))
            return nullptr;
        // Bullet measures a capsule between the centres of its caps, not end to end. Height 2 with
        // radius 0.5 gives 1; height 1 with radius 1 would give -1 and is held at 0, which makes a
        // sphere.
        const float between = std::max(0.0f, shape.height - 2.0f * shape.radius);
        if (shape.direction == 0)
            return new btCapsuleShapeX(shape.radius, between);
        if (shape.direction == 2)
            return new btCapsuleShapeZ(shape.radius, between);
        // Bullet's plain capsule lies along y, which covers the remaining direction.
        return new btCapsuleShape(shape.radius, between);
    }
    }
    return nullptr;
}

// The collider a Bullet object (and, for a body's compound, a child index) stands for.
ColliderRecord3D* ColliderAt(const btCollisionObject* object, int index) {
    // The user index says which record type the user pointer holds, so the cast is right only if
    // both are set together, as SyncBody and SyncCollider do. Objects with neither tag, such as
    // the probe in Overlap, give null.
    if (object == nullptr)
        return nullptr;
    if (object->getUserIndex() == kColliderTag)
        return static_cast<ColliderRecord3D*>(object->getUserPointer());
    if (object->getUserIndex() == kBodyTag) {
        // The index counts children of the compound, and it selects the right record only because
        // RebuildBody adds the shapes in the order of `children`. The range test also turns away
        // the -1 passed when Bullet gives no child.
        const auto* body = static_cast<BodyRecord3D*>(object->getUserPointer());
        if (index >= 0 && static_cast<std::size_t>(index) < body->children.size())
            return body->children[static_cast<std::size_t>(index)];
    }
    return nullptr;
}

bool InMask(const Collider& collider, int layerMask) {
    // Layer 4 tests bit 1 << 4, which is 16.
    return (layerMask & (1 << collider.sceneObject().layer())) != 0;
}

// One side's callbacks. The pair is read before the first callback only (a callback may end it).
void RaiseSide(const Physics3DWorld::Pair& pair, Physics3DWorld::Kind kind, bool low, Phase phase) {
    // `low` chooses whose callbacks run: the collider with the smaller instance id or the other.
    // Everything below is then expressed from that side.
    const Ref<Collider>& selfRef = low ? pair.low : pair.high;
    const Ref<Collider>& otherRef = low ? pair.high : pair.low;
    Collider* self = selfRef.TryGet();
    // Nothing is raised when either collider is gone, so an exit is not delivered about a
    // destroyed partner.
    if (self == nullptr || !otherRef.IsAlive())
        return;
    const Ref<Rigidbody>& selfBody = low ? pair.lowBody : pair.highBody;
    if (kind == Physics3DWorld::Kind::Trigger) {
        RaiseTrigger(*self, selfBody.TryGet(), phase, otherRef);
        return;
    }
    std::vector<ContactPoint> contacts;
    if (phase != Phase::Exit) {
        // The pair's normal runs from low to high; each side sees it coming from the other.
        const float sign = low ? -1.0f : 1.0f;
        // Take a floor as low and a crate on it as high, with a pair normal of (0, 1, 0): the
        // crate gets it unchanged, and the floor gets (0, -1, 0). An exit skips this and carries
        // no points.
        for (std::size_t i = 0; i < pair.points.size(); ++i)
            contacts.push_back({pair.points[i], pair.normal * sign, pair.separations[i]});
    }
    // The other side's velocity minus this side's, so the two sides get opposite vectors. If low
    // falls at (0, -3, 0) onto something still, low hears (0, 3, 0).
    const Vector3 relative = low ? pair.highVelocity - pair.lowVelocity : pair.lowVelocity - pair.highVelocity;
    Collision collision(otherRef, selfRef, low ? pair.highBody : pair.lowBody, selfBody, std::move(contacts), relative);
    RaiseCollision(*self, selfBody.TryGet(), phase, collision);
}

} // namespace

Physics3DWorld::Physics3DWorld() : _native(std::make_unique<Native>()) {}

Physics3DWorld::~Physics3DWorld() {
    // Every object leaves the Bullet world before it is deleted, since the world keeps raw
    // pointers to it. The collider shapes go in a last pass of their own because the compounds
    // deleted in the body loop still point at them.
    btDiscreteDynamicsWorld& world = _native->world;
    for (auto& [id, record] : _colliders) {
        if (record->object != nullptr)
            world.removeCollisionObject(record->object);
        delete record->object;
    }
    for (auto& [id, record] : _bodies) {
        if (record->inWorld)
            world.removeRigidBody(record->body);
        delete record->body;
        delete record->shape;
    }
    for (auto& [id, record] : _colliders)
        delete record->shape;
}

Physics3DWorld& Physics3DWorld::Current() {
    // The returned reference outlives this temporary shared pointer because the hook holds another
    // one.
    if (const std::shared_ptr<Physics3DWorld> existing = CurrentSlot().lock())
        return *existing;
    World& world = World::Current();
    auto created = std::make_shared<Physics3DWorld>();
    // The hook owns the physics world, so it ends with the World, after the World's objects.
    world.AddHook(WorldHook::PhysicsStep, [created] { created->FixedStep(Time::fixedDeltaTime()); });
    // The slot is only weak. The hook's capture is what keeps the world alive after `created` goes
    // out of scope.
    CurrentSlot() = created;
    return *created;
}

Physics3DWorld* Physics3DWorld::TryCurrent() noexcept {
    // Gives a bare pointer that is good only while the World keeps its hook, so callers fetch it
    // anew each time. It is null until Current has run.
    return CurrentSlot().lock().get();
}

BodyRecord3D* Physics3DWorld::FindOwner(const Collider& collider) {
    // The search starts at the collider's own object, so the nearest body upwards wins. A body
    // without a record is not registered and is passed over, which lets one further up own the
    // collider.
    for (const SceneObject* object = &collider.sceneObject(); object != nullptr; object = object->Parent()) {
        if (const Rigidbody* body = object->GetComponent<Rigidbody>().TryGet())
            if (body->_record != nullptr)
                return body->_record;
    }
    return nullptr;
}

// --- Registration ---

void Physics3DWorld::RegisterBody(Rigidbody& body) {
    if (body._record != nullptr)
        return;
    // Only the record is made here. The Bullet body follows at the next Sync, when SyncBody reads
    // the mass, velocities and pose from the component.
    auto record = std::make_unique<BodyRecord3D>();
    record->component = &body;
    body._record = record.get();
    _bodies[body.GetInstanceId()] = std::move(record);
}

void Physics3DWorld::UnregisterBody(Rigidbody& body) {
    if (body._record == nullptr)
        return;
    // Taken out first: the exit callbacks below may free the component or come back here.
    const auto it = _bodies.find(body.GetInstanceId());
    std::unique_ptr<BodyRecord3D> record = std::move(it->second);
    _bodies.erase(it);
    body._record = nullptr;
    record->component = nullptr;
    // The velocities are saved in the component because the Bullet body is about to go. SyncBody
    // starts from them if the component is registered again.
    if (record->body != nullptr) {
        body._velocity = FromBt(record->body->getLinearVelocity());
        body._angularVelocity = FromBt(record->body->getAngularVelocity());
    }
    // The colliders built on this body lose their Bullet parts with it and are rebuilt next sync.
    std::set<std::uint32_t> ids;
    // This has to run while the body's compound still exists, and before `owner` is cleared:
    // DestroyColliderNative uses the owner to take the child shape out.
    for (auto& [id, collider] : _colliders) {
        if (collider->owner != record.get())
            continue;
        ids.insert(id);
        DestroyColliderNative(*collider);
        collider->owner = nullptr;
    }
    if (record->inWorld)
        _native->world.removeRigidBody(record->body);
    delete record->body;
    delete record->shape;
    // Runs last, when the maps and Bullet no longer know the body, so handlers may register or
    // unregister things. The ids were collected beforehand because the owner links are already
    // cleared.
    if (!ids.empty())
        EndContactsWhere([&ids](const PairKey& key) { return ids.contains(key.low) || ids.contains(key.high); });
}

void Physics3DWorld::RegisterCollider(Collider& collider) {
    if (collider._record != nullptr)
        return;
    auto record = std::make_unique<ColliderRecord3D>();
    record->component = &collider;
    collider._record = record.get();
    _colliders[collider.GetInstanceId()] = std::move(record);
}

void Physics3DWorld::UnregisterCollider(Collider& collider) {
    if (collider._record == nullptr)
        return;
    const std::uint32_t id = collider.GetInstanceId();
    const auto it = _colliders.find(id);
    // The local pointer keeps the record alive until the function ends, although the map has let
    // go of it. Contacts are matched by id below, so they need neither the record nor the
    // component's link to it.
    std::unique_ptr<ColliderRecord3D> record = std::move(it->second);
    _colliders.erase(it);
    collider._record = nullptr;
    record->component = nullptr;
    // Bullet's parts go before the exit callbacks, which may free the collider's body.
    DestroyColliderNative(*record);
    EndContactsWhere([id](const PairKey& key) { return key.low == id || key.high == id; });
}

// Frees whatever Bullet parts the record has and may be called when it has none. It leaves
// `record.owner` alone; callers change that afterwards, since it is needed here.
void Physics3DWorld::DestroyColliderNative(ColliderRecord3D& record) {
    if (record.object != nullptr) {
        _native->world.removeCollisionObject(record.object);
        delete record.object;
        record.object = nullptr;
    }
    if (BodyRecord3D* owner = record.owner) {
        const auto child = std::find(owner->children.begin(), owner->children.end(), &record);
        // A trigger has an owner too but is not among its children, so the search may find
        // nothing.
        if (child != owner->children.end()) {
            owner->children.erase(child);
            owner->shape->removeChildShape(record.shape);
            // Removing a child can reorder Bullet's compound and changes the inertia. The rebuild
            // restores the order that ColliderAt counts on.
            owner->rebuild = true;
        }
    }
    // Deleted only after the collision object and the compound have let go of it. Clearing
    // `hasBuilt` makes the next SyncCollider build from scratch.
    delete record.shape;
    record.shape = nullptr;
    record.hasBuilt = false;
}

// --- Bodies ---

btRigidBody* Physics3DWorld::NativeBody(const Rigidbody& body) {
    if (body._record == nullptr)
        return nullptr;
    // Sync first, because a newly registered body has no Bullet body until then and its transform
    // may have moved since the last one.
    Sync();
    return body._record != nullptr ? body._record->body : nullptr;
}

void Physics3DWorld::SyncBody(BodyRecord3D& record) {
    const Rigidbody& c = *record.component;
    const Pose3D pose = ReadPose(c.transform());
    if (record.body == nullptr) {
        record.shape = new btCompoundShape();
        btRigidBody::btRigidBodyConstructionInfo info(c._mass, nullptr, &_native->empty);
        info.m_startWorldTransform = IsFinite(pose) ? ToBt(pose) : btTransform::getIdentity();
        record.body = new btRigidBody(info);
        record.body->setLinearVelocity(ToBt(c._velocity));
        record.body->setAngularVelocity(ToBt(c._angularVelocity));
        record.body->setUserPointer(&record);
        record.body->setUserIndex(kBodyTag);
        // Recording the pose makes the comparison below find no change, so a new body is not moved
        // a second time. A non-finite pose is recorded as well, so the first usable one differs
        // from it and is applied.
        record.lastPose = pose;
        record.rebuild = true;
    }
    // The kinematic flag is applied only in RebuildBody, because switching it means taking the
    // body out of the world and adding it again.
    if (c._isKinematic != record.appliedKinematic)
        record.rebuild = true;
    // With a non-finite transform the body stays at its last good place in Bullet.
    if (SamePose(pose, record.lastPose) || !IsFinite(pose))
        return;
    // A kinematic body keeps its last pose as Bullet's interpolation pose, from which the step works
    // out the velocity that pushes what is in its way.
    record.body->setWorldTransform(ToBt(pose));
    if (!c._isKinematic) {
        // A moved dynamic body is teleported: setting both poses keeps the jump from being taken
        // for motion. Waking it lets it react to its new surroundings.
        record.body->setInterpolationWorldTransform(ToBt(pose));
        record.body->activate(true);
    }
    record.lastPose = pose;
}

// Puts the body together again from its children and component settings. It needs SyncCollider to
// have filled `children` with shapes and poses, which is why Sync calls it last.
void Physics3DWorld::RebuildBody(BodyRecord3D& record) {
    record.rebuild = false;
    btRigidBody* body = record.body;
    btDiscreteDynamicsWorld& world = _native->world;
    // Bullet picks a body's collision filter when it is added, by whether it is dynamic, so a
    // change of kind takes effect only by removing and adding it again.
    if (record.inWorld)
        world.removeRigidBody(body);
    // Taken from the back because Bullet fills a gap with the last child; removing the last one
    // moves nothing.
    for (int i = record.shape->getNumChildShapes() - 1; i >= 0; --i)
        record.shape->removeChildShapeByIndex(i);
    // Sorting by instance id makes the compound the same whatever order the colliders arrived in.
    // From here on, a position in `children` equals the child index in the compound.
    std::sort(record.children.begin(), record.children.end(), [](const ColliderRecord3D* a, const ColliderRecord3D* b) {
        return a->component->GetInstanceId() < b->component->GetInstanceId();
    });
    for (ColliderRecord3D* child : record.children)
        record.shape->addChildShape(ToBt(child->local), child->shape);
    // Without solid colliders the body still falls and moves, but it touches nothing.
    body->setCollisionShape(record.children.empty() ? static_cast<btCollisionShape*>(&_native->empty)
                                                    : static_cast<btCollisionShape*>(record.shape));

    const Rigidbody& c = *record.component;
    record.appliedKinematic = c._isKinematic;
    if (c._isKinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass makes the body immovable for the solver, so contacts and forces cannot push
        // it. Its velocities are cleared so that none is left from a time when it was dynamic.
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body must not fall asleep: WriteBack skips inactive bodies, and contacts
        // between two inactive objects are not refreshed.
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The solid colliders give the inertia; the mass is the component's.
        btVector3 inertia(0, 0, 0);
        // With no children the inertia stays zero, which Bullet takes as no turning under torque.
        // Otherwise it is worked out from the compound's bounding box.
        if (!record.children.empty())
            record.shape->calculateLocalInertia(c._mass, inertia);
        body->setMassProps(c._mass, inertia);
        // A body that was kinematic still has deactivation disabled, and Bullet's ordinary
        // activation call does not clear that state. Forcing it lets the body sleep again.
        if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    // The world-space inertia depends on the rotation and the new mass, and setMassProps alone
    // does not refresh it.
    body->updateInertiaTensor();
    body->setDamping(0.0f, 0.0f); // drag is applied after each step, in the engine's form
    world.addRigidBody(body);
    record.inWorld = true;
}

void Physics3DWorld::WritePose(BodyRecord3D& record) {
    if (record.body == nullptr)
        return;
    Transform& transform = record.component->transform();
    const Pose3D pose = FromBt(record.body->getWorldTransform());
    if (!IsFinite(pose))
        return;
    transform.SetPositionAndRotation(pose.position, pose.rotation);
    // Read back rather than copied from `pose`: a transform under a parent may return slightly
    // rounded values. Storing those keeps the next SyncBody from taking the rounding for a move by
    // the user.
    record.lastPose = ReadPose(transform);
}

// --- Colliders ---

void Physics3DWorld::SyncCollider(ColliderRecord3D& record) {
    // Decides between leaving the collider alone, moving it cheaply and rebuilding it. The owner
    // is looked up on every sync, so reparenting and bodies that come or go are noticed.
    const Collider& collider = *record.component;
    BodyRecord3D* owner = FindOwner(collider);
    const Transform& transform = collider.transform();
    ColliderShape3D shape;
    // The world scale goes into the shape's sizes here, since Bullet's transforms carry only
    // position and rotation.
    collider.BuildShape(shape, transform.lossyScale());
    const Pose3D world{transform.TransformPoint(shape.center), transform.rotation()};
    // Uses the owner's `lastPose`, so the bodies must be synced before the colliders. Without an
    // owner, `local` is simply the world pose.
    const Pose3D local = owner != nullptr ? InFrame(owner->lastPose, world) : world;
    const bool trigger = collider._isTrigger;

    const bool sameShape =
        record.hasBuilt && record.owner == owner && record.builtTrigger == trigger && SameShape(record.built, shape);
    // Colliders without a body and triggers can move without a rebuild. A solid child that moved
    // within its body cannot, because the compound and its inertia change with it.
    if (sameShape && (owner == nullptr || trigger || NearPose(record.local, local))) {
        if (record.object != nullptr && owner == nullptr && !SamePose(record.local, local) && IsFinite(local)) {
            record.object->setWorldTransform(ToBt(local));
            _native->world.updateSingleAabb(record.object);
        }
        // A solid child keeps the pose it was built with. Taking over each slightly rounded value
        // would let small drifts add up without ever exceeding the tolerance.
        if (owner == nullptr || trigger)
            record.local = local;
        return;
    }

    // Must come before `owner` is replaced, so that the shape is taken out of the old body's
    // compound.
    DestroyColliderNative(record);
    record.owner = owner;
    record.built = shape;
    record.local = local;
    record.builtTrigger = trigger;
    record.hasBuilt = true;
    if (!IsFinite(local) || (record.shape = MakeShape(shape)) == nullptr)
        return; // takes no part until its transform or shape is usable again
    // The shape joins the compound later, in RebuildBody, once all the colliders have been synced;
    // several new children cost one rebuild.
    if (owner != nullptr && !trigger) {
        owner->children.push_back(&record);
        owner->rebuild = true;
        return;
    }
    record.object = new btCollisionObject();
    record.object->setCollisionShape(record.shape);
    record.object->setUserPointer(&record);
    record.object->setUserIndex(kColliderTag);
    record.object->setWorldTransform(owner != nullptr ? ToBt(owner->lastPose) * ToBt(local) : ToBt(local));
    if (trigger) {
        // The trigger's contacts are still found but push nothing. Deactivation is disabled
        // because Bullet skips pairs in which both objects are inactive, and a trigger must go on
        // noticing a sleeping body.
        record.object->setCollisionFlags(record.object->getCollisionFlags() |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
        record.object->forceActivationState(DISABLE_DEACTIVATION);
        _native->world.addCollisionObject(record.object, btBroadphaseProxy::SensorTrigger,
                                          btBroadphaseProxy::AllFilter);
    } else {
        // Leaving the static group out of the mask keeps unmoving colliders from being paired with
        // each other. Bullet puts kinematic bodies in that group too, so they do not meet these
        // colliders either.
        _native->world.addCollisionObject(record.object, btBroadphaseProxy::StaticFilter,
                                          btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

void Physics3DWorld::PlaceTriggers() {
    // Bullet does not carry a body's triggers along, as they are separate objects. An object
    // together with an owner marks exactly these: solid children have no object, and the other
    // colliders have no owner.
    for (auto& [id, record] : _colliders) {
        if (record->object == nullptr || record->owner == nullptr || record->owner->body == nullptr)
            continue;
        record->object->setWorldTransform(record->owner->body->getWorldTransform() * ToBt(record->local));
        _native->world.updateSingleAabb(record->object);
    }
}

void Physics3DWorld::Sync() {
    // The order is fixed: collider poses are taken relative to freshly synced bodies, rebuilds
    // need the finished child lists, and triggers need the bodies' final poses. The last call
    // refreshes the bounding boxes that queries search.
    for (auto& [id, body] : _bodies)
        SyncBody(*body);
    for (auto& [id, collider] : _colliders)
        SyncCollider(*collider);
    for (auto& [id, body] : _bodies) {
        if (body->rebuild)
            RebuildBody(*body);
    }
    PlaceTriggers();
    _native->world.updateAabbs();
}

// --- Stepping ---

void Physics3DWorld::FixedStep(float dt) {
    // Leftover contacts keep the step going even with nothing registered, so that Dispatch can
    // still end them.
    if (_bodies.empty() && _colliders.empty() && _contacts.empty())
        return;
    Sync();
    const Vector3 gravity = Physics3D::gravity();
    // Set before the loop, because Bullet copies the world's gravity into its active bodies; the
    // loop then gives each body its own value, which is zero for those that do not use gravity.
    _native->world.setGravity(ToBt(gravity));

    struct Moving {
        BodyRecord3D* record;
        btVector3 velocity;
        btVector3 angularVelocity;
    };
    std::vector<Moving> moving;
    for (auto& [id, entry] : _bodies) {
        BodyRecord3D& record = *entry;
        btRigidBody* body = record.body;
        const Rigidbody& c = *record.component;
        // Kept from before the step, as the solver changes velocities on impact and handlers are
        // told the speed at which the bodies met.
        record.stepVelocity = FromBt(body->getLinearVelocity());
        const bool moves = record.moveTarget || record.moveRotation;
        if (moves && dt > 0.0f) {
            // Starts from the current pose, so a request for only a position keeps the rotation,
            // and the other way round.
            btTransform target = body->getWorldTransform();
            if (record.moveTarget)
                target.setOrigin(ToBt(*record.moveTarget));
            if (record.moveRotation) {
                const Quaternion& q = *record.moveRotation;
                target.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
            }
            // A kinematic body is placed at the target at once. A dynamic one is given the
            // velocity that gets there in this step, so it can still be stopped by what it hits: 1
            // unit in 0.02 s means 50 units per second.
            if (c._isKinematic) {
                body->setWorldTransform(target);
            } else {
                moving.push_back({&record, body->getLinearVelocity(), body->getAngularVelocity()});
                btVector3 linear;
                btVector3 angular;
                btTransformUtil::calculateVelocity(body->getWorldTransform(), target, dt, linear, angular);
                body->setLinearVelocity(linear);
                body->setAngularVelocity(angular);
                body->activate(true);
            }
        }
        record.moveTarget.reset();
        record.moveRotation.reset();
        if (!c._isKinematic) {
            // A moving body goes straight to its target: gravity and forces wait for the next step.
            body->setGravity(c._useGravity && !moves ? ToBt(gravity) : btVector3(0, 0, 0));
            if (!moves && !Exact(record.pendingVelocityChange, Vector3::zero)) {
                // A velocity change counts in full and ignores the mass. A force, below, is spread
                // over the step: 10 on a mass of 2 for 0.02 s adds 0.1.
                body->setLinearVelocity(body->getLinearVelocity() + ToBt(record.pendingVelocityChange));
                body->activate(true);
            }
            if (!moves && !Exact(record.pendingForce, Vector3::zero)) {
                body->applyCentralForce(ToBt(record.pendingForce));
                body->activate(true);
            }
        }
        record.pendingForce = Vector3::zero;
        record.pendingVelocityChange = Vector3::zero;
    }

    // Zero substeps makes Bullet take dt as one whole step instead of cutting it into its own
    // fixed ones. With dt at zero nothing moves, but contacts are still gathered and dispatched.
    if (dt > 0.0f)
        _native->world.stepSimulation(dt, 0);

    // The velocity used to reach a target was only a means, so the one from before comes back.
    // This precedes the drag below, which then acts on the real velocity.
    for (const Moving& entry : moving) {
        entry.record->body->setLinearVelocity(entry.velocity);
        entry.record->body->setAngularVelocity(entry.angularVelocity);
    }
    for (auto& [id, entry] : _bodies) {
        const Rigidbody& c = *entry->component;
        btRigidBody* body = entry->body;
        if (c._isKinematic || dt <= 0.0f || !body->isActive())
            continue;
        // Dividing by 1 + drag * dt can slow a body but never reverse it, however large the drag.
        // With drag 1 and dt 0.02, a speed of 10 becomes about 9.8.
        if (c._drag > 0.0f)
            body->setLinearVelocity(body->getLinearVelocity() * (1.0f / (1.0f + c._drag * dt)));
        if (c._angularDrag > 0.0f)
            body->setAngularVelocity(body->getAngularVelocity() * (1.0f / (1.0f + c._angularDrag * dt)));
    }
    // Transforms are written before any callback, so handlers see where things ended up. Dispatch
    // comes last because handlers may change the maps that the other calls walk through.
    WriteBack();
    PlaceTriggers();
    FindContacts();
    Dispatch();
}

void Physics3DWorld::WriteBack() {
    for (auto& [id, entry] : _bodies) {
        BodyRecord3D& record = *entry;
        // A sleeping body has not moved, so its transform is left alone.
        if (!record.inWorld || !record.body->isActive())
            continue;
        // A kinematic body sits where its transform put it, unless moved by MovePosition.
        const Pose3D pose = FromBt(record.body->getWorldTransform());
        // Near rather than exact, because a rotation passed through Bullet's matrix comes back
        // slightly rounded, and an exact test would rewrite an unmoved transform each step.
        if (record.component->_isKinematic && NearPose(pose, record.lastPose))
            continue;
        if (!SamePose(pose, record.lastPose))
            WritePose(record);
    }
}

// --- Contacts ---

void Physics3DWorld::FindContacts() {
    // The counter serves as a stamp: a pair whose `found` does not equal it after this pass was
    // not touching in this step, and Dispatch ends it.
    ++_step;
    btCollisionDispatcher& dispatcher = _native->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            // For a body's compound the point's index is the child index, so two colliders on one
            // body give separate pairs even when they share a manifold.
            ColliderRecord3D* a = ColliderAt(manifold->getBody0(), point.m_index0);
            ColliderRecord3D* b = ColliderAt(manifold->getBody1(), point.m_index1);
            if (a == nullptr || b == nullptr || a == b || a->component == nullptr || b->component == nullptr)
                continue;
            // Colliders on the same body do not report each other, for instance a trigger around
            // its own body's solid shape.
            if (a->owner != nullptr && a->owner == b->owner)
                continue;
            const bool trigger = a->builtTrigger || b->builtTrigger;
            // Bullet keeps points a little apart too; a trigger needs the shapes to overlap.
            if (trigger && (point.getDistance() > 0.0f || (a->owner == nullptr && b->owner == nullptr)))
                continue;
            const std::uint32_t ida = a->component->GetInstanceId();
            const std::uint32_t idb = b->component->GetInstanceId();
            const bool aLow = ida < idb;
            ColliderRecord3D& low = aLow ? *a : *b;
            ColliderRecord3D& high = aLow ? *b : *a;
            // Ordering by id gives both colliders one shared key, whichever way round Bullet lists
            // them. The kind is part of the key, so turning a collider into a trigger ends the old
            // pair and starts a new one.
            const PairKey key{std::min(ida, idb), std::max(ida, idb), trigger ? Kind::Trigger : Kind::Collision};
            auto it = _contacts.find(key);
            if (it == _contacts.end()) {
                Pair made;
                made.low = Ref<Collider>(low.component);
                made.high = Ref<Collider>(high.component);
                it = _contacts.emplace(key, std::move(made)).first;
            }
            Pair& pair = it->second;
            // Runs at the first point of the pair in this step and clears the previous step's
            // data. Later points, even from another manifold, are added to it.
            if (pair.found != _step) {
                // The bodies the colliders are attached to now, and their velocities before the step.
                const auto follow = [](Ref<Rigidbody>& ref, Vector3& velocity, const BodyRecord3D* owner) {
                    Rigidbody* body = owner != nullptr ? owner->component : nullptr;
                    // The reference is replaced only when it no longer matches the current body,
                    // so a lasting contact keeps the one it has.
                    if (ref.IsSet() != (body != nullptr) || ref.TryGet() != body)
                        ref = Ref<Rigidbody>(body);
                    velocity = owner != nullptr ? owner->stepVelocity : Vector3::zero;
                };
                follow(pair.lowBody, pair.lowVelocity, low.owner);
                follow(pair.highBody, pair.highVelocity, high.owner);
                pair.normal = Vector3::zero;
                pair.points.clear();
                pair.separations.clear();
                pair.found = _step;
            }
            // A trigger pair needs only to be marked as found; it carries no points or normal.
            if (trigger)
                continue;
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 towardsA = FromBt(point.m_normalWorldOnB);
            // Turned to run from low to high, as RaiseSide expects. When a is low, the way towards
            // a is the way from high to low, so it is negated.
            pair.normal = aLow ? -towardsA : towardsA;
            // The point reported lies midway between the two surfaces. Its separation is negative
            // where they overlap.
            pair.points.push_back((FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f);
            pair.separations.push_back(point.getDistance());
        }
    }
}

void Physics3DWorld::Dispatch() {
    // Taken before any callback, in the pairs' order; each is looked up again before each side runs,
    // since callbacks may end pairs (a collider disabled).
    std::vector<std::pair<PairKey, Pair>> exits;
    std::vector<PairKey> enters;
    std::vector<PairKey> stays;
    // Ended pairs leave the map before any callback runs, so a handler that disables one of their
    // colliders cannot cause the same exit twice.
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        Pair& pair = it->second;
        if (pair.found != _step) {
            exits.emplace_back(it->first, std::move(pair));
            it = _contacts.erase(it);
            continue;
        }
        (pair.enteredLow || pair.enteredHigh ? stays : enters).push_back(it->first);
        ++it;
    }
    for (const auto& [key, pair] : exits) {
        // A side hears an exit only if it heard the enter.
        if (pair.enteredLow)
            RaiseSide(pair, key.kind, true, Phase::Exit);
        if (pair.enteredHigh)
            RaiseSide(pair, key.kind, false, Phase::Exit);
    }
    for (const PairKey& key : enters) {
        for (const bool low : {true, false}) {
            // Looked up for each side because the first side's handler may have ended the pair;
            // the second side then hears nothing at all.
            const auto it = _contacts.find(key);
            if (it == _contacts.end())
                break;
            (low ? it->second.enteredLow : it->second.enteredHigh) = true;
            // The flag is set before the callback, so if the handler ends the pair,
            // EndContactsWhere sees that this side has entered and gives it its exit. The copy is
            // needed because the map entry may be erased while the callback runs.
            const Pair copy = it->second;
            RaiseSide(copy, key.kind, low, Phase::Enter);
        }
    }
    for (const PairKey& key : stays) {
        for (const bool low : {true, false}) {
            const auto it = _contacts.find(key);
            if (it == _contacts.end())
                break;
            // A side that has not had its enter gets no stay.
            if (!(low ? it->second.enteredLow : it->second.enteredHigh))
                continue;
            const Pair copy = it->second;
            RaiseSide(copy, key.kind, low, Phase::Stay);
        }
    }
}

void Physics3DWorld::EndContactsWhere(const std::function<bool(const PairKey&)>& match) {
    // Matching pairs are first moved out of the map and only then reported. A handler may come
    // back into this function, which would upset a walk still in progress.
    std::vector<std::pair<PairKey, Pair>> ended;
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (match(it->first)) {
            ended.emplace_back(it->first, std::move(it->second));
            it = _contacts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, pair] : ended) {
        if (pair.enteredLow)
            RaiseSide(pair, key.kind, true, Phase::Exit);
        if (pair.enteredHigh)
            RaiseSide(pair, key.kind, false, Phase::Exit);
    }
}

// --- Queries ---

std::vector<Physics3DWorld::Hit> Physics3DWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                            float maxDistance, int layerMask) {
    Sync();
    const float length = direction.magnitude();
    // Written as negated comparisons so that NaN is refused too. A zero direction has nowhere to
    // point, and it would divide by zero below.
    if (!(length > 0.0f) || !(maxDistance > 0.0f))
        return {};
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    // Dividing by the length makes the distance independent of the direction's size: direction (0,
    // 0, 2) with a reach of 10 is scaled by 5 and ends 10 units out.
    const btVector3 to = ToBt(origin + direction * (reach / length));

    struct Callback final : btCollisionWorld::RayResultCallback {
        struct Found {
            ColliderRecord3D* record;
            btScalar fraction;
            btVector3 normal;
        };
        std::vector<Found> found;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            const btCollisionObject* object = result.m_collisionObject;
            // A compound's child index comes as the triangle index.
            const int index = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
            // Bullet says whether the normal is already in world space; if it is not, only the
            // object's rotation is applied, since a normal has no position.
            const btVector3 normal = normalInWorldSpace
                                         ? result.m_hitNormalLocal
                                         : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            if (ColliderRecord3D* record = ColliderAt(object, index))
                found.push_back({record, result.m_hitFraction, normal});
            return m_closestHitFraction; // stays 1: every hit is reported
        }
    } callback;
    // Bullet's default ray test against convex shapes gives normals a few degrees off.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    _native->world.rayTest(from, to, callback);

    const bool hitTriggers = Physics3D::queriesHitTriggers();
    std::vector<Hit> hits;
    // Triggers and layers are sorted out here, after the ray test, as Bullet's filter groups know
    // nothing of the scene's layers.
    for (const Callback::Found& f : callback.found) {
        Collider* collider = f.record->component;
        if (collider == nullptr || (f.record->builtTrigger && !hitTriggers) || !InMask(*collider, layerMask))
            continue;
        // The fraction runs from 0 at the origin to 1 at the end point: 0.4 of a reach of 10 is a
        // distance of 4.
        const float distance = static_cast<float>(f.fraction) * reach;
        hits.push_back({collider, FromBt(from.lerp(to, f.fraction)), FromBt(f.normal.normalized()), distance});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.collider->GetInstanceId() < b.collider->GetInstanceId();
    });
    return hits;
}

std::vector<Collider*> Physics3DWorld::Overlap(btCollisionShape& shape, const Pose3D& pose, int layerMask) {
    Sync();
    // The probe is not added to the world; it lives only for this one test, so it needs no removal
    // and other queries do not see it.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(pose));

    struct Callback final : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        // A set, because one collider may give several contact points. It is ordered by address,
        // which varies between runs, hence the sort by instance id at the end.
        std::set<ColliderRecord3D*> found;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                                 const btCollisionObjectWrapper* b, int, int indexB) override {
            // Bullet also reports points where the shapes are close but still apart; only touching
            // or overlapping ones count.
            if (point.getDistance() > 0.0f)
                return 0;
            // The probe may be on either side of the point, so the collider is taken from the
            // opposite one along with that side's child index.
            const bool aIsProbe = a->getCollisionObject() == probe;
            if (ColliderRecord3D* record = aIsProbe ? ColliderAt(b->getCollisionObject(), indexB)
                                                    : ColliderAt(a->getCollisionObject(), indexA))
                found.insert(record);
            return 0;
        }
    } callback;
    callback.probe = &probe;
    _native->world.contactTest(&probe, callback);

    const bool hitTriggers = Physics3D::queriesHitTriggers();
    std::vector<Collider*> result;
    for (ColliderRecord3D* record : callback.found) {
        Collider* collider = record->component;
        if (collider != nullptr && (!record->builtTrigger || hitTriggers) && InMask(*collider, layerMask))
            result.push_back(collider);
    }
    std::sort(result.begin(), result.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceId() < b->GetInstanceId(); });
    return result;
}

std::vector<Collider*> Physics3DWorld::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    // The shape may live on the stack because Overlap is done with it when it returns.
    btSphereShape sphere(radius);
    return Overlap(sphere, {center, Quaternion::identity}, layerMask);
}

std::vector<Collider*> Physics3DWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                  const Quaternion& rotation, int layerMask) {
    btBoxShape box(ToBt(halfExtents));
    // The same margin rule as for box colliders: half extents of 0.1 keep 0.04, while a side of
    // 0.01 brings the margin down to 0.01.
    box.setMargin(std::min({0.04f, halfExtents.x, halfExtents.y, halfExtents.z}));
    return Overlap(box, {center, rotation}, layerMask);
}

} // namespace engine::detail
