/*
 * Keeps a rigid body's settings and velocities in the component and passes them on to a Bullet
 * body whenever one exists. Activation registers the component with the physics world;
 * deactivation and destruction unregister it. Pose and velocity setters act on Bullet at once and
 * wake the body, while forces and moves wait in the shared record for the fixed step. Without a
 * body, pose calls go to the transform, velocities are only stored, and forces and moves are
 * dropped.
 */
#include "engine/physics3d/rigidbody.h"

#include "engine/base/error.h"
#include "engine/physics3d/physics3d_world.h"
#include "engine/physics3d/shape_checks.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/transform.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

namespace {

btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}

Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}

// One NaN or infinite component is enough to reject the rotation. Length is not checked here,
// because the callers normalize afterwards.
void CheckRotation(const Quaternion& q, const char* name) {
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        throw ArgumentOutOfRangeError(name);
}

// The Bullet body of a taking-part rigidbody (made now if needed), else null.
btRigidBody* NativeOf(const Rigidbody& body, detail::BodyRecord3D* record) {
    if (record == nullptr)
        return nullptr;
    if (record->body != nullptr)
        return record->body;
    // TryCurrent never makes a world, so asking for a body has no such side effect when none
    // exists.
    detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent();
    return world != nullptr ? world->NativeBody(body) : nullptr;
}

} // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (_record != nullptr) {
        // The world may already be gone when the component dies, so it is looked up without
        // creating one or throwing.
        if (detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent())
            world->UnregisterBody(*this);
    }
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    type.Base<Component>()
        .Field("_mass", &Rigidbody::_mass)
        .Field("_drag", &Rigidbody::_drag)
        .Field("_angularDrag", &Rigidbody::_angularDrag)
        .Field("_useGravity", &Rigidbody::_useGravity)
        .Field("_isKinematic", &Rigidbody::_isKinematic)
        .OnAfterDeserialize(&Rigidbody::OnAfterDeserialize);
}

void Rigidbody::OnAfterDeserialize() {
    // Scene data may hold any mass: one not above zero counts as the default.
    if (!std::isfinite(_mass) || _mass <= 0.0f)
        _mass = 1.0f;
    // Only flags the record: the new mass or kind reaches Bullet at the rebuild before the next
    // step or query, so several changes in a row share one rebuild.
    if (_record != nullptr)
        _record->rebuild = true;
}

void Rigidbody::OnHierarchyActiveChanged(bool active) {
    if (active) {
        detail::Physics3DWorld::Current().RegisterBody(*this);
    } else if (detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent()) {
        world->UnregisterBody(*this);
    }
}

void Rigidbody::OnComponentDestroying() {
    if (detail::Physics3DWorld* world = detail::Physics3DWorld::TryCurrent())
        world->UnregisterBody(*this);
}

void Rigidbody::SetMass(float value) {
    if (!std::isfinite(value) || value <= 0.0f)
        throw ArgumentOutOfRangeError("value");
    _mass = value;
    // Reuses the load hook for its rebuild flag; the value has passed the same test, so the reset
    // to 1 cannot trigger.
    OnAfterDeserialize();
}

void Rigidbody::SetIsKinematic(bool value) {
    _isKinematic = value;
    OnAfterDeserialize();
}

void Rigidbody::SetUseGravity(bool value) {
    _useGravity = value;
}

void Rigidbody::SetDrag(float value) {
    detail::CheckNonNegative(value, "value");
    _drag = value;
}

void Rigidbody::SetAngularDrag(float value) {
    detail::CheckNonNegative(value, "value");
    _angularDrag = value;
}

Vector3 Rigidbody::velocity() const {
    // Reading does not make a body, unlike the setter, which goes through NativeOf; until one
    // exists the stored value answers.
    if (_record != nullptr && _record->body != nullptr)
        return FromBt(_record->body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    detail::CheckFinite(value, "value");
    // Stored before the body lookup, so the getter has the value even when there is no body.
    _velocity = value;
    if (btRigidBody* body = NativeOf(*this, _record); body != nullptr && !_isKinematic) {
        body->setLinearVelocity(ToBt(value));
        // Bullet does not integrate a sleeping body, so without this the new velocity would have
        // no effect until something else woke it.
        body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (_record != nullptr && _record->body != nullptr)
        return FromBt(_record->body->getAngularVelocity());
    return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    detail::CheckFinite(value, "value");
    _angularVelocity = value;
    if (btRigidBody* body = NativeOf(*this, _record); body != nullptr && !_isKinematic) {
        body->setAngularVelocity(ToBt(value));
        body->activate(true);
    }
}

Vector3 Rigidbody::position() const {
    if (_record != nullptr && _record->body != nullptr)
        return FromBt(_record->body->getWorldTransform().getOrigin());
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (_record != nullptr && _record->body != nullptr) {
        // Bullet keeps the rotation as a matrix, so the quaternion read back may have the opposite
        // sign of the one set while meaning the same rotation.
        const btQuaternion q = _record->body->getWorldTransform().getRotation();
        return Quaternion(q.x(), q.y(), q.z(), q.w());
    }
    return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& value) {
    detail::CheckFinite(value, "value");
    if (btRigidBody* body = NativeOf(*this, _record)) {
        // Starts from the current transform so that the rotation survives the teleport.
        btTransform t = body->getWorldTransform();
        t.setOrigin(ToBt(value));
        body->setWorldTransform(t);
        // The interpolation pose moves too; otherwise Bullet would still hold the old place as the
        // start of its motion.
        body->setInterpolationWorldTransform(t);
        body->activate(true);
        // Brings the scene transform along now, rather than leaving it at the old place until the
        // next write-back.
        detail::Physics3DWorld::Current().WritePose(*_record);
        return;
    }
    transform().SetPosition(value);
}

void Rigidbody::SetRotation(const Quaternion& value) {
    CheckRotation(value, "value");
    const Quaternion q = value.normalized();
    if (btRigidBody* body = NativeOf(*this, _record)) {
        btTransform t = body->getWorldTransform();
        t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
        body->activate(true);
        detail::Physics3DWorld::Current().WritePose(*_record);
        return;
    }
    transform().SetRotation(q);
}

void Rigidbody::MovePosition(const Vector3& position) {
    detail::CheckFinite(position, "position");
    // A non-null result also proves that _record is non-null. A second call before the step
    // replaces the first target, and position and rotation are held separately, so either can be
    // moved alone.
    if (NativeOf(*this, _record) != nullptr)
        _record->moveTarget = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    CheckRotation(rotation, "rotation");
    if (NativeOf(*this, _record) != nullptr)
        _record->moveRotation = rotation.normalized();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    detail::CheckFinite(force, "force");
    if (_isKinematic || NativeOf(*this, _record) == nullptr)
        return;
    // Two sums are gathered: forces, and velocity changes. With mass 2 and a force of 10 along x,
    // Force adds 10 and Acceleration 20 to the first, while Impulse adds 5 and VelocityChange 10
    // to the second. The mass is the one at the time of the call, so a later SetMass does not
    // rescale what is already queued.
    switch (mode) {
    case ForceMode::Force:
        _record->pendingForce += force;
        break;
    case ForceMode::Acceleration:
        _record->pendingForce += force * _mass;
        break;
    case ForceMode::Impulse:
        _record->pendingVelocityChange += force / _mass;
        break;
    case ForceMode::VelocityChange:
        _record->pendingVelocityChange += force;
        break;
    default:
        throw ArgumentOutOfRangeError("mode");
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    detail::CheckFinite(force, "force");
    // Turned from local to world space with the rotation at the time of the call; turning the body
    // later does not redirect the queued force.
    AddForce(rotation() * force, mode);
}

bool Rigidbody::IsSleeping() const {
    // A component without a Bullet body counts as awake.
    return _record != nullptr && _record->body != nullptr && !_record->body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = NativeOf(*this, _record))
        body->activate(true);
}

} // namespace engine
