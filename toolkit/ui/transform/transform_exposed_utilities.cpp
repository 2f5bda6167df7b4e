/*
 * Exposes small transform operations by name through reflection, one component each for position,
 * rotation, scale and translation. The position and rotation components act on an override
 * transform while it exists and otherwise on their own; scale and translation act on their own.
 * Most operations read the current value, change part of it and write it back. Operations that
 * take another transform do nothing when it is gone. The factor serves as a step per call in
 * LookAtWithFactor and MoveTowards, and no frame time is applied to it there.
 */
#include "toolkit/ui/transform/transform_exposed_utilities.h"

#include "engine/reflect/math_traits.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/ref_field.h"

#include <algorithm>
#include <cmath>

namespace Kestrov::Utilities::TransformUtilities::EngineComponent {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {
// Axis 0 is x and 1 is y; any other number writes z.
void SetAxis(Vector3& v, int axis, float value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}
} // namespace

void TransformExposedUtilities::Reflect(engine::TypeBuilder<TransformExposedUtilities>& type) {
    // The factor is registered once here, and the components that name this type as their base
    // build on it.
    type.Base<engine::Behaviour>().Field("_factor", &TransformExposedUtilities::_factor);
}

// ---- Position ---------------------------------------------------------------------------------------

void TransformPositionUtilities::Reflect(engine::TypeBuilder<TransformPositionUtilities>& type) {
    using Self = TransformPositionUtilities;
    type.Base<TransformExposedUtilities>()
        .Field("localPositionOffset", &Self::localPositionOffset)
        .Field("_overridedTransform", &Self::_overridedTransform)
        .Method("SetLocalLocationX", &Self::SetLocalLocationX)
        .Method("SetLocalLocationY", &Self::SetLocalLocationY)
        .Method("SetLocalLocationZ", &Self::SetLocalLocationZ)
        .Method("SetLocalLocationXWithFactor", &Self::SetLocalLocationXWithFactor)
        .Method("SetLocalLocationYWithFactor", &Self::SetLocalLocationYWithFactor)
        .Method("SetLocalLocationZWithFactor", &Self::SetLocalLocationZWithFactor)
        .Method("SetGlobalLocationX", &Self::SetGlobalLocationX)
        .Method("SetGlobalLocationY", &Self::SetGlobalLocationY)
        .Method("SetGlobalLocationZ", &Self::SetGlobalLocationZ)
        .Method("SetGlobalLocationXWithFactor", &Self::SetGlobalLocationXWithFactor)
        .Method("SetGlobalLocationYWithFactor", &Self::SetGlobalLocationYWithFactor)
        .Method("SetGlobalLocationZWithFactor", &Self::SetGlobalLocationZWithFactor)
        .Method("ResetLocalPosition", &Self::ResetLocalPosition)
        .Method("ResetGlobalPosition", &Self::ResetGlobalPosition)
        .Method("CopyPosition", &Self::CopyPosition)
        .Method("CopyPositionLocal", &Self::CopyPositionLocal);
}

// Resolved anew on each call, so an override destroyed in the meantime gives way to the
// component's own transform.
Transform& TransformPositionUtilities::currentTransform() {
    if (Transform* t = _overridedTransform.TryGet())
        return *t;
    // Clears the dead reference, so the field no longer names a transform that is gone.
    _overridedTransform = {};
    return transform();
}

// With position (1, 2, 3), offset (0, 1, 0) and x set to 5, the result is (5, 3, 3).
void TransformPositionUtilities::SetLocalAxis(int axis, float value) {
    Transform& t = currentTransform();
    Vector3 p = t.localPosition();
    SetAxis(p, axis, value);
    // The offset moves every axis, so the untouched ones drift by it on each call.
    t.SetLocalPosition(p + localPositionOffset);
}

// Works in world space and, unlike SetLocalAxis, adds no offset, so the other two axes keep their
// values.
void TransformPositionUtilities::SetGlobalAxis(int axis, float value) {
    Transform& t = currentTransform();
    Vector3 p = t.position();
    SetAxis(p, axis, value);
    t.SetPosition(p);
}

// Copies the world position once; later movement of the other transform is not followed.
void TransformPositionUtilities::CopyPosition(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetPosition(other->position());
}

// Copies the position relative to the parent, so under different parents the two may end up at
// different places in the world.
void TransformPositionUtilities::CopyPositionLocal(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetLocalPosition(other->localPosition());
}

// ---- Rotation ---------------------------------------------------------------------------------------

void TransformRotationUtilities::Reflect(engine::TypeBuilder<TransformRotationUtilities>& type) {
    using Self = TransformRotationUtilities;
    // LookAt and LookAtWithFactor each have two overloads, so a cast must choose which one is
    // registered; the bare member name would be ambiguous.
    type.Base<TransformExposedUtilities>()
        .Field("localEulerOffset", &Self::localEulerOffset)
        .Field("_overridedTransform", &Self::_overridedTransform)
        .Method("SetLocalEulerRotationX", &Self::SetLocalEulerRotationX)
        .Method("SetLocalEulerRotationY", &Self::SetLocalEulerRotationY)
        .Method("SetLocalEulerRotationZ", &Self::SetLocalEulerRotationZ)
        .Method("SetLocalEulerRotationXWithFactor", &Self::SetLocalEulerRotationXWithFactor)
        .Method("SetLocalEulerRotationYWithFactor", &Self::SetLocalEulerRotationYWithFactor)
        .Method("SetLocalEulerRotationZWithFactor", &Self::SetLocalEulerRotationZWithFactor)
        .Method("ResetLocalRotation", &Self::ResetLocalRotation)
        .Method("ResetGlobalRotation", &Self::ResetGlobalRotation)
        .Method("RotateLocalX", &Self::RotateLocalX)
        .Method("RotateLocalY", &Self::RotateLocalY)
        .Method("RotateLocalZ", &Self::RotateLocalZ)
        .Method("RotateLocalXWithFactor", &Self::RotateLocalXWithFactor)
        .Method("RotateLocalYWithFactor", &Self::RotateLocalYWithFactor)
        .Method("RotateLocalZWithFactor", &Self::RotateLocalZWithFactor)
        .Method("RotateGlobalX", &Self::RotateGlobalX)
        .Method("RotateGlobalY", &Self::RotateGlobalY)
        .Method("RotateGlobalZ", &Self::RotateGlobalZ)
        .Method("RotateGlobalXWithFactor", &Self::RotateGlobalXWithFactor)
        .Method("RotateGlobalYWithFactor", &Self::RotateGlobalYWithFactor)
        .Method("RotateGlobalZWithFactor", &Self::RotateGlobalZWithFactor)
        .Method("CopyRotation", &Self::CopyRotation)
        .Method("CopyRotationLocal", &Self::CopyRotationLocal)
        .Method("CopyForwardVector", &Self::CopyForwardVector)
        .Method("CopyBackwardVector", &Self::CopyBackwardVector)
        .Method("CopyRightVector", &Self::CopyRightVector)
        .Method("CopyLeftVector", &Self::CopyLeftVector)
        .Method("CopyUpwardVector", &Self::CopyUpwardVector)
        .Method("CopyDownwardVector", &Self::CopyDownwardVector)
        .Method("LookAt", static_cast<void (Self::*)(const Vector3&)>(&Self::LookAt))
        .Method("LookAt", static_cast<void (Self::*)(Ref<Transform>)>(&Self::LookAt))
        .Method("LookAtWithFactor", static_cast<void (Self::*)(const Vector3&)>(&Self::LookAtWithFactor))
        .Method("LookAtWithFactor", static_cast<void (Self::*)(Ref<Transform>)>(&Self::LookAtWithFactor));
}

// Follows the same rule as the position component, but with an override field of its own, so the
// two can act on different transforms.
Transform& TransformRotationUtilities::currentTransform() {
    if (Transform* t = _overridedTransform.TryGet())
        return *t;
    _overridedTransform = {};
    return transform();
}

// The offset is added to all three angles and not just to the one being set: angles (0, 90, 0)
// with x set to 30 and offset (0, 10, 0) become (30, 100, 0).
void TransformRotationUtilities::SetEulerAxis(int axis, float value) {
    Transform& t = currentTransform();
    Vector3 e = t.localEulerAngles();
    SetAxis(e, axis, value);
    t.SetLocalEulerAngles(e + localEulerOffset);
}

// Turns on from the present rotation, whereas SetEulerAxis replaces one angle; space decides in
// which frame the axis is read.
void TransformRotationUtilities::Rotate(const Vector3& axis, float degrees, engine::Space space) {
    currentTransform().Rotate(axis, degrees, space);
}

// Matches the world rotation, whatever the parents of the two transforms are.
void TransformRotationUtilities::CopyRotation(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetRotation(other->rotation());
}
// Matches the rotation relative to the parent, so the world rotations differ when the parents are
// turned differently.
void TransformRotationUtilities::CopyRotationLocal(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetLocalRotation(other->localRotation());
}
// Takes over a single direction. Unlike CopyRotation, it passes on nothing about how the other
// transform is turned around that direction.
void TransformRotationUtilities::CopyForwardVector(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetForward(other->forward());
}
// Points the forward axis against the other's forward, so two transforms treated this way face
// opposite directions.
void TransformRotationUtilities::CopyBackwardVector(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetForward(-other->forward());
}
// Aligns the right axis, leaving the forward direction to whatever SetRight makes of it.
void TransformRotationUtilities::CopyRightVector(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetRight(other->right());
}
// The left direction is the negated right one, so the same setter serves both.
void TransformRotationUtilities::CopyLeftVector(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetRight(-other->right());
}
void TransformRotationUtilities::CopyUpwardVector(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetUp(other->up());
}
// Negates the other's up direction, so this up axis points to the other's underside.
void TransformRotationUtilities::CopyDownwardVector(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().SetUp(-other->up());
}

void TransformRotationUtilities::LookAt(const Vector3& position) {
    currentTransform().LookAt(position);
}

// Uses the position at the time of the call; to keep facing a moving transform, it must be called
// again.
void TransformRotationUtilities::LookAt(Ref<Transform> other) {
    if (other.IsAlive())
        currentTransform().LookAt(other->position());
}

// Turns towards the position by at most Factor() degrees per call, so the turning speed depends on
// how often it is called.
void TransformRotationUtilities::LookAtWithFactor(const Vector3& position) {
    Transform& t = currentTransform();
    const Quaternion target = Quaternion::LookRotation(position - t.position());
    const Quaternion current = t.rotation();
    // A quaternion and its negative describe the same rotation, hence the absolute value. The cap
    // at 1 keeps rounding errors out of the range where acos gives NaN.
    const float d = std::min(std::fabs(Quaternion::Dot(current, target)), 1.0f);
    // Less than about 0.16 degrees remain here. Setting the target directly avoids dividing by an
    // angle near zero.
    if (d > 0.999999f) {
        t.SetRotation(target);
        return;
    }
    // The dot product is the cosine of half the angle, hence the doubling; the last factor turns
    // radians into degrees. For a quarter turn d is about 0.7071, which gives 90.
    const float angle = 2.0f * std::acos(d) * 57.29578f;
    // With 90 degrees to go and a factor of 30, this covers a third of the way. The cap at 1 stops
    // at the target when the factor exceeds the angle.
    t.SetRotation(Quaternion::SlerpUnclamped(current, target, std::min(1.0f, Factor() / angle)));
}

void TransformRotationUtilities::LookAtWithFactor(Ref<Transform> other) {
    if (other.IsAlive())
        LookAtWithFactor(other->position());
}

// ---- Scale ------------------------------------------------------------------------------------------

void TransformScaleUtilities::Reflect(engine::TypeBuilder<TransformScaleUtilities>& type) {
    using Self = TransformScaleUtilities;
    // Built on the plain behaviour and not on the shared base, so this component registers no
    // factor.
    type.Base<engine::Behaviour>()
        .Method("SetUniformLocalScale", &Self::SetUniformLocalScale)
        .Method("SetLocalScaleX", &Self::SetLocalScaleX)
        .Method("SetLocalScaleY", &Self::SetLocalScaleY)
        .Method("SetLocalScaleZ", &Self::SetLocalScaleZ);
}

// Reads the whole scale, changes one part of the local copy and writes it back, so y and z are
// kept.
void TransformScaleUtilities::SetLocalScaleX(float value) {
    Vector3 s = transform().localScale();
    s.x = value;
    transform().SetLocalScale(s);
}
void TransformScaleUtilities::SetLocalScaleY(float value) {
    Vector3 s = transform().localScale();
    s.y = value;
    transform().SetLocalScale(s);
}
void TransformScaleUtilities::SetLocalScaleZ(float value) {
    Vector3 s = transform().localScale();
    s.z = value;
    transform().SetLocalScale(s);
}

// ---- Translation ------------------------------------------------------------------------------------

void TransformTranslationUtilities::Reflect(engine::TypeBuilder<TransformTranslationUtilities>& type) {
    using Self = TransformTranslationUtilities;
    // No override field is registered here; MoveTowards moves the component's own transform. The
    // casts pick one MoveTowards overload each.
    type.Base<TransformExposedUtilities>()
        .Method("MoveLocalX", &Self::MoveLocalX)
        .Method("MoveLocalY", &Self::MoveLocalY)
        .Method("MoveLocalZ", &Self::MoveLocalZ)
        .Method("MoveLocalXWithFactor", &Self::MoveLocalXWithFactor)
        .Method("MoveLocalYWithFactor", &Self::MoveLocalYWithFactor)
        .Method("MoveLocalZWithFactor", &Self::MoveLocalZWithFactor)
        .Method("MoveGlobalX", &Self::MoveGlobalX)
        .Method("MoveGlobalY", &Self::MoveGlobalY)
        .Method("MoveGlobalZ", &Self::MoveGlobalZ)
        .Method("MoveGlobalXWithFactor", &Self::MoveGlobalXWithFactor)
        .Method("MoveGlobalYWithFactor", &Self::MoveGlobalYWithFactor)
        .Method("MoveGlobalZWithFactor", &Self::MoveGlobalZWithFactor)
        .Method("MoveTowards", static_cast<void (Self::*)(const Vector3&)>(&Self::MoveTowards))
        .Method("MoveTowards", static_cast<void (Self::*)(Ref<Transform>)>(&Self::MoveTowards));
}

// Moves by Factor() units along the straight line to the position. From (0, 0, 0) to (3, 4, 0)
// with factor 2, the direction is (0.6, 0.8, 0) and the result (1.2, 1.6, 0).
void TransformTranslationUtilities::MoveTowards(const Vector3& position) {
    Transform& t = transform();
    const Vector3 current = t.position();
    const Vector3 diff = position - current;
    const float factor = Factor();
    const float sqr = diff.sqrMagnitude();
    // The zero test prevents a division by zero below. Squares are compared to save a root, but
    // squaring loses the sign, so the factor is tested too: -6 would otherwise count as reaching a
    // target 5 away.
    if (sqr == 0.0f || (factor >= 0.0f && sqr <= factor * factor)) {
        t.SetPosition(position);
        return;
    }
    // A negative factor arrives here and moves the transform away from the position.
    t.SetPosition(current + diff / std::sqrt(sqr) * factor);
}

// Reads the other's position once per call, so following a moving transform takes repeated calls.
void TransformTranslationUtilities::MoveTowards(Ref<Transform> other) {
    if (other.IsAlive())
        MoveTowards(other->position());
}

} // namespace Kestrov::Utilities::TransformUtilities::EngineComponent
