/*
 * Splits transform control into four components that share small one-axis helpers. Three of them
 * inherit a stored multiplier, and their scaled calls multiply the argument and then go through
 * the plain call, so both forms end in the same code. The position and rotation components can be
 * redirected to another transform, which is looked up again at the time of a call. Setters place a
 * value outright, while the rotate and move calls add to the current pose, so repeating them
 * accumulates. The scale component takes no multiplier and no redirection.
 */
#pragma once
// Components whose one-argument methods let bound events (sliders, toggles, animation events) set or
// change a transform's position, rotation, scale or translation. The forms ending in WithFactor pass
// Factor x value on; LookAtWithFactor and MoveTowards use Factor as their largest step.

#include "engine/math/vector3.h"
#include "engine/reflect/fwd.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace Kestrov::Utilities::TransformUtilities::EngineComponent {

// Holds the multiplier shared by the position, rotation and translation components. No range is
// enforced, so zero and negative values reach the derived classes unchanged.
class TransformExposedUtilities : public engine::Behaviour {
public:
    static void Reflect(engine::TypeBuilder<TransformExposedUtilities>& type);

    // The scaled forms below read the multiplier through this virtual call, not from the field, so
    // a subclass that computes its own value changes them too.
    virtual float Factor() const { return _factor; }
    virtual void SetFactor(float value) { _factor = value; }

protected:
    // At 1 the scaled forms behave like the plain ones: a value of 5 passes on 5. As a largest
    // step, 1 means one degree or one unit per call.
    float _factor = 1.0f;
};

class TransformPositionUtilities : public TransformExposedUtilities {
public:
    static constexpr bool kDisallowMultiple = true;
    static void Reflect(engine::TypeBuilder<TransformPositionUtilities>& type);

    // The override while it exists, else the own transform (the dead override is forgotten).
    engine::Transform& currentTransform();
    // Redirects later calls that go through currentTransform() and moves nothing by itself. A new
    // value replaces the earlier one.
    void SetOverridedTransform(engine::Ref<engine::Transform> value) { _overridedTransform = std::move(value); }

    // The index selects the component to overwrite: 0 is x, 1 is y, 2 is z.
    void SetLocalLocationX(float value) { SetLocalAxis(0, value); }
    void SetLocalLocationY(float value) { SetLocalAxis(1, value); }
    void SetLocalLocationZ(float value) { SetLocalAxis(2, value); }
    // The multiplier applies to the value before localPositionOffset is added, so the offset
    // itself is not scaled. With a factor of 3, a value of 2 and an x offset of 1, local x becomes
    // 7.
    void SetLocalLocationXWithFactor(float value) { SetLocalLocationX(Factor() * value); }
    void SetLocalLocationYWithFactor(float value) { SetLocalLocationY(Factor() * value); }
    void SetLocalLocationZWithFactor(float value) { SetLocalLocationZ(Factor() * value); }
    // World-space counterparts with the same axis numbering. Under a moved or rotated parent the
    // number differs from the local one.
    void SetGlobalLocationX(float value) { SetGlobalAxis(0, value); }
    void SetGlobalLocationY(float value) { SetGlobalAxis(1, value); }
    void SetGlobalLocationZ(float value) { SetGlobalAxis(2, value); }
    void SetGlobalLocationXWithFactor(float value) { SetGlobalLocationX(Factor() * value); }
    void SetGlobalLocationYWithFactor(float value) { SetGlobalLocationY(Factor() * value); }
    void SetGlobalLocationZWithFactor(float value) { SetGlobalLocationZ(Factor() * value); }
    // The own transform, not the override.
    void ResetLocalPosition() { transform().SetLocalPosition(engine::Vector3::zero); }
    // Puts the own transform at the world origin, so under a parent that sits elsewhere the local
    // position usually ends up nonzero.
    void ResetGlobalPosition() { transform().SetPosition(engine::Vector3::zero); }
    void CopyPosition(engine::Ref<engine::Transform> other);
    void CopyPositionLocal(engine::Ref<engine::Transform> other);

    // Added on all three axes by each local setter, not just on the axis being set. The set axis
    // is replaced, but the others build on their current value: with an offset of (0, 1, 0),
    // setting x to 2 twice from zero gives (2, 2, 0).
    engine::Vector3 localPositionOffset;

private:
    // Callers pass 0, 1 or 2 for the axis.
    void SetLocalAxis(int axis, float value);
    void SetGlobalAxis(int axis, float value);

    engine::Ref<engine::Transform> _overridedTransform;
};

class TransformRotationUtilities : public TransformExposedUtilities {
public:
    static constexpr bool kDisallowMultiple = true;
    static void Reflect(engine::TypeBuilder<TransformRotationUtilities>& type);

    engine::Transform& currentTransform();
    void SetOverridedTransform(engine::Ref<engine::Transform> value) { _overridedTransform = std::move(value); }

    // Gives the angle for one axis, in contrast to the Rotate calls further down, which turn on
    // from the current rotation.
    void SetLocalEulerRotationX(float value) { SetEulerAxis(0, value); }
    void SetLocalEulerRotationY(float value) { SetEulerAxis(1, value); }
    void SetLocalEulerRotationZ(float value) { SetEulerAxis(2, value); }
    void SetLocalEulerRotationXWithFactor(float value) { SetLocalEulerRotationX(Factor() * value); }
    void SetLocalEulerRotationYWithFactor(float value) { SetLocalEulerRotationY(Factor() * value); }
    void SetLocalEulerRotationZWithFactor(float value) { SetLocalEulerRotationZ(Factor() * value); }
    // Both rotation resets follow the override, unlike the position resets above, which act on the
    // own transform.
    void ResetLocalRotation() { currentTransform().SetLocalRotation(engine::Quaternion::identity); }
    void ResetGlobalRotation() { currentTransform().SetRotation(engine::Quaternion::identity); }
    // Turns further about the object's own axes, in degrees. Rotations do not commute, so the
    // order of calls about different axes changes the result.
    void RotateLocalX(float value) { Rotate(engine::Vector3::right, value, engine::Space::Self); }
    void RotateLocalY(float value) { Rotate(engine::Vector3::up, value, engine::Space::Self); }
    void RotateLocalZ(float value) { Rotate(engine::Vector3::forward, value, engine::Space::Self); }
    // The multiplier scales the angle: a factor of 10 and a value of 0.5 turn by 5 degrees.
    void RotateLocalXWithFactor(float value) { RotateLocalX(Factor() * value); }
    void RotateLocalYWithFactor(float value) { RotateLocalY(Factor() * value); }
    void RotateLocalZWithFactor(float value) { RotateLocalZ(Factor() * value); }
    // Uses the fixed world axes. After a yaw that swings forward onto world x, RotateLocalZ turns
    // about world x while RotateGlobalZ still turns about world z.
    void RotateGlobalX(float value) { Rotate(engine::Vector3::right, value, engine::Space::World); }
    void RotateGlobalY(float value) { Rotate(engine::Vector3::up, value, engine::Space::World); }
    void RotateGlobalZ(float value) { Rotate(engine::Vector3::forward, value, engine::Space::World); }
    void RotateGlobalXWithFactor(float value) { RotateGlobalX(Factor() * value); }
    void RotateGlobalYWithFactor(float value) { RotateGlobalY(Factor() * value); }
    void RotateGlobalZWithFactor(float value) { RotateGlobalZ(Factor() * value); }
    void CopyRotation(engine::Ref<engine::Transform> other);
    void CopyRotationLocal(engine::Ref<engine::Transform> other);
    void CopyForwardVector(engine::Ref<engine::Transform> other);
    void CopyBackwardVector(engine::Ref<engine::Transform> other);
    void CopyRightVector(engine::Ref<engine::Transform> other);
    void CopyLeftVector(engine::Ref<engine::Transform> other);
    void CopyUpwardVector(engine::Ref<engine::Transform> other);
    void CopyDownwardVector(engine::Ref<engine::Transform> other);
    void LookAt(const engine::Vector3& position);
    void LookAt(engine::Ref<engine::Transform> other);
    // Turns toward the look rotation by at most Factor degrees (a negative Factor turns away).
    void LookAtWithFactor(const engine::Vector3& position);
    void LookAtWithFactor(engine::Ref<engine::Transform> other);

    engine::Vector3 localEulerOffset;

private:
    void SetEulerAxis(int axis, float value);
    void Rotate(const engine::Vector3& axis, float degrees, engine::Space space);

    engine::Ref<engine::Transform> _overridedTransform;
};

// Derives directly from Behaviour, so it has neither Factor nor an override.
class TransformScaleUtilities : public engine::Behaviour {
public:
    static constexpr bool kDisallowMultiple = true;
    static void Reflect(engine::TypeBuilder<TransformScaleUtilities>& type);

    // Replaces the three components, so earlier proportions are lost: (1, 2, 3) set to 2 becomes
    // (2, 2, 2). The value is not clamped; zero flattens the object and a negative one mirrors it.
    void SetUniformLocalScale(float scale) { transform().SetLocalScale(engine::Vector3(scale, scale, scale)); }
    void SetLocalScaleX(float value);
    void SetLocalScaleY(float value);
    void SetLocalScaleZ(float value);
};

// Works on relative steps of the own transform and has no override to redirect them.
class TransformTranslationUtilities : public TransformExposedUtilities {
public:
    static void Reflect(engine::TypeBuilder<TransformTranslationUtilities>& type);

    // The value is a distance, not a destination. An event that delivers 0.2 and then 0.3 moves
    // the object by 0.5 in total, along its own rotated axes.
    void MoveLocalX(float value) { transform().Translate(engine::Vector3(value, 0, 0), engine::Space::Self); }
    void MoveLocalY(float value) { transform().Translate(engine::Vector3(0, value, 0), engine::Space::Self); }
    void MoveLocalZ(float value) { transform().Translate(engine::Vector3(0, 0, value), engine::Space::Self); }
    void MoveLocalXWithFactor(float value) { MoveLocalX(Factor() * value); }
    void MoveLocalYWithFactor(float value) { MoveLocalY(Factor() * value); }
    void MoveLocalZWithFactor(float value) { MoveLocalZ(Factor() * value); }
    // The same step along world axes, so the object's rotation does not affect the direction.
    void MoveGlobalX(float value) { transform().Translate(engine::Vector3(value, 0, 0), engine::Space::World); }
    void MoveGlobalY(float value) { transform().Translate(engine::Vector3(0, value, 0), engine::Space::World); }
    void MoveGlobalZ(float value) { transform().Translate(engine::Vector3(0, 0, value), engine::Space::World); }
    void MoveGlobalXWithFactor(float value) { MoveGlobalX(Factor() * value); }
    void MoveGlobalYWithFactor(float value) { MoveGlobalY(Factor() * value); }
    void MoveGlobalZWithFactor(float value) { MoveGlobalZ(Factor() * value); }
    // Moves toward the point by at most Factor.
    void MoveTowards(const engine::Vector3& position);
    void MoveTowards(engine::Ref<engine::Transform> other);
};

} // namespace Kestrov::Utilities::TransformUtilities::EngineComponent
