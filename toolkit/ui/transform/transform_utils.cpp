/*
 * Walks parent links to name or relate transforms, clears children, and copies poses between
 * transforms. The pose copies choose between local and world values by how the two transforms are
 * related, and the object and component overloads unwrap their arguments and forward to the
 * transform version.
 */
#include "toolkit/ui/transform/transform_utils.h"

#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <unordered_set>
#include <vector>

namespace Kestrov::Utilities::TransformUtilities::TransformUtils {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

std::string CalculateTransformPath(const Transform* transform, const Transform* root) {
    if (transform == nullptr || transform == root)
        return std::string();
    // Must come before the walk: an unrelated root would never be met, and the loop would return
    // the full path from the top.
    if (root != nullptr && !transform->IsChildOf(*root))
        return std::string();
    std::vector<const Transform*> chain;
    // Collects names from the leaf upward, so the text is built in reverse.
    for (const Transform* t = transform; t != nullptr && t != root; t = t->parent())
        chain.push_back(t);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += (*it)->sceneObject().name();
    }
    return path;
}

bool IsRelativeInHierarchy(const Transform* t1, const Transform* t2) {
    if (t1 == nullptr || t2 == nullptr)
        return false;
    // Holds t1 and its ancestors. Since t1 itself is included, a transform counts as its own
    // relative, and a direct ancestor is found as well as a shared one.
    std::unordered_set<const Transform*> chain;
    for (const Transform* t = t1; t != nullptr; t = t->parent())
        chain.insert(t);
    for (const Transform* t = t2; t != nullptr; t = t->parent()) {
        if (chain.contains(t))
            return true;
    }
    return false;
}

namespace {
template <class Destroy>
void DestroyChildren(Transform* transform, Destroy destroy) {
    if (transform == nullptr)
        return;
    // Backward order keeps the remaining indexes valid when a child is removed at once. Going
    // forward over A, B, C, removing A would shift B to index 0 and the next step would hit C.
    for (int i = transform->childCount() - 1; i >= 0; --i)
        destroy(&transform->GetChild(i).sceneObject());
}
} // namespace

void DestroyAllChildren(Transform* transform) {
    DestroyChildren(transform, [](engine::SceneObject* o) { engine::Object::Destroy(o); });
}

void DestroyAllChildrenImmediate(Transform* transform) {
    DestroyChildren(transform, [](engine::SceneObject* o) { engine::Object::DestroyImmediate(o); });
}

void CopyPositionWithPivot(Transform* transform, const Transform* pivot, const Transform* other) {
    if (transform == nullptr || pivot == nullptr || other == nullptr)
        return;
    // Keeps the offset from the pivot. With the transform at 10, the pivot at 12 and the other at
    // 20, the result is 18, so a pivot that moves along ends at 20.
    transform->SetPosition(transform->position() - pivot->position() + other->position());
}

void CopyRotationWithPivot(Transform* transform, const Transform* pivot, const Transform* other) {
    if (transform == nullptr || pivot == nullptr || other == nullptr)
        return;
    // The first two factors form the world-space turn from pivot to other, and the order matters
    // because quaternion products do not commute. For yaws of 10, 30 and 90 degrees (transform,
    // pivot, other) the result is 70. The position is left alone.
    transform->SetRotation(other->rotation() * Quaternion::Inverse(pivot->rotation()) * transform->rotation());
}

void CopyPositionFrom(Transform* target, const Transform* other) {
    if (target == nullptr || other == nullptr)
        return;
    // Local writes avoid a trip through world space and its rounding. Two top-level transforms
    // both have a null parent and so take the sibling branch, where local and world values agree.
    if (target->parent() == other)
        target->SetLocalPosition(Vector3::zero);
    else if (target->parent() == other->parent())
        target->SetLocalPosition(other->localPosition());
    else
        target->SetPosition(other->position());
}

void CopyRotationFrom(Transform* target, const Transform* other) {
    if (target == nullptr || other == nullptr)
        return;
    // Same choice as for positions, with identity as the parent's own rotation seen from its
    // child.
    if (target->parent() == other)
        target->SetLocalRotation(Quaternion::identity);
    else if (target->parent() == other->parent())
        target->SetLocalRotation(other->localRotation());
    else
        target->SetRotation(other->rotation());
}

void CopyTransformFrom(Transform* target, const Transform* other, bool copyPosition, bool copyRotation) {
    if (target == nullptr || other == nullptr)
        return;
    // The flags are independent; with both false nothing is written.
    if (copyPosition)
        CopyPositionFrom(target, other);
    if (copyRotation)
        CopyRotationFrom(target, other);
}

void CopyTransformFrom(engine::SceneObject* target, const engine::SceneObject* other, bool copyPosition,
                       bool copyRotation) {
    // Checked here because transform() is called on both pointers before the forwarded version can
    // test anything.
    if (target == nullptr || other == nullptr)
        return;
    CopyTransformFrom(&target->transform(), &other->transform(), copyPosition, copyRotation);
}

void CopyTransformFrom(engine::Component* target, const engine::Component* other, bool copyPosition,
                       bool copyRotation) {
    if (target == nullptr || other == nullptr)
        return;
    CopyTransformFrom(&target->transform(), &other->transform(), copyPosition, copyRotation);
}

} // namespace Kestrov::Utilities::TransformUtilities::TransformUtils
