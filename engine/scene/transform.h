#pragma once
// Transform: the placement of a scene object (position, rotation and scale relative to its parent)
// and the public face of the hierarchy (parent, children, sibling order).
//
// Choices where engine.md is silent:
// - Local values are stored; world values are computed through the parents on each read (no cache).
//   lossyScale is the diagonal of the world rotation-and-scale with the world rotation divided out,
//   exact when no parent is both rotated and scaled unevenly.
// - Inverse transforms walk the hierarchy (undo each level's position, rotation and scale) instead of
//   inverting the matrix; a zero scale component maps to 0 on that axis.
// - SetParent(parent, worldPositionStays) keeps world position, rotation and (lossy) scale when asked;
//   a parent that is (or is inside) this object is refused with ArgumentError("parent"). A move into
//   another scene or a template carries the whole subtree and reruns the activation cascade.
// - GetChild(index) throws ArgumentOutOfRangeError("index"); SetSiblingIndex clamps to the range.
// - Find(path) resolves "a/b/c" through children by name, first match at each level; "" is this one.
// - hasChanged turns true on every change of this transform's placement or parent; code clears it.
// - changeStamp() is for caches of world placement (physics): it takes a new value from one counter of
//   the run when the local placement really changes (a set to the same value leaves it) or the parent
//   changes; hierarchyChangeStamp() is the latest of this transform's and its ancestors', so a world
//   placement read at stamp S still holds while that stays S.

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string_view>

namespace engine {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 localPosition() const noexcept { return _localPosition; }
    void SetLocalPosition(const Vector3& value);
    Quaternion localRotation() const noexcept { return _localRotation; }
    void SetLocalRotation(const Quaternion& value);
    Vector3 localScale() const noexcept { return _localScale; }
    void SetLocalScale(const Vector3& value);
    Vector3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& value) { SetLocalRotation(Quaternion::Euler(value)); }

    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& value) { SetRotation(Quaternion::Euler(value)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }
    void SetRight(const Vector3& value);
    void SetUp(const Vector3& value);
    void SetForward(const Vector3& value);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    // Rotation only.
    Vector3 TransformDirection(const Vector3& direction) const;
    Vector3 InverseTransformDirection(const Vector3& direction) const;
    // Rotation and scale, no position.
    Vector3 TransformVector(const Vector3& vector) const;
    Vector3 InverseTransformVector(const Vector3& vector) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, const Transform& relativeTo);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up);

    // Hierarchy.
    Transform* parent() const noexcept;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(const Ref<Transform>& parent, bool worldPositionStays = true);
    void SetParent(std::nullptr_t, bool worldPositionStays = true) {
        SetParent(static_cast<Transform*>(nullptr), worldPositionStays);
    }
    Transform& root() const noexcept;
    int childCount() const noexcept;
    Transform& GetChild(int index) const;
    int GetSiblingIndex() const noexcept;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Every child becomes a root of this object's scene, keeping its world placement.
    void DetachChildren();
    // Destroys every child at the end of the frame (Object::Destroy on each).
    void DestroyChildren();
    // This transform is `parent` or lies below it.
    bool IsChildOf(const Transform& parent) const noexcept;
    Transform* Find(std::string_view path) const;

    bool hasChanged() const noexcept { return _hasChanged; }
    void SetHasChanged(bool value) noexcept { _hasChanged = value; }
    std::uint64_t changeStamp() const noexcept { return _changeStamp; }
    std::uint64_t hierarchyChangeStamp() const noexcept;

    static void Reflect(TypeBuilder<Transform>& type);
    // Scene data and clones set the stored fields directly; this brings the derived state in line.
    virtual void OnAfterDeserialize() { MarkChanged(); }

protected:
    // For RectTransform: the local position was set through the Transform interface.
    virtual void OnLocalPositionChanged() {}
    // For RectTransform: around a change of parent (the second after the move).
    virtual void OnParentChanging() {}
    virtual void OnParentChanged(bool worldPositionStays) { (void)worldPositionStays; }
    void SetLocalPositionRaw(const Vector3& value) noexcept;
    void MarkChanged() noexcept {
        _hasChanged = true;
        Restamp();
    }

private:
    friend class SceneObject;
    friend class RectTransform;

    // Rotation and scale of the world matrix without the translation.
    Matrix4x4 WorldRotationScale() const;
    void Restamp() noexcept;

    Vector3 _localPosition;
    Quaternion _localRotation = Quaternion::identity;
    Vector3 _localScale = Vector3::one;
    bool _hasChanged = true;
    std::uint64_t _changeStamp;
};

} // namespace engine
