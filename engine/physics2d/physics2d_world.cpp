/*
 * Keeps a Box2D world in line with the scene's bodies and colliders, steps it, and turns touching
 * pairs into enter, stay and exit callbacks. Registering a component makes just a record; Sync
 * later builds the Box2D objects, bodies first, then fixtures, then masses. FixedStep runs Sync,
 * the solver, the write-back of poses, FindContacts and Dispatch in that order, while queries run
 * Sync and then test outlines. Counters tie the caches together: _placementClock moves when
 * something is placed, made or removed, _step with each contact pass, _bodiesVersion with each
 * body registered or not, and _ends with each pair ended early.
 */
#include "engine/physics2d/physics2d_world.h"

#include "engine/base/error.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/runtime/time.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

namespace engine::detail {

// Behaviour's contact callbacks are protected; this is the one caller (friend of Behaviour).
struct Physics2DCallbacks {
    enum class Phase { Enter, Stay, Exit };

    // Behaviours that have not awoken yet, or are already destroyed, get no contact callbacks;
    // RaiseSide asks this again before each call.
    static bool Receives(const Behaviour& behaviour) noexcept { return behaviour._awoken && !behaviour._destroyed; }

    static void Trigger(Behaviour& b, Phase phase, Collider2D& other) {
        switch (phase) {
        case Phase::Enter:
            Guarded(&b, "OnTriggerEnter2D", [&] { b.OnTriggerEnter2D(other); });
            break;
        case Phase::Stay:
            Guarded(&b, "OnTriggerStay2D", [&] { b.OnTriggerStay2D(other); });
            break;
        case Phase::Exit:
            Guarded(&b, "OnTriggerExit2D", [&] { b.OnTriggerExit2D(other); });
            break;
        }
    }

    static void Collision(Behaviour& b, Phase phase, Collision2D& collision) {
        switch (phase) {
        case Phase::Enter:
            Guarded(&b, "OnCollisionEnter2D", [&] { b.OnCollisionEnter2D(collision); });
            break;
        case Phase::Stay:
            Guarded(&b, "OnCollisionStay2D", [&] { b.OnCollisionStay2D(collision); });
            break;
        case Phase::Exit:
            Guarded(&b, "OnCollisionExit2D", [&] { b.OnCollisionExit2D(collision); });
            break;
        }
    }
};

namespace {

using Phase = Physics2DCallbacks::Phase;

// A weak reference, so the slot does not keep the physics world alive. It goes empty by itself
// once the step hook that owns the world is gone.
std::weak_ptr<Physics2DWorld>& CurrentSlot() {
    static std::weak_ptr<Physics2DWorld> slot;
    return slot;
}

// One NaN or infinite part rejects the whole pose. Callers then keep the last usable pose, or the
// origin for a new body, and pass no bad number to Box2D.
bool IsFinite(const Pose2D& pose) {
    return std::isfinite(pose.x) && std::isfinite(pose.y) && std::isfinite(pose.angle);
}

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// The Box2D skin of a shape: overlaps test the outline without it.
float Skin(const b2Shape& shape) {
    // A circle's radius is its real size, so there is nothing to take off. Polygons and edges
    // carry b2_polygonRadius on top of their outline.
    return shape.GetType() == b2Shape::e_circle ? 0.0f : b2_polygonRadius;
}

// Measures the gap between one child of each shape with b2Distance, with the skins removed.
// Contact queries, trigger sweeps and point tests all end here, so they agree on what touching
// means.
bool ShapesOverlap(const b2Shape& a, int childA, const b2Transform& xfA, const b2Shape& b, int childB,
                   const b2Transform& xfB) {
    b2DistanceInput input;
    input.proxyA.Set(&a, childA);
    input.proxyB.Set(&b, childB);
    // What stays is the real rounding: an edge built with rounding 0.1 has radius 0.11, and 0.1
    // remains after the skin of 0.01. The max keeps float rounding from leaving a negative radius.
    input.proxyA.m_radius = std::max(0.0f, input.proxyA.m_radius - Skin(a));
    input.proxyB.m_radius = std::max(0.0f, input.proxyB.m_radius - Skin(b));
    input.transformA = xfA;
    input.transformB = xfB;
    // With radii on, the distance is the gap between the rounded outlines, and 0 once they meet or
    // cross.
    input.useRadii = true;
    b2SimplexCache cache;
    // b2Distance starts from the cache it is given; a count of 0 tells it that there is no earlier
    // result to read.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // Box2D's own overlap tolerance (b2TestOverlap).
    return output.distance < 10.0f * b2_epsilon;
}

bool FixturesOverlap(const b2Fixture& a, const b2Fixture& b) {
    const b2Shape& sa = *a.GetShape();
    const b2Shape& sb = *b.GetShape();
    const b2Transform& xa = a.GetBody()->GetTransform();
    const b2Transform& xb = b.GetBody()->GetTransform();
    // The first overlapping pair of children settles it.
    for (int i = 0; i < sa.GetChildCount(); ++i) {
        for (int j = 0; j < sb.GetChildCount(); ++j) {
            if (ShapesOverlap(sa, i, xa, sb, j, xb))
                return true;
        }
    }
    return false;
}

ColliderRecord2D* RecordOf(b2Fixture& fixture) {
    // BuildFixtures stores the record's address here. It stays good because fixtures are destroyed
    // before their collider's record is freed.
    return reinterpret_cast<ColliderRecord2D*>(fixture.GetUserData().pointer);
}

bool LayersIgnore(const ColliderRecord2D& a, const ColliderRecord2D& b) {
    return Physics2D::GetIgnoreLayerCollision(a.component->sceneObject().layer(), b.component->sceneObject().layer());
}

template <class F>
class QueryAdapter final : public b2QueryCallback {
public:
    explicit QueryAdapter(F& report) : _report(report) {}
    bool ReportFixture(b2Fixture* fixture) override {
        _report(*fixture);
        // True tells Box2D to go on; false would stop the search at the first fixture.
        return true;
    }

private:
    F& _report;
};

template <class F>
void QueryBox(const b2World& world, const b2AABB& box, F&& report) {
    // The broad phase compares enlarged boxes, so it can report fixtures that do not touch.
    // Callers have to follow up with an exact test. The adapter holds a reference to the callable
    // and lives only for this call.
    QueryAdapter<std::remove_reference_t<F>> adapter(report);
    world.QueryAABB(&adapter, box);
}

// Approximate equality of outlines: a body's child colliders are mapped through world space, whose
// rounding changes as the body moves, and must not be rebuilt for that.
bool Near(float a, float b) {
    // The margin grows with the size of the numbers: about 0.00001 near zero and about 0.001 at
    // 100. A NaN is near nothing, not even another NaN, so it forces a rebuild.
    return std::fabs(a - b) <= 1e-5f * (1.0f + std::max(std::fabs(a), std::fabs(b)));
}

bool SameShape(const ColliderShape2D& a, const ColliderShape2D& b) {
    if (a.pieces.size() != b.pieces.size() || !Near(a.rounding, b.rounding))
        return false;
    // Pieces and points are compared in order. The same outline starting from another corner
    // counts as different, which costs a rebuild but does no harm.
    for (std::size_t i = 0; i < a.pieces.size(); ++i) {
        const auto& pa = a.pieces[i];
        const auto& pb = b.pieces[i];
        if (pa.kind != pb.kind || pa.points.size() != pb.points.size() || !Near(pa.radius, pb.radius))
            return false;
        for (std::size_t k = 0; k < pa.points.size(); ++k) {
            if (!Near(pa.points[k].x, pb.points[k].x) || !Near(pa.points[k].y, pb.points[k].y))
                return false;
        }
    }
    return true;
}

float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

// Box2D asserts on polygons it would weld to fewer than three points.
bool PolygonIsUsable(const std::vector<Vector2>& points) {
    // Below three points there is no area, and above b2_maxPolygonVertices the shape has no room
    // for them.
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(b2_maxPolygonVertices))
        return false;
    float twiceArea = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each point is paired with the next, and the last with the first, so the closing side is
        // checked as well. Only a is tested for finite values, as b gets its turn as a.
        const Vector2& a = points[i];
        const Vector2& b = points[(i + 1) % points.size()];
        if (!std::isfinite(a.x) || !std::isfinite(a.y))
            return false;
        if (Vector2::SqrMagnitude(b - a) <= b2_linearSlop * b2_linearSlop)
            return false;
        // The shoelace sum: for the unit square it comes to 2, twice the area. Its sign tells the
        // winding, which the test below ignores through fabs.
        twiceArea += Cross(a, b);
    }
    return std::fabs(twiceArea) > 2.0f * b2_linearSlop * b2_linearSlop;
}

// Exactly two finite points more than b2_linearSlop apart. The squares are compared, which saves
// the root.
bool EdgeIsUsable(const std::vector<Vector2>& points) {
    return points.size() == 2 && std::isfinite(points[0].x) && std::isfinite(points[0].y) &&
           std::isfinite(points[1].x) && std::isfinite(points[1].y) &&
           Vector2::SqrMagnitude(points[1] - points[0]) > b2_linearSlop * b2_linearSlop;
}

// Raises one side's callbacks: every receiving behaviour of the collider's scene object, then of its
// body's scene object when that is another one. The pair is read before the first callback only (a
// callback may end it); the other collider is held to see it destroyed.
void RaiseSide(const Physics2DWorld::Pair& pair, Physics2DWorld::Kind kind, bool low, Phase phase) {
    const Ref<Collider2D>& selfRef = low ? pair.low : pair.high;
    const Ref<Rigidbody2D>& selfBody = low ? pair.lowBody : pair.highBody;
    const Ref<Rigidbody2D>& otherBody = low ? pair.highBody : pair.lowBody;
    // Nothing is raised when either collider is already destroyed, because a callback needs both.
    Collider2D* self = selfRef.TryGet();
    if (self == nullptr || !(low ? pair.high : pair.low).IsAlive())
        return;
    // A copy and not a reference into the pair: the first callback may erase the pair from the
    // map, and the loop still needs the other collider.
    const Ref<Collider2D> otherRef = low ? pair.high : pair.low;
    // Held for the loop: callbacks may add components (a new list) or end the collider's record.
    const std::shared_ptr<const std::vector<Ref<Behaviour>>> targets =
        Physics2DWorld::ContactReceivers(*self, selfBody.TryGet());

    // Built once and passed to every receiver on this side, so they share one object. It stays
    // empty for trigger pairs, which is how the loop below picks the callback.
    std::optional<Collision2D> collision;
    if (kind == Physics2DWorld::Kind::Collision) {
        std::vector<ContactPoint2D> contacts;
        // An exit carries no contact points. For the other phases, a pair normal of (0, 1) reaches
        // the low side as (0, -1) and the high side as (0, 1).
        if (phase != Phase::Exit) {
            // The pair's normal runs from low to high; each side sees it coming from the other.
            const float sign = low ? -1.0f : 1.0f;
            for (std::size_t i = 0; i < pair.points.size(); ++i) {
                contacts.push_back({Vector2(pair.points[i].x, pair.points[i].y),
                                    Vector2(sign * pair.normal.x, sign * pair.normal.y), pair.separations[i]});
            }
        }
        collision.emplace(otherRef, selfRef, otherBody, selfBody, std::move(contacts));
    }

    for (const Ref<Behaviour>& ref : *targets) {
        Behaviour* behaviour = ref.TryGet();
        Collider2D* other = otherRef.TryGet();
        // Looked up again on each turn, since the callback before may have destroyed the other
        // collider. The remaining receivers are then left out.
        if (other == nullptr)
            return;
        if (behaviour == nullptr || !Physics2DCallbacks::Receives(*behaviour))
            continue;
        if (collision) {
            Physics2DCallbacks::Collision(*behaviour, phase, *collision);
        } else {
            Physics2DCallbacks::Trigger(*behaviour, phase, *other);
        }
    }
}

Vector2 ToVector(const b2Vec2& v) {
    return {v.x, v.y};
}

} // namespace

// Projects a 3D transform onto the plane: z is dropped and the angle is that of the turned x axis,
// in radians from -pi to pi. A turn of 270 degrees thus reads as -pi/2.
Pose2D ReadPose(const Transform& transform) {
    const Vector3 position = transform.position();
    const Vector3 right = transform.rotation() * Vector3::right;
    return {position.x, position.y, std::atan2(right.y, right.x)};
}

// Inverse of the angle in ReadPose. The result turns about z alone, so writing it to a transform
// removes any tilt about x or y.
Quaternion PlanarRotation(float radians) {
    // The sign that turns x towards y under the engine's Euler convention.
    static const float sign = (Quaternion::Euler(0.0f, 0.0f, 90.0f) * Vector3::right).y > 0.0f ? 1.0f : -1.0f;
    return Quaternion::Euler(0.0f, 0.0f, sign * radians * (180.0f / std::numbers::pi_v<float>));
}

// The gravity given here is only a start value, as FixedStep sets the current one before each
// step. Box2D keeps the plain pointer to the listener, which is a member and so lives as long as
// this object.
Physics2DWorld::Physics2DWorld() : _world(b2Vec2(0.0f, Physics2D::kDefaultGravityY)) {
    _world.SetContactListener(&_layerFilter);
}

// Box2D calls this for touching solid contacts before solving them. Turning the contact off lasts
// until its next update, so the filter has to answer again each time, and a change in the layer
// matrix is picked up that way. FindContacts skips contacts turned off here.
void Physics2DWorld::LayerFilter::PreSolve(b2Contact* contact, const b2Manifold*) {
    const ColliderRecord2D* a = RecordOf(*contact->GetFixtureA());
    const ColliderRecord2D* b = RecordOf(*contact->GetFixtureB());
    if (a != nullptr && b != nullptr && LayersIgnore(*a, *b))
        contact->SetEnabled(false);
}

Physics2DWorld::~Physics2DWorld() = default;

Physics2DWorld& Physics2DWorld::Current() {
    // The local lock ends with the return, but the hook holds its own share, so the reference
    // stays good.
    if (const std::shared_ptr<Physics2DWorld> existing = CurrentSlot().lock())
        return *existing;
    World& world = World::Current();
    auto created = std::make_shared<Physics2DWorld>();
    // The hook owns the physics world, so it ends with the World, after the World's objects.
    world.AddHook(WorldHook::PhysicsStep, [created] { created->FixedStep(Time::fixedDeltaTime()); });
    CurrentSlot() = created;
    return *created;
}

Physics2DWorld* Physics2DWorld::TryCurrent() noexcept {
    // Null before the first Current() and after the owning hook has been dropped. Nothing is
    // created here.
    return CurrentSlot().lock().get();
}

// --- Registration ---

void Physics2DWorld::RegisterBody(Rigidbody2D& body) {
    // A second registration is ignored. The Box2D body is not made here but in the next SyncBody.
    if (body._record != nullptr)
        return;
    auto record = std::make_unique<BodyRecord2D>();
    record->component = &body;
    body._record = record.get();
    _bodies[body.GetInstanceId()] = std::move(record);
    // A new body may become the owner of colliders below it, so the owner searches kept by OwnerOf
    // have to be made again.
    ++_bodiesVersion;
}

void Physics2DWorld::UnregisterBody(Rigidbody2D& body) {
    if (body._record == nullptr)
        return;
    // Taken out first: the exit callbacks below may free the component or come back here.
    const auto it = _bodies.find(body.GetInstanceId());
    // The record outlives its map entry until the end of this function, because the colliders and
    // the Box2D body below still refer to it.
    std::unique_ptr<BodyRecord2D> record = std::move(it->second);
    _bodies.erase(it);
    body._record = nullptr;
    ++_bodiesVersion;
    record->component = nullptr;
    if (record->body != nullptr) {
        // The velocities go back to the component, in degrees for the turn, so CreateBody can
        // start from them if the body is registered again.
        body._velocity = ToVector(record->body->GetLinearVelocity());
        body._angularVelocity = record->body->GetAngularVelocity() * (180.0f / std::numbers::pi_v<float>);
    }

    std::set<std::uint32_t> ids;
    // The colliders built on this body lose their fixtures with it and are rebuilt next sync.
    for (auto& [id, collider] : _colliders) {
        if (collider->owner != record.get())
            continue;
        ids.insert(id);
        // The list is only cleared: DestroyBody below destroys the fixtures along with the body,
        // and destroying them here too would do it twice.
        collider->fixtures.clear();
        collider->owner = nullptr;
        collider->hasBuilt = false;
    }
    if (record->body != nullptr) {
        _world.DestroyBody(record->body);
        // Sweeps remember fixture pointers. Moving the clock keeps FindContacts from replaying
        // ones that were just freed.
        ++_placementClock;
    }
    // Last, because it runs user callbacks. By now no collider and no Box2D object refers to this
    // body any more.
    if (!ids.empty())
        EndContactsWhere([&ids](const PairKey& key) { return ids.contains(key.low) || ids.contains(key.high); });
}

void Physics2DWorld::RegisterCollider(Collider2D& collider) {
    if (collider._record != nullptr)
        return;
    auto record = std::make_unique<ColliderRecord2D>();
    record->component = &collider;
    collider._record = record.get();
    _colliders[collider.GetInstanceId()] = std::move(record);
}

void Physics2DWorld::UnregisterCollider(Collider2D& collider) {
    if (collider._record == nullptr)
        return;
    // The id is read first, as the match below needs it after the callbacks may have freed the
    // component.
    const std::uint32_t id = collider.GetInstanceId();
    const auto it = _colliders.find(id);
    std::unique_ptr<ColliderRecord2D> record = std::move(it->second);
    _colliders.erase(it);
    collider._record = nullptr;
    record->component = nullptr;
    // Box2D objects go before the exit callbacks, which may free the collider's body.
    DestroyFixtures(*record);
    // A collider without a body has a static Box2D body of its own, which goes with it.
    if (record->lone != nullptr) {
        _world.DestroyBody(record->lone);
        ++_placementClock;
    }
    // Set before the exit callbacks, since one of them may unregister the owner and free its
    // record. The owner's centre and inertia are worked out again without this collider.
    if (record->owner != nullptr)
        record->owner->massDirty = true;
    EndContactsWhere([id](const PairKey& key) { return key.low == id || key.high == id; });
}

// --- Bodies ---

void Physics2DWorld::CreateBody(BodyRecord2D& record) {
    const Rigidbody2D& c = *record.component;
    Pose2D pose = ReadPose(c.transform());
    // A pose that is not finite starts the body at the origin; it moves to its place in the first
    // Sync that reads a finite pose.
    if (!IsFinite(pose))
        pose = {};
    b2BodyDef def;
    def.type = ToBox2D(c._bodyType);
    def.position.Set(pose.x, pose.y);
    def.angle = pose.angle;
    def.linearVelocity.Set(c._velocity.x, c._velocity.y);
    def.angularVelocity = c._angularVelocity * (std::numbers::pi_v<float> / 180.0f);
    def.gravityScale = c._gravityScale;
    def.linearDamping = c._linearDrag;
    def.angularDamping = c._angularDrag;
    def.fixedRotation = c._freezeRotation;
    def.enabled = c._simulated;
    // The body points back to its record, so the record must not move in memory; the map holds it
    // by unique_ptr for that.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
    record.body = _world.CreateBody(&def);
    // Noted as already applied, so the SyncBody that called this sees no move and does not place
    // the body a second time.
    record.lastPose = pose;
    record.placed = ++_placementClock;
    record.appliedType = static_cast<int>(c._bodyType);
    record.massDirty = true;
}

// Brings the Box2D body in line with the component. Plain values are set each time; type, fixed
// rotation, enabled state and mass are compared first, because changing them has side effects on
// mass or broad phase.
void Physics2DWorld::ApplyBodySettings(BodyRecord2D& record) {
    b2Body* body = record.body;
    if (body == nullptr)
        return;
    const Rigidbody2D& c = *record.component;
    if (static_cast<int>(c._bodyType) != record.appliedType) {
        body->SetType(ToBox2D(c._bodyType));
        ++_placementClock;
        record.appliedType = static_cast<int>(c._bodyType);
        // SetType recomputes the mass from the fixtures, so the component's own mass has to be
        // applied again.
        record.massDirty = true;
    }
    body->SetGravityScale(c._gravityScale);
    body->SetLinearDamping(c._linearDrag);
    body->SetAngularDamping(c._angularDrag);
    if (body->IsFixedRotation() != c._freezeRotation) {
        body->SetFixedRotation(c._freezeRotation); // resets the mass data
        record.massDirty = true;
    }
    if (body->IsEnabled() != c._simulated) {
        body->SetEnabled(c._simulated); // its proxies leave or join the broad phase
        ++_placementClock;
    }
    // The last step, since the type and rotation changes above may have marked the mass dirty.
    if (record.massDirty || record.appliedMass != c._mass)
        ApplyMass(record);
}

void Physics2DWorld::ApplyMass(BodyRecord2D& record) {
    record.massDirty = false;
    record.appliedMass = record.component->_mass;
    b2Body* body = record.body;
    // Only dynamic bodies have a mass. The flag may be cleared all the same, because a later
    // change of type sets it again.
    if (body->GetType() != b2_dynamicBody)
        return;
    // The colliders (density 1) give the centre and the inertia; the mass is the component's.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    const float mass = record.component->_mass;
    // Inertia grows in proportion to mass for the same shape. Colliders that weigh 2 at density 1
    // under a component mass of 5 get their inertia times 2.5. The check avoids dividing by zero
    // when no solid collider is attached.
    if (data.mass > 0.0f)
        data.I *= mass / data.mass;
    data.mass = mass;
    body->SetMassData(&data);
}

b2Body* Physics2DWorld::NativeBody(const Rigidbody2D& body) {
    if (body._record == nullptr)
        return nullptr;
    // A body registered a moment ago may have no Box2D body yet; Sync makes it. The record is read
    // again afterwards and not kept across the call.
    Sync();
    return body._record != nullptr ? body._record->body : nullptr;
}

// Ends the pairs of every collider attached to this body but leaves the fixtures alone. Ids are
// gathered first, since the exit callbacks can change _colliders during the loop.
void Physics2DWorld::EndContactsOfBody(const BodyRecord2D& record) {
    std::set<std::uint32_t> ids;
    for (const auto& [id, collider] : _colliders) {
        if (collider->owner == &record)
            ids.insert(id);
    }
    if (ids.empty())
        return;
    EndContactsWhere([&ids](const PairKey& key) { return ids.contains(key.low) || ids.contains(key.high); });
}

// Copies the solved pose to the transform. Position and rotation are written only where they
// differ from lastPose, and z is kept, so a body that merely slides keeps its exact rotation.
void Physics2DWorld::WritePose(BodyRecord2D& record) {
    if (record.body == nullptr)
        return;
    Transform& transform = record.component->transform();
    const b2Vec2 p = record.body->GetPosition();
    const float angle = record.body->GetAngle();
    if (p.x != record.lastPose.x || p.y != record.lastPose.y)
        transform.SetPosition(Vector3(p.x, p.y, transform.position().z));
    if (angle != record.lastPose.angle)
        transform.SetRotation(PlanarRotation(angle));
    // Read back from the transform and not taken from Box2D. An angle of 3.5 comes back as about
    // -2.78, and storing 3.5 would make the next SyncBody take the difference for a move by the
    // user.
    record.lastPose = TransformPose(record);
    record.placed = ++_placementClock;
}

// Computes the pose again only when the hierarchy stamp has moved, so a body at rest costs one
// comparison.
Pose2D Physics2DWorld::TransformPose(BodyRecord2D& record) const {
    const Transform& transform = record.component->transform();
    const std::uint64_t stamp = transform.hierarchyChangeStamp();
    if (stamp != record.readStamp) {
        record.readPose = ReadPose(transform);
        record.readStamp = stamp;
    }
    return record.readPose;
}

void Physics2DWorld::SyncBody(BodyRecord2D& record) {
    if (record.body == nullptr)
        CreateBody(record);
    // Before the pose, so a body that has just changed type is placed, and woken or not, under its
    // new type.
    ApplyBodySettings(record);
    const Pose2D pose = TransformPose(record);
    // Equal means that nobody moved the transform since the last sync or write-back. With a pose
    // that is not finite, the body stays where it was.
    if (pose == record.lastPose || !IsFinite(pose))
        return;
    record.body->SetTransform(b2Vec2(pose.x, pose.y), pose.angle);
    record.placed = ++_placementClock;
    // A sleeping body would not see the contacts of its new place.
    if (record.body->GetType() != b2_staticBody)
        record.body->SetAwake(true);
    record.lastPose = pose;
}

// --- Colliders ---

BodyRecord2D* Physics2DWorld::FindOwner(const Collider2D& collider) {
    // Starts at the collider's own object and climbs to the root; the nearest registered body
    // wins. A body component without a record is passed over.
    for (const SceneObject* object = &collider.sceneObject(); object != nullptr; object = object->Parent()) {
        if (const Rigidbody2D* body = object->GetComponent<Rigidbody2D>().TryGet())
            if (body->_record != nullptr)
                return body->_record;
    }
    return nullptr;
}

std::shared_ptr<const std::vector<Ref<Behaviour>>> Physics2DWorld::ContactReceivers(const Collider2D& collider,
                                                                                    const Rigidbody2D* body) {
    // The list is kept in the collider's record and is good as long as both objects' component
    // versions and the body object's id are unchanged. A change makes a new vector, so a caller
    // still looping over the old one is not disturbed.
    const SceneObject& object = collider.sceneObject();
    // Null when the body sits on the collider's own object; otherwise its behaviours would be
    // listed, and called, twice.
    const SceneObject* bodyObject = body != nullptr && &body->sceneObject() != &object ? &body->sceneObject() : nullptr;
    const std::uint32_t bodyObjectId = bodyObject != nullptr ? bodyObject->GetInstanceId() : 0;
    const std::uint32_t bodyObjectVersion = bodyObject != nullptr ? bodyObject->componentsVersion() : 0;
    ContactReceivers2D* cache = collider._record != nullptr ? &collider._record->receivers : nullptr;
    if (cache != nullptr && cache->behaviours != nullptr && cache->objectVersion == object.componentsVersion() &&
        cache->bodyObjectId == bodyObjectId && cache->bodyObjectVersion == bodyObjectVersion)
        return cache->behaviours;

    auto behaviours = std::make_shared<std::vector<Ref<Behaviour>>>(object.GetComponents<Behaviour>());
    if (bodyObject != nullptr) {
        for (const Ref<Behaviour>& b : bodyObject->GetComponents<Behaviour>())
            behaviours->push_back(b);
    }
    // A collider being unregistered has no record any more. Its exit callbacks use a list made for
    // the occasion.
    if (cache != nullptr)
        *cache = {object.componentsVersion(), bodyObjectId, bodyObjectVersion, behaviours};
    return behaviours;
}

// Same answer as FindOwner, but remembers the objects it walked over with their component
// versions. While these and _bodiesVersion hold, no component has to be searched for.
BodyRecord2D* Physics2DWorld::OwnerOf(ColliderRecord2D& record) const {
    OwnerSearch2D& search = record.ownerSearch;
    const SceneObject* object = &record.component->sceneObject();
    // The stored owner is a plain pointer. Unregistering a body changes _bodiesVersion, so a
    // pointer to a freed record is not returned.
    if (search.bodiesVersion == _bodiesVersion) {
        std::size_t i = 0;
        for (; object != nullptr && i < search.path.size(); object = object->Parent(), ++i) {
            if (object->GetInstanceId() != search.path[i].objectId ||
                object->componentsVersion() != search.path[i].componentsVersion)
                break;
        }
        // The path matches only if it also ends as before: at an owner, or at the root. If a top
        // object with no owner gets a parent, all entries still agree but object is not null, so
        // the search runs again.
        if (i == search.path.size() && (search.owner != nullptr || object == nullptr))
            return search.owner;
        object = &record.component->sceneObject();
    }
    search.path.clear();
    search.owner = nullptr;
    search.bodiesVersion = _bodiesVersion;
    for (; object != nullptr; object = object->Parent()) {
        // Noted before the body is looked for, so the path includes the owner's object, and a
        // component added to or removed from any object on the way is noticed.
        search.path.push_back({object->GetInstanceId(), object->componentsVersion()});
        if (const Rigidbody2D* body = object->GetComponent<Rigidbody2D>().TryGet();
            body != nullptr && body->_record != nullptr) {
            search.owner = body->_record;
            break;
        }
    }
    return search.owner;
}

void Physics2DWorld::DestroyFixtures(ColliderRecord2D& record) {
    for (b2Fixture* fixture : record.fixtures)
        fixture->GetBody()->DestroyFixture(fixture);
    // The clock moves only if a fixture really went, so an empty collider does not make every
    // trigger sweep again.
    if (!record.fixtures.empty())
        ++_placementClock;
    record.fixtures.clear();
    record.hasBuilt = false;
}

// Makes one fixture per usable piece, on the body SyncCollider has just settled. A piece Box2D
// could not take is left out, and the others are still made.
void Physics2DWorld::BuildFixtures(ColliderRecord2D& record, const ColliderShape2D& shape, bool trigger) {
    b2Body* body = record.Body();
    b2FixtureDef def;
    def.isSensor = trigger;
    // Triggers add no mass; friction and bounce are the original's default material's.
    def.density = trigger ? 0.0f : 1.0f;
    def.friction = 0.4f;
    def.restitution = 0.0f;
    // Each fixture leads back to the collider's record; RecordOf reads it in queries, in the layer
    // filter and in the contact search.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&record);
    for (const ColliderShape2D::Piece& piece : shape.pieces) {
        switch (piece.kind) {
        case ColliderShape2D::Kind::Circle: {
            const Vector2 c = piece.points.at(0);
            if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(piece.radius) || piece.radius < 0.0f)
                break;
            b2CircleShape circle;
            circle.m_p.Set(c.x, c.y);
            circle.m_radius = piece.radius;
            def.shape = &circle;
            // CreateFixture copies the shape, so a local that ends with this block is enough.
            record.fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape2D::Kind::Polygon: {
            if (!PolygonIsUsable(piece.points))
                break;
            std::vector<b2Vec2> points;
            for (const Vector2& p : piece.points)
                points.emplace_back(p.x, p.y);
            b2PolygonShape polygon;
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            // The skin is Box2D's own margin and the rounding the collider's. Overlap tests take
            // off only the former.
            polygon.m_radius = b2_polygonRadius + shape.rounding;
            def.shape = &polygon;
            record.fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        case ColliderShape2D::Kind::Edge: {
            if (!EdgeIsUsable(piece.points))
                break;
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(piece.points[0].x, piece.points[0].y),
                             b2Vec2(piece.points[1].x, piece.points[1].y));
            edge.m_radius = b2_polygonRadius + shape.rounding;
            def.shape = &edge;
            record.fixtures.push_back(body->CreateFixture(&def));
            break;
        }
        }
    }
    // Set even if no piece was usable. The collider then counts as built without fixtures and is
    // not tried again until something about it changes.
    record.built = shape;
    record.builtTrigger = trigger;
    record.hasBuilt = true;
}

// Makes the fixtures match the collider in three grades: nothing seen changed, so return; the
// outline is the same, so at most move the lone body; anything else, so rebuild.
void Physics2DWorld::SyncCollider(ColliderRecord2D& record) {
    const Collider2D& collider = *record.component;
    BodyRecord2D* owner = OwnerOf(record);
    const Transform& transform = collider.transform();
    // The owner's lastPose is part of this, so bodies have to be synced before colliders. A moved
    // body leads to a new mapping, which SameShape usually finds unchanged.
    const ColliderRecord2D::Seen seen{owner, transform.hierarchyChangeStamp(), collider._shapeVersion,
                                      owner != nullptr ? owner->lastPose : Pose2D{}};
    // Nothing the outline or the lone pose is made from changed (a NaN pose never compares equal).
    if (record.hasBuilt && record.seen.transformStamp == seen.transformStamp && record.seen.owner == owner &&
        record.seen.shapeVersion == seen.shapeVersion && record.seen.ownerPose == seen.ownerPose)
        return;
    record.seen = seen;
    const Transform* frameTransform = owner != nullptr ? &owner->component->transform() : &transform;
    // The frame is the pose of the Box2D body that carries the fixtures, and points are mapped
    // into it.
    const Pose2D frame = owner != nullptr ? owner->lastPose : ReadPose(transform);

    ColliderShape2D local;
    collider.BuildShape(local);
    const Vector3 scale = transform.lossyScale();
    // A circle cannot become an ellipse, so the larger axis decides: a scale of (2, -3) multiplies
    // the radius by 3. The signs count only for points.
    const float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    const float c = std::cos(frame.angle);
    const float s = std::sin(frame.angle);
    const auto map = [&](const Vector2& p) -> Vector2 {
        // On the body's own transform the frame differs from the local space by the scale alone.
        if (frameTransform == &transform)
            return {p.x * scale.x, p.y * scale.y};
        const Vector3 w = transform.TransformPoint(Vector3(p.x, p.y, 0.0f));
        const float dx = w.x - frame.x;
        const float dy = w.y - frame.y;
        // Turns the offset back by the frame's angle. With the frame at (1, 2) turned by 90
        // degrees, the world point (1, 3) gives dx 0 and dy 1, and so the local point (1, 0).
        return {c * dx + s * dy, -s * dx + c * dy};
    };
    ColliderShape2D mapped;
    // The rounding is taken over as it is; only the piece radius below follows the scale.
    mapped.rounding = local.rounding;
    for (ColliderShape2D::Piece& piece : local.pieces) {
        for (Vector2& p : piece.points)
            p = map(p);
        piece.radius *= radiusScale;
        mapped.pieces.push_back(std::move(piece));
    }

    const bool trigger = collider._isTrigger;
    if (!record.hasBuilt || record.owner != owner || record.builtTrigger != trigger ||
        !SameShape(record.built, mapped)) {
        DestroyFixtures(record);
        // The old owner loses this collider's share of mass, and the new one, marked further down,
        // gains it. UnregisterBody clears owner, so the pointer still leads to a live record here.
        if (record.owner != nullptr)
            record.owner->massDirty = true;
        // The collider has come under a body, so its own static one is no longer needed. Its
        // fixtures were destroyed above.
        if (owner != nullptr && record.lone != nullptr) {
            _world.DestroyBody(record.lone);
            record.lone = nullptr;
            ++_placementClock;
        }
        if (owner == nullptr && record.lone == nullptr) {
            b2BodyDef def;
            def.type = b2_staticBody;
            // With a bad pose the lone body is made at the origin. lonePose still takes the bad
            // value, so the first finite pose differs from it and moves the body.
            if (IsFinite(frame)) {
                def.position.Set(frame.x, frame.y);
                def.angle = frame.angle;
            }
            record.lone = _world.CreateBody(&def);
            record.lonePose = frame;
        }
        record.owner = owner;
        if (owner != nullptr)
            owner->massDirty = true;
        BuildFixtures(record, mapped, trigger);
        record.placed = ++_placementClock;
    }
    // A collider without an owner is mapped by its scale alone, so moving or turning it needs no
    // new fixtures, just a new transform for its static body.
    if (owner == nullptr && frame != record.lonePose && IsFinite(frame)) {
        record.lone->SetTransform(b2Vec2(frame.x, frame.y), frame.angle);
        record.lonePose = frame;
        record.placed = ++_placementClock;
    }
}

void Physics2DWorld::Sync() {
    // The order matters: colliders are mapped into their owner's lastPose, and building them marks
    // the owner's mass dirty, which the last loop then settles once per body.
    for (auto& [id, body] : _bodies)
        SyncBody(*body);
    for (auto& [id, collider] : _colliders)
        SyncCollider(*collider);
    for (auto& [id, body] : _bodies) {
        if (body->massDirty)
            ApplyMass(*body);
    }
}

// --- Stepping ---

void Physics2DWorld::FixedStep(float dt) {
    if (_bodies.empty() && _colliders.empty() && _contacts.empty())
        return;
    const Vector2 gravity = Physics2D::gravity();
    // The setting can change at any time and is read once per step.
    _world.SetGravity(b2Vec2(gravity.x, gravity.y));
    Sync();

    struct Moving {
        BodyRecord2D* record;
        b2Vec2 position;
        float angle;
        std::optional<b2Vec2> velocity;       // restored after a MovePosition
        std::optional<float> angularVelocity; // restored after a MoveRotation
    };
    std::vector<Moving> moving;
    for (auto& [id, record] : _bodies) {
        b2Body* body = record->body;
        // A static or disabled body does not move, so a pending move is dropped here and does not
        // fire once the body is enabled again.
        if (body == nullptr || body->GetType() == b2_staticBody || !body->IsEnabled()) {
            record->moveTarget.reset();
            record->moveAngle.reset();
            continue;
        }
        Moving entry{record.get(), body->GetPosition(), body->GetAngle(), {}, {}};
        if (record->moveTarget && dt > 0.0f) {
            entry.velocity = body->GetLinearVelocity();
            // The move is made by velocity, so the solver sees the body travel and meet others.
            // From x 1 to x 1.5 in 0.02 seconds takes a velocity of 25, and the body's own
            // velocity is put back after the step.
            body->SetLinearVelocity((1.0f / dt) * (*record->moveTarget - body->GetPosition()));
        }
        // Both angles are in radians and the plain difference is used, so a target more than half
        // a turn away is not shortened.
        if (record->moveAngle && dt > 0.0f && !body->IsFixedRotation()) {
            entry.angularVelocity = body->GetAngularVelocity();
            body->SetAngularVelocity((*record->moveAngle - body->GetAngle()) / dt);
        }
        // A target counts for one step, whether it was reached or not.
        record->moveTarget.reset();
        record->moveAngle.reset();
        moving.push_back(entry);
    }

    // With no time passing the solver is left out, yet contacts are still looked for and callbacks
    // raised.
    if (dt > 0.0f)
        _world.Step(dt, Physics2D::velocityIterations(), Physics2D::positionIterations());

    for (const Moving& entry : moving) {
        b2Body* body = entry.record->body;
        if (entry.velocity)
            body->SetLinearVelocity(*entry.velocity);
        if (entry.angularVelocity)
            body->SetAngularVelocity(*entry.angularVelocity);
        const b2Vec2 p = body->GetPosition();
        // Compared with the values from before the step, so sleeping bodies leave their
        // transforms, and the hierarchy stamps, untouched.
        if (p.x != entry.position.x || p.y != entry.position.y || body->GetAngle() != entry.angle)
            WritePose(*entry.record);
    }

    // After all poses are written, so callbacks find the transforms where the step left them.
    FindContacts();
    Dispatch();
}

// --- Contacts ---

Physics2DWorld::Pair Physics2DWorld::MakePair(const ColliderRecord2D& low, const ColliderRecord2D& high) const {
    Pair pair;
    pair.low = Ref<Collider2D>(low.component);
    pair.high = Ref<Collider2D>(high.component);
    if (low.owner != nullptr)
        pair.lowBody = Ref<Rigidbody2D>(low.owner->component);
    if (high.owner != nullptr)
        pair.highBody = Ref<Rigidbody2D>(high.owner->component);
    return pair;
}

Physics2DWorld::Pair& Physics2DWorld::MarkFound(Contacts::iterator hint, const PairKey& key,
                                                const ColliderRecord2D& low, const ColliderRecord2D& high) {
    // The hint comes from lower_bound: it is either the pair itself or the place where it belongs,
    // so no second search is needed.
    if (hint == _contacts.end() || hint->first != key)
        hint = _contacts.emplace_hint(hint, key, MakePair(low, high));
    Pair& pair = hint->second;
    // The first sighting in a step clears the old points. Further contacts of the same pair, such
    // as other pieces of a concave polygon, then add to it.
    if (pair.found != _step) {
        // As a freshly made pair would be: the bodies the colliders are attached to now, no points yet.
        const auto follow = [](Ref<Rigidbody2D>& ref, const BodyRecord2D* owner) {
            Rigidbody2D* body = owner != nullptr ? owner->component : nullptr;
            if (ref.IsSet() != (body != nullptr) || ref.TryGet() != body)
                ref = Ref<Rigidbody2D>(body);
        };
        follow(pair.lowBody, low.owner);
        follow(pair.highBody, high.owner);
        pair.normal = b2Vec2(0.0f, 0.0f);
        pair.points.clear();
        pair.separations.clear();
        pair.found = _step;
    }
    return pair;
}

void Physics2DWorld::FindContacts() {
    // Makes all marks of the last step stale at once; a pair not marked again in this pass has
    // ended.
    ++_step;
    for (auto& [selfId, record] : _colliders) {
        const std::uint32_t id = selfId;
        ColliderRecord2D& self = *record;
        b2Body* body = self.Body();
        // Triggers are swept here and not taken from Box2D's contacts, which need a dynamic body
        // on one side. This way a kinematic trigger notices a static collider.
        if (!self.builtTrigger || self.fixtures.empty() || body == nullptr || !body->IsEnabled())
            continue;
        // The broad phase answers as it did while nothing was placed, made or removed since.
        const bool replay = self.sweep.clock == _placementClock && self.sweep.clock != 0;
        if (!replay) {
            self.sweep.clock = _placementClock;
            self.sweep.candidates.clear();
        }
        // Counts fixtures and their children together. Candidates are stored in this same order,
        // so the index finds the list again in a replay.
        std::size_t query = 0;
        for (b2Fixture* fixture : self.fixtures) {
            for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child, ++query) {
                const auto report = [&](b2Fixture& candidate, std::int8_t& overlap) {
                    ColliderRecord2D* other = RecordOf(candidate);
                    b2Body* otherBody = candidate.GetBody();
                    if (other == nullptr || other == &self || otherBody == body || !otherBody->IsEnabled())
                        return;
                    // Two static bodies do not report each other, so scenery with triggers in it
                    // stays quiet.
                    if (body->GetType() == b2_staticBody && otherBody->GetType() == b2_staticBody)
                        return;
                    // Asked in replays as well, because the layer matrix and an object's layer can
                    // change without moving the placement clock.
                    if (LayersIgnore(self, *other))
                        return;
                    const std::uint32_t otherId = other->component->GetInstanceId();
                    // The lower id comes first, so both directions give one key: 7 meeting 3 and 3
                    // meeting 7 are both (3, 7).
                    const PairKey key{std::min(id, otherId), std::max(id, otherId), Kind::Trigger};
                    const auto it = _contacts.lower_bound(key);
                    // Two triggers find each other from both sides, and a collider may have
                    // several fixtures. After the first hit the rest is skipped, together with its
                    // overlap test.
                    if (it != _contacts.end() && it->first == key && it->second.found == _step)
                        return;
                    // Known from an earlier step of this same placement, or tested now.
                    if (overlap < 0)
                        overlap = Overlap(*fixture, self, candidate, *other) ? 1 : 0;
                    if (overlap == 0)
                        return;
                    if (id < otherId) {
                        MarkFound(it, key, self, *other);
                    } else {
                        MarkFound(it, key, *other, self);
                    }
                };
                // The stored fixture pointers are good because destroying a fixture moves the
                // clock, and an older clock rules out a replay.
                if (replay) {
                    for (SweepCandidate2D& candidate : self.sweep.candidates[query])
                        report(*candidate.fixture, candidate.overlap);
                    continue;
                }
                std::vector<SweepCandidate2D>& found = self.sweep.candidates.emplace_back();
                QueryBox(_world, fixture->GetAABB(child), [&](b2Fixture& candidate) {
                    found.push_back({&candidate, -1});
                });
                for (SweepCandidate2D& candidate : found)
                    report(*candidate.fixture, candidate.overlap);
            }
        }
    }

    // Solid contacts come from Box2D's list, which is already up to date after the step. Sensors
    // are left out, as the sweep above has dealt with them.
    for (b2Contact* contact = _world.GetContactList(); contact != nullptr; contact = contact->GetNext()) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        // Disabled: the layer filter turned it off for this step.
        if (!contact->IsTouching() || !contact->IsEnabled() || fa->IsSensor() || fb->IsSensor())
            continue;
        const ColliderRecord2D* ra = RecordOf(*fa);
        const ColliderRecord2D* rb = RecordOf(*fb);
        if (ra == nullptr || rb == nullptr || ra == rb)
            continue;
        const std::uint32_t ida = ra->component->GetInstanceId();
        const std::uint32_t idb = rb->component->GetInstanceId();
        const PairKey key{std::min(ida, idb), std::max(ida, idb), Kind::Collision};
        const auto it = _contacts.lower_bound(key);
        Pair& pair = ida < idb ? MarkFound(it, key, *ra, *rb) : MarkFound(it, key, *rb, *ra);
        b2WorldManifold manifold;
        contact->GetWorldManifold(&manifold);
        // Box2D's normal points from fixture A to B, but the pair's runs from low to high. It is
        // turned round when A has the higher id.
        const float sign = ida < idb ? 1.0f : -1.0f;
        pair.normal = b2Vec2(sign * manifold.normal.x, sign * manifold.normal.y);
        for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
            pair.points.push_back(manifold.points[i]);
            pair.separations.push_back(manifold.separations[i]);
        }
    }

    // Injected contacts hold whatever the shapes do.
    for (auto& [key, pair] : _contacts) {
        if (pair.injected)
            pair.found = _step;
    }
    PruneOverlapMemos();
}

// Remembers the exact test per pair of fixtures. A result tested at clock 12 holds until one of
// the two colliders carries a later stamp, say 15, however much others move. Zero means not tested
// yet.
bool Physics2DWorld::Overlap(const b2Fixture& a, const ColliderRecord2D& ra, const b2Fixture& b,
                             const ColliderRecord2D& rb) {
    OverlapMemo2D& memo = _overlaps[{&a, &b}];
    memo.used = _step;
    if (memo.tested == 0 || ra.Placed() > memo.tested || rb.Placed() > memo.tested) {
        memo.overlap = FixturesOverlap(a, b);
        memo.tested = _placementClock;
    }
    return memo.overlap;
}

void Physics2DWorld::PruneOverlapMemos() {
    // Now and then, the pairs the sweep no longer meets.
    constexpr std::uint64_t kKeep = 64;
    // Runs on every 64th step and drops what has not been used for 64 steps: step 128 removes
    // entries last used at step 64 or before.
    if (_step % kKeep != 0)
        return;
    std::erase_if(_overlaps, [this](const auto& entry) { return entry.second.used + kKeep <= _step; });
}

void Physics2DWorld::Dispatch() {
    // Taken before any callback, in the pairs' order; a pair is looked up again by its key only once
    // a callback has ended some pair (insertions leave the others in place).
    std::vector<std::pair<PairKey, Pair>> exits;
    std::vector<Contacts::iterator> enters;
    std::vector<Contacts::iterator> stays;
    // Sorts each pair into one group. Pairs not found this step are moved out and erased at once;
    // those where some side has entered get a stay, the others an enter, so no pair gets both in
    // one step.
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        Pair& pair = it->second;
        if (pair.found != _step) {
            exits.emplace_back(it->first, std::move(pair));
            it = _contacts.erase(it);
            continue;
        }
        (pair.enteredLow || pair.enteredHigh ? stays : enters).push_back(it);
        ++it;
    }
    const std::uint64_t endsBefore = _ends;
    const auto lookUp = [&](Contacts::iterator it, const PairKey& key) {
        return _ends == endsBefore ? it : _contacts.find(key);
    };

    for (const auto& [key, pair] : exits) {
        // A side hears of the end only if it heard of the beginning.
        if (pair.enteredLow)
            RaiseSide(pair, key.kind, true, Phase::Exit);
        if (pair.enteredHigh)
            RaiseSide(pair, key.kind, false, Phase::Exit);
    }
    // Callbacks may end pairs (a collider disabled): each side is looked up again before it runs.
    for (const Contacts::iterator& taken : enters) {
        const PairKey key = taken->first;
        for (const bool low : {true, false}) {
            const auto it = lookUp(taken, key);
            if (it == _contacts.end())
                break;
            (low ? it->second.enteredLow : it->second.enteredHigh) = true;
            // The entered mark is set before the call. If the callback ends the pair,
            // EndContactsWhere then raises the exit for this side, while the high side, not yet
            // entered, hears neither.
            RaiseSide(it->second, key.kind, low, Phase::Enter);
        }
    }
    for (const Contacts::iterator& taken : stays) {
        const PairKey key = taken->first;
        for (const bool low : {true, false}) {
            const auto it = lookUp(taken, key);
            if (it == _contacts.end())
                break;
            if (!(low ? it->second.enteredLow : it->second.enteredHigh))
                continue;
            RaiseSide(it->second, key.kind, low, Phase::Stay);
        }
    }
}

// Takes all matching pairs out of the map first and raises their exits after that, so a callback
// may come back here or end other pairs without disturbing the loop.
void Physics2DWorld::EndContactsWhere(const std::function<bool(const PairKey&)>& match) {
    std::vector<std::pair<PairKey, Pair>> ended;
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        if (match(it->first)) {
            ended.emplace_back(it->first, std::move(it->second));
            it = _contacts.erase(it);
            // Tells a Dispatch under way that map entries have gone and that it has to look pairs
            // up by key.
            ++_ends;
        } else {
            ++it;
        }
    }
    for (auto& [key, pair] : ended) {
        pair.points.clear();
        pair.separations.clear();
        if (pair.enteredLow)
            RaiseSide(pair, key.kind, true, Phase::Exit);
        if (pair.enteredHigh)
            RaiseSide(pair, key.kind, false, Phase::Exit);
    }
}

void Physics2DWorld::InjectBegin(Collider2D& a, Collider2D& b) {
    if (a._record == nullptr || b._record == nullptr)
        throw InvalidOperationError("Both colliders must take part (enabled and active) to begin a contact.");
    if (&a == &b)
        throw ArgumentError("A collider cannot touch itself.", "b");
    const std::uint32_t ida = a.GetInstanceId();
    const std::uint32_t idb = b.GetInstanceId();
    // Decided by the trigger flags at this moment; one trigger is enough to make it a trigger
    // contact.
    const Kind kind = a._isTrigger || b._isTrigger ? Kind::Trigger : Kind::Collision;
    const PairKey key{std::min(ida, idb), std::max(ida, idb), kind};
    // A pair that already touches is only marked as held. Its enter callbacks have been dealt
    // with, so none is raised again.
    if (const auto it = _contacts.find(key); it != _contacts.end()) {
        it->second.injected = true;
        return;
    }
    Sync(); // the owners as a step would see them
    Pair pair = ida < idb ? MakePair(*a._record, *b._record) : MakePair(*b._record, *a._record);
    pair.injected = true;
    _contacts.emplace(key, std::move(pair));
    for (const bool side : {true, false}) {
        const auto it = _contacts.find(key);
        if (it == _contacts.end())
            break;
        (side ? it->second.enteredLow : it->second.enteredHigh) = true;
        // The callback may erase the map entry, so the raise works on a copy. If the low side ends
        // the contact, the search above finds nothing and the high side is not called.
        const Pair copy = it->second;
        RaiseSide(copy, kind, side, Phase::Enter);
    }
}

void Physics2DWorld::InjectEnd(Collider2D& a, Collider2D& b) {
    const std::uint32_t low = std::min(a.GetInstanceId(), b.GetInstanceId());
    const std::uint32_t high = std::max(a.GetInstanceId(), b.GetInstanceId());
    // The kind is not compared, because a trigger flag may have changed since the contact began.
    // Shapes that really touch are found again in the next step and enter anew.
    EndContactsWhere([&](const PairKey& key) {
        if (key.low != low || key.high != high)
            return false;
        // The pair is still in the map at this point: EndContactsWhere asks first and erases
        // afterwards.
        const auto it = _contacts.find(key);
        return it != _contacts.end() && it->second.injected;
    });
}

// --- Queries ---

std::vector<Collider2D*> Physics2DWorld::Query(const b2Shape& shape, const b2Transform& xf, int layerMask) {
    // Brings bodies and colliders to their present transforms, so the broad phase and the outlines
    // tested below are current.
    Sync();
    b2AABB box;
    // Child 0 is enough: circles, boxes and two-point edges have just the one.
    shape.ComputeAABB(&box, xf, 0);
    const bool hitTriggers = Physics2D::queriesHitTriggers();
    std::vector<ColliderRecord2D*> hits;
    QueryBox(_world, box, [&](b2Fixture& fixture) {
        ColliderRecord2D* record = RecordOf(fixture);
        // A collider with several fixtures, such as a concave polygon, is listed once.
        if (record == nullptr || std::find(hits.begin(), hits.end(), record) != hits.end())
            return;
        if (record->builtTrigger && !hitTriggers)
            return;
        // Layer 8 needs bit 256 in the mask. The layer is read from the object now, so it needs no
        // sync.
        if ((layerMask & (1 << record->component->sceneObject().layer())) == 0)
            return;
        const b2Shape& other = *fixture.GetShape();
        for (int child = 0; child < other.GetChildCount(); ++child) {
            if (ShapesOverlap(shape, 0, xf, other, child, fixture.GetBody()->GetTransform())) {
                hits.push_back(record);
                return;
            }
        }
    });
    std::vector<Collider2D*> result;
    for (const ColliderRecord2D* record : hits)
        result.push_back(record->component);
    // The broad phase reports in tree order, which depends on how things moved before. Sorting by
    // id makes the result repeatable.
    std::sort(result.begin(), result.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->GetInstanceId() < b->GetInstanceId(); });
    return result;
}

// A circle of radius 0 stands for the point, so a point right on an outline counts as a hit.
std::vector<Collider2D*> Physics2DWorld::QueryPoint(const b2Vec2& point, int layerMask) {
    b2CircleShape dot;
    dot.m_radius = 0.0f;
    b2Transform xf;
    xf.Set(point, 0.0f);
    return Query(dot, xf, layerMask);
}

// Tests one collider's fixtures as they were last synced; a caller that needs the present
// transform has to sync first.
bool Physics2DWorld::ColliderOverlapsPoint(const ColliderRecord2D& record, const b2Vec2& point) const {
    b2CircleShape dot;
    dot.m_radius = 0.0f;
    b2Transform xf;
    xf.Set(point, 0.0f);
    for (const b2Fixture* fixture : record.fixtures) {
        // Needed here because this does not go through the broad phase, which a disabled body has
        // left.
        if (!fixture->GetBody()->IsEnabled())
            continue;
        const b2Shape& shape = *fixture->GetShape();
        for (int child = 0; child < shape.GetChildCount(); ++child) {
            if (ShapesOverlap(dot, 0, xf, shape, child, fixture->GetBody()->GetTransform()))
                return true;
        }
    }
    return false;
}

// Joins the boxes of all children of all fixtures. With no fixtures it returns false and leaves
// the box untouched.
bool Physics2DWorld::ColliderBounds(const ColliderRecord2D& record, b2AABB& box) const {
    bool any = false;
    for (const b2Fixture* fixture : record.fixtures) {
        const b2Shape& shape = *fixture->GetShape();
        const float skin = Skin(shape);
        for (int child = 0; child < shape.GetChildCount(); ++child) {
            b2AABB part;
            shape.ComputeAABB(&part, fixture->GetBody()->GetTransform(), child);
            // Box2D's box includes the skin: a unit box reaches 0.51 from its centre, and taking
            // 0.01 off each side gives 0.5 again. Any rounding stays in.
            part.lowerBound += b2Vec2(skin, skin);
            part.upperBound -= b2Vec2(skin, skin);
            if (any) {
                box.Combine(part);
            } else {
                box = part;
                any = true;
            }
        }
    }
    return any;
}

} // namespace engine::detail
