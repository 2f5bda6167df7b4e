/*
 * Stores placement relative to the parent and derives world values on demand by walking up the
 * parent chain. World setters convert into the parent's space and end in the local setters, which
 * move a change stamp so that caches can notice a difference. Changes to the tree move the owning
 * pointer of a scene object between child lists and root lists, then refresh the active state,
 * then notify behaviours. Those callbacks may change the tree again, so the objects to visit are
 * first copied into lists of Refs.
 */
#include "engine/scene/transform.h"

#include "engine/base/log.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/callback_guard.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace {

// Divides per component; a zero component of the divisor gives 0 (a collapsed axis has no inverse).
Vector3 DivideSafe(const Vector3& value, const Vector3& by) {
    // For example, (6, 4, 5) by (2, 0, 5) gives (3, 0, 1), where a plain division would put an
    // infinity in y.
    return {by.x != 0.0f ? value.x / by.x : 0.0f, by.y != 0.0f ? value.y / by.y : 0.0f,
            by.z != 0.0f ? value.z / by.z : 0.0f};
}

// Runs `call` on every behaviour of the subtree that is active and enabled, depth first.
void ForRunningBehaviours(SceneObject& root, bool recursive, const std::function<void(Behaviour&)>& call) {
    // A callback may destroy the object itself, so this Ref is checked before its children are
    // read.
    const Ref<SceneObject> self(&root);
    std::vector<Ref<Behaviour>> behaviours = root.GetComponents<Behaviour>();
    for (const Ref<Behaviour>& ref : behaviours) {
        // Tested right before each call, not when the list is made: an earlier callback may have
        // disabled or destroyed this behaviour.
        if (Behaviour* behaviour = ref.TryGet(); behaviour != nullptr && behaviour->isActiveAndEnabled())
            call(*behaviour);
    }
    if (!recursive || !self.IsAlive())
        return;
    std::vector<Ref<SceneObject>> children;
    for (int i = 0; i < root.ChildCount(); ++i)
        children.emplace_back(&root.ChildAt(i));
    for (const Ref<SceneObject>& child : children) {
        if (SceneObject* object = child.TryGet())
            ForRunningBehaviours(*object, true, call);
    }
}

// Bit for bit, unlike Vector3's ==: a stamp must move for any change a cache could see (-0 included).
bool SameBits(float a, float b) noexcept {
    // A NaN matches an identical NaN here, so writing it again does not move the stamp; with == it
    // would on every write.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool SameBits(const Vector3& a, const Vector3& b) noexcept {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const Quaternion& a, const Quaternion& b) noexcept {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

std::uint64_t NextChangeStamp() noexcept {
    // Only ever compared for equality with an earlier reading, so it needs no reset between tests.
    static std::uint64_t counter = 0;
    // One counter serves all transforms, so a later change anywhere gets a larger number than any
    // earlier one. hierarchyChangeStamp depends on that.
    return ++counter;
}

} // namespace

Transform::Transform() : _changeStamp(NextChangeStamp()) {}
Transform::~Transform() = default;

void Transform::Restamp() noexcept {
    _changeStamp = NextChangeStamp();
}

std::uint64_t Transform::hierarchyChangeStamp() const noexcept {
    // The largest stamp on the chain rises whenever any link changes. With stamps 5 here, 9 in the
    // parent and 3 in the grandparent the result is 9; a change to the grandparent takes a newer
    // number, say 10, and the result becomes 10.
    std::uint64_t latest = _changeStamp;
    for (const SceneObject* up = sceneObject().Parent(); up != nullptr; up = up->Parent())
        latest = std::max(latest, up->transform()._changeStamp);
    return latest;
}

void Transform::SetLocalPositionRaw(const Vector3& value) noexcept {
    // Only the stamp reacts here: _hasChanged and OnLocalPositionChanged are left out, unlike in
    // SetLocalPosition.
    if (!SameBits(value, _localPosition))
        Restamp();
    _localPosition = value;
}

void Transform::SetLocalPosition(const Vector3& value) {
    // Must compare before the assignment below. An equal value keeps the stamp, yet still sets
    // _hasChanged and runs the hook.
    if (!SameBits(value, _localPosition))
        Restamp();
    _localPosition = value;
    _hasChanged = true;
    OnLocalPositionChanged();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    if (!SameBits(value, _localRotation))
        Restamp();
    _localRotation = value;
    _hasChanged = true;
}

void Transform::SetLocalScale(const Vector3& value) {
    if (!SameBits(value, _localScale))
        Restamp();
    _localScale = value;
    _hasChanged = true;
}

Transform* Transform::parent() const noexcept {
    const SceneObject* up = sceneObject().Parent();
    return up != nullptr ? &up->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* up = parent();
    return up != nullptr ? up->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(const Vector3& value) {
    const Transform* up = parent();
    // If an ancestor's scale is zero on an axis, the inverse gives 0 there, so position() may not
    // read back the value that was set.
    SetLocalPosition(up != nullptr ? up->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
    const Transform* up = parent();
    // Parent on the left: the local rotation applies first, then each ancestor's, outward to the
    // root.
    return up != nullptr ? up->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(const Quaternion& value) {
    const Transform* up = parent();
    // Solves parent * local = value for local, hence the inverse on the left.
    SetLocalRotation(up != nullptr ? Quaternion::Inverse(up->rotation()) * value : value);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4x4 Transform::WorldRotationScale() const {
    // Kept as a matrix because a non-uniform scale above a rotation can shear, which a rotation
    // plus a scale vector cannot express.
    Matrix4x4 local = Matrix4x4::TRS(Vector3::zero, _localRotation, _localScale);
    const Transform* up = parent();
    return up != nullptr ? up->WorldRotationScale() * local : local;
}

Vector3 Transform::lossyScale() const {
    if (parent() == nullptr)
        return _localScale;
    // Removes the world rotation and reads the scale off the diagonal; shear, found in the other
    // cells, is dropped. A child turned 90 degrees about z under a parent scaled (2, 1, 1) gives
    // (1, 2, 1), as its own y axis lies along the stretched x.
    const Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(rotation())) * WorldRotationScale();
    return {unrotated.m00, unrotated.m11, unrotated.m22};
}

void Transform::SetRight(const Vector3& value) {
    // The whole world rotation is replaced by the turn from the world axis to `value`, so any
    // earlier roll about that axis is lost.
    SetRotation(Quaternion::FromToRotation(Vector3::right, value));
}
void Transform::SetUp(const Vector3& value) {
    SetRotation(Quaternion::FromToRotation(Vector3::up, value));
}
void Transform::SetForward(const Vector3& value) {
    SetRotation(Quaternion::LookRotation(value));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
    const Transform* up = parent();
    return up != nullptr ? up->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return localToWorldMatrix().inverse();
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // Scale, then rotate, then move. With scale 2, a 90 degree turn about z and position (5, 0,
    // 0), the point (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
    const Vector3 inParent = _localRotation * Vector3::Scale(point, _localScale) + _localPosition;
    const Transform* up = parent();
    return up != nullptr ? up->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    const Transform* up = parent();
    // Undoes the outermost ancestor first by recursing before the local step, the reverse of
    // TransformPoint. Within one level the position goes first, then rotation, then scale.
    const Vector3 inParent = up != nullptr ? up->InverseTransformPoint(point) : point;
    return DivideSafe(Quaternion::Inverse(_localRotation) * (inParent - _localPosition), _localScale);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
    // Only rotation applies, so the length is kept. TransformVector also applies the scales, and
    // neither applies a position.
    return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    const Vector3 inParent = _localRotation * Vector3::Scale(vector, _localScale);
    const Transform* up = parent();
    return up != nullptr ? up->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Transform* up = parent();
    const Vector3 inParent = up != nullptr ? up->InverseTransformVector(vector) : vector;
    return DivideSafe(Quaternion::Inverse(_localRotation) * inParent, _localScale);
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + translation);
    } else {
        // The offset follows this transform's own axes but is not scaled: one unit is one world
        // unit, whatever the scale.
        SetPosition(position() + TransformDirection(translation));
    }
}

void Transform::Translate(const Vector3& translation, const Transform& relativeTo) {
    SetPosition(position() + relativeTo.TransformDirection(translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion turn = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case puts the turn
        // on the left, which turns about the world axes.
        SetLocalRotation(_localRotation * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(_localRotation * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot: with the pivot at the origin, a 90 degree turn about z
    // takes (1, 0, 0) to (0, 1, 0). The rotation below then turns the object by the same amount.
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 forward = worldPosition - position();
    // With the target at this very position there is no direction to face, so the rotation stays
    // as it is.
    if (forward.sqrMagnitude() == 0.0f)
        return;
    SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::SetParent(const Ref<Transform>& parent, bool worldPositionStays) {
    // An unset Ref is a valid request for no parent, whereas one whose target has been destroyed
    // throws.
    if (parent.IsSet() && !parent.IsAlive())
        detail::ThrowMissingReference(parent.Block());
    SetParent(parent.TryGet(), worldPositionStays);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& self = sceneObject();
    SceneObject* target = newParent != nullptr ? &newParent->sceneObject() : nullptr;
    if (target == self._parent)
        return;
    // IsChildOf also holds for the transform itself, so this covers both cases. A cycle would make
    // every walk up the parents endless.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        throw ArgumentError("A transform cannot become a child of itself or of one of its children.", "parent");
    }
    if (self._destroying || (target != nullptr && target->_destroying)) {
        Log::Warning("[Transform] Cannot change the parent of '" + self.name() + "' while it is being destroyed.",
                     self);
        return;
    }
    // World values must be read while the old parent chain is still linked; they are converted
    // back once the new one is in place.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    OnParentChanging();

    SceneObject* oldParent = self._parent;
    std::unique_ptr<SceneObject> owned;
    if (oldParent != nullptr) {
        auto& siblings = oldParent->_children;
        const auto it = std::find_if(siblings.begin(), siblings.end(),
                                     [&self](const std::unique_ptr<SceneObject>& c) { return c.get() == &self; });
        // Ownership is taken out before the erase; erasing a slot that still held the object would
        // free it with its subtree.
        owned = std::move(*it);
        siblings.erase(it);
    } else {
        owned = self._scene->TakeRoot(&self);
    }
    if (target != nullptr) {
        self._parent = target;
        // Walks the subtree only when the scene really changes. The comparison has to come before
        // SetSceneRecursive overwrites self._scene.
        if (target->_scene != self._scene)
            self.SetSceneRecursive(target->_scene);
        target->_children.push_back(std::move(owned));
    } else {
        // A child that becomes a root stays in its scene (or template).
        self._parent = nullptr;
        self._scene->AddRoot(std::move(owned));
    }

    if (worldPositionStays) {
        const Transform* up = parent();
        if (up != nullptr) {
            // Expresses the saved world values in the new parent's space. Under an unrotated
            // parent at (2, 0, 0) with scale 4, a world position of (6, 0, 0) becomes (1, 0, 0)
            // and a world scale of 2 becomes 0.5.
            _localPosition = up->InverseTransformPoint(worldPosition);
            _localRotation = Quaternion::Inverse(up->rotation()) * worldRotation;
            _localScale = DivideSafe(worldScale, up->lossyScale());
            // An axis collapsed in the parent keeps the scale it had.
            const Vector3 parentScale = up->lossyScale();
            // DivideSafe gave 0 on such an axis, which would leave the child flat even after it
            // moved to another parent.
            if (parentScale.x == 0.0f)
                _localScale.x = worldScale.x;
            if (parentScale.y == 0.0f)
                _localScale.y = worldScale.y;
            if (parentScale.z == 0.0f)
                _localScale.z = worldScale.z;
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    MarkChanged();
    OnParentChanged(worldPositionStays);

    const Ref<SceneObject> selfRef(&self);
    // Runs before the parent notifications, so behaviours that the move switched off are not told
    // and those it switched on are. Its callbacks may destroy this object, hence the Ref.
    self.RefreshActive();
    if (!selfRef.IsAlive())
        return;
    ForRunningBehaviours(self, true, [](Behaviour& b) {
        detail::Guarded(&b, "OnTransformParentChanged", [&b] { b.OnTransformParentChanged(); });
    });
    for (SceneObject* changed : {oldParent, target}) {
        if (changed == nullptr)
            continue;
        ForRunningBehaviours(*changed, false, [](Behaviour& b) {
            detail::Guarded(&b, "OnTransformChildrenChanged", [&b] { b.OnTransformChildrenChanged(); });
        });
    }
}

Transform& Transform::root() const noexcept {
    const SceneObject* object = &sceneObject();
    while (object->Parent() != nullptr)
        object = object->Parent();
    return object->transform();
}

int Transform::childCount() const noexcept {
    return sceneObject().ChildCount();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw ArgumentOutOfRangeError("index", "Transform child out of bounds.");
    return sceneObject().ChildAt(index).transform();
}

int Transform::GetSiblingIndex() const noexcept {
    const SceneObject& self = sceneObject();
    // Siblings of a root are the other roots of its scene, so the index is a position in that
    // list.
    const auto& list = self._parent != nullptr ? self._parent->_children : self._scene->roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &self)
            return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = sceneObject();
    auto& list = self._parent != nullptr ? self._parent->_children : self._scene->roots;
    const int from = GetSiblingIndex();
    // The list holds at least this object, so the upper bound is never below 0.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to)
        return;
    std::unique_ptr<SceneObject> moving = std::move(list[static_cast<std::size_t>(from)]);
    // `to` is the final index, so it needs no correction after the erase: moving A to 2 in A, B,
    // C, D leaves B, C, D, and the insert gives B, C, A, D.
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(moving));
    // Reordering the roots of a scene notifies nobody, as there is no parent to tell.
    if (self._parent != nullptr) {
        ForRunningBehaviours(*self._parent, false, [](Behaviour& b) {
            detail::Guarded(&b, "OnTransformChildrenChanged", [&b] { b.OnTransformChildrenChanged(); });
        });
    }
}

void Transform::SetAsLastSibling() {
    // Relies on SetSiblingIndex clamping the index to the last slot.
    SetSiblingIndex(1 << 30);
}

void Transform::DetachChildren() {
    // Collected first because each SetParent below removes an entry from the child list that an
    // index loop would be walking.
    std::vector<Ref<Transform>> children;
    for (int i = 0; i < childCount(); ++i)
        children.emplace_back(&GetChild(i));
    for (const Ref<Transform>& child : children) {
        // The cast selects the pointer overload of SetParent. Each child becomes a root of the
        // same scene and keeps its world placement.
        if (Transform* t = child.TryGet())
            t->SetParent(static_cast<Transform*>(nullptr), true);
    }
}

void Transform::DestroyChildren() {
    for (int i = 0; i < childCount(); ++i)
        Object::Destroy(&sceneObject().ChildAt(i));
}

bool Transform::IsChildOf(const Transform& parent) const noexcept {
    // Starts at this object, so a transform counts as a child of itself; SetParent relies on that.
    for (const SceneObject* object = &sceneObject(); object != nullptr; object = object->Parent()) {
        if (object == &parent.sceneObject())
            return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty steps are skipped, so "/a//b/" finds the same as "a/b", and an empty path gives
        // this transform itself.
        if (step.empty())
            continue;
        const Transform* next = nullptr;
        for (int i = 0; i < current->childCount(); ++i) {
            // Takes the first child of that name and never goes back: if two children are called
            // "a" and only the second holds "b", "a/b" gives null. Inactive children are found
            // too.
            if (current->GetChild(i).name() == step) {
                next = &current->GetChild(i);
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace engine
