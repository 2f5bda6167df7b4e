#pragma once
// TransformUtils: hierarchy and copy helpers over transforms. Missing transforms make each a no-op (or
// give the empty text / false).

#include <string>

namespace engine {
class Component;
class SceneObject;
class Transform;
} // namespace engine

namespace Kestrov::Utilities::TransformUtilities::TransformUtils {

// Names from the topmost ancestor below `root` (or the top) down to `transform`, joined by "/"; empty
// when transform is root, missing, or not below an existing root.
std::string CalculateTransformPath(const engine::Transform* transform, const engine::Transform* root = nullptr);
// One is an ancestor of the other, or they share an ancestor.
bool IsRelativeInHierarchy(const engine::Transform* t1, const engine::Transform* t2);
// Last child first; deferred to the end of the frame, or at once.
void DestroyAllChildren(engine::Transform* transform);
void DestroyAllChildrenImmediate(engine::Transform* transform);
// Moves (turns) `transform` so that its pivot would coincide with `other`.
void CopyPositionWithPivot(engine::Transform* transform, const engine::Transform* pivot,
                           const engine::Transform* other);
void CopyRotationWithPivot(engine::Transform* transform, const engine::Transform* pivot,
                           const engine::Transform* other);
// Zero (identity) when `other` is the parent; the local value for siblings; else the world value.
void CopyPositionFrom(engine::Transform* target, const engine::Transform* other);
void CopyRotationFrom(engine::Transform* target, const engine::Transform* other);
void CopyTransformFrom(engine::Transform* target, const engine::Transform* other, bool copyPosition = true,
                       bool copyRotation = true);
void CopyTransformFrom(engine::SceneObject* target, const engine::SceneObject* other, bool copyPosition = true,
                       bool copyRotation = true);
void CopyTransformFrom(engine::Component* target, const engine::Component* other, bool copyPosition = true,
                       bool copyRotation = true);

} // namespace Kestrov::Utilities::TransformUtilities::TransformUtils
