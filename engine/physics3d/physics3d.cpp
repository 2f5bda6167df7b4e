/*
 * Keeps the process-wide physics settings and stands between callers and the Bullet-backed world.
 * Queries check their arguments first, so a bad one throws even when there is no world, then ask
 * the current world without creating one and wrap its raw collider pointers in Refs. Writing a
 * setting also registers the reset that restores the defaults, while reading one does not. The
 * Send calls skip the world and go through Inject to the delivery functions.
 */
#include "engine/physics3d/physics3d.h"

#include "engine/base/error.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/collision.h"
#include "engine/physics3d/contact_delivery.h"
#include "engine/physics3d/physics3d_world.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/physics3d/shape_checks.h"
#include "engine/runtime/static_reset.h"

#include <cmath>

namespace engine {

namespace {

struct Settings {
    Vector3 gravity{0.0f, Physics3D::kDefaultGravityY, 0.0f};
    bool queriesHitTriggers = true;
};

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

// Setters go through here so that the reset is in place before a value first differs from its
// default. The Contains test keeps the name from being added twice, since RegisterPhysics3DTypes
// adds the same one.
Settings& WritableSettings() {
    if (!StaticResets::Contains("engine.physics3d"))
        StaticResets::Add("engine.physics3d", [] { Physics3D::ResetForTesting(); });
    return CurrentSettings();
}

void CheckRotation(const Quaternion& q, const char* name) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        throw ArgumentOutOfRangeError(name);
}

std::vector<Ref<Collider>> ToRefs(const std::vector<Collider*>& colliders) {
    std::vector<Ref<Collider>> refs;
    refs.reserve(colliders.size());
    for (Collider* collider : colliders)
        refs.emplace_back(collider);
    return refs;
}

// Only `self` is notified; a test that wants both sides calls again with the arguments swapped.
// The collision carries no contact points and a zero relative velocity, so handlers that read
// contacts must cope with an empty list here.
void Inject(Collider& self, Collider& other, detail::ContactPhase phase, bool trigger) {
    const Ref<Rigidbody> body = self.attachedRigidbody();
    if (trigger) {
        detail::RaiseTrigger(self, body.TryGet(), phase, Ref<Collider>(&other));
        return;
    }
    Collision collision(Ref<Collider>(&other), Ref<Collider>(&self), other.attachedRigidbody(), body, {},
                        Vector3::zero);
    detail::RaiseCollision(self, body.TryGet(), phase, collision);
}

} // namespace

Vector3 Physics3D::gravity() {
    return CurrentSettings().gravity;
}

void Physics3D::SetGravity(const Vector3& value) {
    detail::CheckFinite(value, "value");
    // Reached only after the finite check, so a rejected value leaves the old gravity in place.
    // The world reads it at the start of each fixed step.
    WritableSettings().gravity = value;
}

bool Physics3D::queriesHitTriggers() {
    return CurrentSettings().queriesHitTriggers;
}

void Physics3D::SetQueriesHitTriggers(bool value) {
    WritableSettings().queriesHitTriggers = value;
}

void Physics3D::SyncTransforms() {
    if (detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent())
        world->Sync();
}

std::optional<RaycastHit> Physics3D::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                             int layerMask) {
    // The world sorts hits by distance, so the front one is the nearest. All hits along the ray
    // are still collected for it.
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, layerMask);
    if (hits.empty())
        return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics3D::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                              int layerMask) {
    detail::CheckFinite(origin, "origin");
    detail::CheckFinite(direction, "direction");
    // NaN needs its own test because `NaN < 0` is false. Infinity passes and is shortened by the
    // world; zero passes too and finds nothing.
    if (std::isnan(maxDistance) || maxDistance < 0.0f)
        throw ArgumentOutOfRangeError("maxDistance");
    detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent();
    if (world == nullptr)
        return {};
    std::vector<RaycastHit> hits;
    for (const detail::Physics3DWorld::Hit& hit : world->RaycastAll(origin, direction, maxDistance, layerMask))
        hits.push_back({Ref<Collider>(hit.collider), hit.point, hit.normal, hit.distance});
    return hits;
}

std::vector<Ref<Collider>> Physics3D::OverlapSphere(const Vector3& position, float radius, int layerMask) {
    detail::CheckFinite(position, "position");
    detail::CheckNonNegative(radius, "radius");
    detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent();
    return world != nullptr ? ToRefs(world->OverlapSphere(position, radius, layerMask)) : std::vector<Ref<Collider>>();
}

std::vector<Ref<Collider>> Physics3D::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                 const Quaternion& orientation, int layerMask) {
    detail::CheckFinite(center, "center");
    detail::CheckNonNegative(halfExtents, "halfExtents");
    CheckRotation(orientation, "orientation");
    detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent();
    // The rotation is normalized here because CheckRotation looks only for finite components, not
    // for unit length.
    return world != nullptr ? ToRefs(world->OverlapBox(center, halfExtents, orientation.normalized(), layerMask))
                            : std::vector<Ref<Collider>>();
}

void Physics3D::SendTriggerEnter(Collider& self, Collider& other) {
    Inject(self, other, detail::ContactPhase::Enter, true);
}

void Physics3D::SendTriggerExit(Collider& self, Collider& other) {
    Inject(self, other, detail::ContactPhase::Exit, true);
}

void Physics3D::SendCollisionEnter(Collider& self, Collider& other) {
    Inject(self, other, detail::ContactPhase::Enter, false);
}

void Physics3D::SendCollisionExit(Collider& self, Collider& other) {
    Inject(self, other, detail::ContactPhase::Exit, false);
}

void Physics3D::ResetForTesting() {
    CurrentSettings() = Settings{};
}

} // namespace engine
