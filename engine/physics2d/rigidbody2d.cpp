/*
 * Links the rigidbody component to its record in the physics world. Activation registers the
 * component there; deactivation and destruction unregister it. Setters check a value, store it in
 * the component and push it to the Box2D body if one exists, while getters prefer the live body
 * and fall back on the stored fields or the transform. Calls that act on the body, such as forces
 * and moves, go through NativeOf, which can have the body made on demand. Angles are degrees
 * outside and radians inside Box2D and the record.
 */
#include "engine/physics2d/rigidbody2d.h"

#include "engine/base/error.h"
#include "engine/physics2d/physics2d_world.h"
#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/transform.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

void CheckFinite(float value, const char* name) {
    if (!std::isfinite(value))
        throw ArgumentOutOfRangeError(name);
}

void CheckFinite(const Vector2& value, const char* name) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentOutOfRangeError(name);
}

// The Box2D body of a taking-part rigidbody (made now if needed), else null.
b2Body* NativeOf(const Rigidbody2D& body, detail::BodyRecord2D* record) {
    // A null record means the component is not registered, so no body is made for it. TryCurrent
    // keeps this lookup from creating a physics world as a side effect.
    if (record == nullptr)
        return nullptr;
    if (record->body != nullptr)
        return record->body;
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    return world != nullptr ? world->NativeBody(body) : nullptr;
}

} // namespace

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D() {
    if (_record != nullptr) {
        // Current could make a world or throw when there is no World, neither of which a
        // destructor can afford, so TryCurrent is used.
        if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent())
            world->UnregisterBody(*this);
    }
}

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& type) {
    type.Base<Component>()
        .Field("_bodyType", &Rigidbody2D::_bodyType)
        .Field("_simulated", &Rigidbody2D::_simulated)
        .Field("_mass", &Rigidbody2D::_mass)
        .Field("_linearDrag", &Rigidbody2D::_linearDrag)
        .Field("_angularDrag", &Rigidbody2D::_angularDrag)
        .Field("_gravityScale", &Rigidbody2D::_gravityScale)
        .Field("_freezeRotation", &Rigidbody2D::_freezeRotation)
        .OnAfterDeserialize(&Rigidbody2D::OnAfterDeserialize);
}

// Also the common last step of the setting setters. With no Box2D body there is nothing to update
// yet, and the stored fields simply wait.
void Rigidbody2D::OnAfterDeserialize() {
    if (_record != nullptr && _record->body != nullptr) {
        if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent())
            world->ApplyBodySettings(*_record);
    }
}

void Rigidbody2D::OnHierarchyActiveChanged(bool active) {
    // Only joining may create the physics world; leaving has nothing to undo when none exists.
    if (active) {
        detail::Physics2DWorld::Current().RegisterBody(*this);
    } else if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent()) {
        world->UnregisterBody(*this);
    }
}

void Rigidbody2D::OnComponentDestroying() {
    if (detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent())
        world->UnregisterBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D value) {
    // An enum can hold a number cast from outside its named values, such as 3, so each valid value
    // is compared.
    if (value != RigidbodyType2D::Dynamic && value != RigidbodyType2D::Kinematic && value != RigidbodyType2D::Static)
        throw ArgumentOutOfRangeError("value");
    _bodyType = value;
    OnAfterDeserialize();
}

void Rigidbody2D::SetSimulated(bool value) {
    // Setting the same value again must not end contacts a second time.
    if (_simulated == value)
        return;
    _simulated = value;
    detail::Physics2DWorld* world = detail::Physics2DWorld::TryCurrent();
    if (world == nullptr || _record == nullptr)
        return;
    // Taken before the callbacks run, so that the liveness test below does not read a freed
    // component.
    const Ref<Rigidbody2D> self(this);
    if (!value)
        world->EndContactsOfBody(*_record); // exit callbacks, which may free this body
    // A callback may also have deactivated the component without freeing it, so the record and
    // body are looked up afresh after the liveness test.
    if (self.IsAlive() && _record != nullptr && _record->body != nullptr)
        world->ApplyBodySettings(*_record);
}

void Rigidbody2D::SetGravityScale(float value) {
    CheckFinite(value, "value");
    _gravityScale = value;
    OnAfterDeserialize();
}

void Rigidbody2D::SetMass(float value) {
    // The finite test is needed as well, since NaN <= 0 is false and would pass.
    if (!std::isfinite(value) || value <= 0.0f)
        throw ArgumentOutOfRangeError("value");
    _mass = value;
    OnAfterDeserialize();
}

void Rigidbody2D::SetDrag(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeError("value");
    _linearDrag = value;
    OnAfterDeserialize();
}

void Rigidbody2D::SetAngularDrag(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeError("value");
    _angularDrag = value;
    OnAfterDeserialize();
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    _freezeRotation = value;
    OnAfterDeserialize();
}

Vector2 Rigidbody2D::velocity() const {
    // Box2D changes the velocity during steps, so the stored copy is only an answer while there is
    // no body.
    if (_record != nullptr && _record->body != nullptr) {
        const b2Vec2& v = _record->body->GetLinearVelocity();
        return {v.x, v.y};
    }
    return _velocity;
}

void Rigidbody2D::SetVelocity(const Vector2& value) {
    CheckFinite(value, "value");
    // Checked after the value, so a non-finite velocity throws even on a static body, while a
    // finite one is ignored without being stored.
    if (_bodyType == RigidbodyType2D::Static)
        return;
    _velocity = value;
    if (_record != nullptr && _record->body != nullptr)
        _record->body->SetLinearVelocity(b2Vec2(value.x, value.y));
}

float Rigidbody2D::angularVelocity() const {
    if (_record != nullptr && _record->body != nullptr)
        return _record->body->GetAngularVelocity() * kRadToDeg;
    return _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float value) {
    CheckFinite(value, "value");
    if (_bodyType == RigidbodyType2D::Static)
        return;
    _angularVelocity = value;
    if (_record != nullptr && _record->body != nullptr)
        _record->body->SetAngularVelocity(value * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
    // Reads the Box2D pose, so a transform moved since the last sync shows up here only after the
    // next one.
    if (_record != nullptr && _record->body != nullptr) {
        const b2Vec2& p = _record->body->GetPosition();
        return {p.x, p.y};
    }
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(const Vector2& value) {
    CheckFinite(value, "value");
    if (b2Body* body = NativeOf(*this, _record)) {
        body->SetTransform(b2Vec2(value.x, value.y), body->GetAngle());
        // The transform is written now because a step writes back only dynamic and kinematic
        // bodies; a static one would keep its old transform.
        detail::Physics2DWorld::Current().WritePose(*_record);
        return;
    }
    Transform& t = transform();
    // The plane has no depth, so the transform's own z is kept.
    t.SetPosition(Vector3(value.x, value.y, t.position().z));
}

float Rigidbody2D::rotation() const {
    if (_record != nullptr && _record->body != nullptr)
        return _record->body->GetAngle() * kRadToDeg;
    return detail::ReadPose(transform()).angle * kRadToDeg;
}

void Rigidbody2D::SetRotation(float value) {
    CheckFinite(value, "value");
    if (b2Body* body = NativeOf(*this, _record)) {
        body->SetTransform(body->GetPosition(), value * kDegToRad);
        detail::Physics2DWorld::Current().WritePose(*_record);
        return;
    }
    // This replaces the whole rotation with one about z, so a tilt about x or y is lost.
    transform().SetRotation(detail::PlanarRotation(value * kDegToRad));
}

void Rigidbody2D::MovePosition(const Vector2& position) {
    CheckFinite(position, "position");
    // NativeOf returns null for a null record, so a non-null result also proves _record usable.
    // The target only waits for the next step: a later call before then replaces it, and without a
    // body the request is dropped.
    if (NativeOf(*this, _record) != nullptr)
        _record->moveTarget = b2Vec2(position.x, position.y);
}

void Rigidbody2D::MoveRotation(float angle) {
    CheckFinite(angle, "angle");
    if (NativeOf(*this, _record) != nullptr)
        _record->moveAngle = angle * kDegToRad;
}

void Rigidbody2D::AddForce(const Vector2& force, ForceMode2D mode) {
    CheckFinite(force, "force");
    b2Body* body = NativeOf(*this, _record);
    if (body == nullptr)
        return;
    // For a mass of 2, an impulse of 4 changes the velocity by 2 at once, while a force of 4 over
    // a 0.02 s step changes it by 0.04. The true argument wakes a sleeping body, which would
    // otherwise ignore the push.
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    } else {
        body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    }
}

void Rigidbody2D::AddForceAtPosition(const Vector2& force, const Vector2& position, ForceMode2D mode) {
    CheckFinite(force, "force");
    CheckFinite(position, "position");
    b2Body* body = NativeOf(*this, _record);
    if (body == nullptr)
        return;
    if (mode == ForceMode2D::Impulse) {
        // The position is a world point; a push whose line misses the centre of mass also turns
        // the body.
        body->ApplyLinearImpulse(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
    } else {
        body->ApplyForce(b2Vec2(force.x, force.y), b2Vec2(position.x, position.y), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    CheckFinite(torque, "torque");
    b2Body* body = NativeOf(*this, _record);
    if (body == nullptr)
        return;
    // Torque is passed on unscaled, since the degree conversion applies to angles and angular
    // velocities only. Positive values turn counterclockwise.
    if (mode == ForceMode2D::Impulse) {
        body->ApplyAngularImpulse(torque, true);
    } else {
        body->ApplyTorque(torque, true);
    }
}

bool Rigidbody2D::IsSleeping() const {
    // Without a Box2D body the answer is false, so IsAwake is true then; asking does not make a
    // body.
    return _record != nullptr && _record->body != nullptr && !_record->body->IsAwake();
}

void Rigidbody2D::Sleep() {
    if (b2Body* body = NativeOf(*this, _record))
        body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (b2Body* body = NativeOf(*this, _record))
        body->SetAwake(true);
}

} // namespace engine
