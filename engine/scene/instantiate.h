#pragma once
// Instantiate: clones a scene object (a template, or an object in a scene) with its components and
// everything under it, through the reflection registry.
//
// - Each component is made anew (the factory of its class, or of its registered type) and its stored
//   fields are copied through the registry (engine/reflect's CloneRecord): every reference that points
//   at an object inside the original (a scene object or a component of it) is pointed at its clone;
//   references to anything else are copied as they are. A component whose type is not registered
//   keeps its defaults (a warning is logged); transforms are always copied.
// - The clone's root is named after the original with "(Clone)" appended; the active flags, layers,
//   tags and enabled flags are copied. The original is not changed and runs no callbacks.
// - Placement as the original's overloads: alone, the clone takes the original's world position and
//   rotation as a root of the active scene (of the scene being built while one loads); with a parent,
//   it keeps the original's local placement (or its world placement with instantiateInWorldSpace);
//   with a position and rotation, those are world values. A parent inside a template makes the clone
//   part of that template.
// - The clone's Awake/OnEnable run before Instantiate returns when it is active in the hierarchy.
// - An unset or dead original is an ArgumentError("original").

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/scene/ref.h"

#include <type_traits>

namespace engine {

class SceneObject;
class Transform;

namespace detail {

struct Placement {
    enum class Mode { Original, UnderParent, At };
    Mode mode = Mode::Original;
    Transform* parent = nullptr;
    bool worldSpace = false;
    Vector3 position;
    Quaternion rotation;
};

// Clones the scene object of `original` (a scene object or a component) and gives the clone of
// `original` itself.
Ref<Object> InstantiateBlock(ControlBlock* original, const Placement& placement);

} // namespace detail

Ref<SceneObject> Instantiate(const Ref<SceneObject>& original);
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, Transform* parent, bool instantiateInWorldSpace = false);
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Vector3& position, const Quaternion& rotation);
Ref<SceneObject> Instantiate(const Ref<SceneObject>& original, const Vector3& position, const Quaternion& rotation,
                             Transform* parent);

// Clones the component's scene object and gives the clone of the component.
template <class T>
requires(!std::is_same_v<T, SceneObject>) Ref<T> Instantiate(const Ref<T>& original) {
    return Ref<T>::FromBlock(detail::InstantiateBlock(original.Block(), {}).Block());
}
template <class T>
requires(!std::is_same_v<T, SceneObject>) Ref<T> Instantiate(const Ref<T>& original, Transform* parent,
                                                             bool instantiateInWorldSpace = false) {
    detail::Placement placement;
    placement.mode = detail::Placement::Mode::UnderParent;
    placement.parent = parent;
    placement.worldSpace = instantiateInWorldSpace;
    return Ref<T>::FromBlock(detail::InstantiateBlock(original.Block(), placement).Block());
}
template <class T>
requires(!std::is_same_v<T, SceneObject>) Ref<T> Instantiate(const Ref<T>& original, const Vector3& position,
                                                             const Quaternion& rotation, Transform* parent = nullptr) {
    detail::Placement placement;
    placement.mode = detail::Placement::Mode::At;
    placement.parent = parent;
    placement.position = position;
    placement.rotation = rotation;
    return Ref<T>::FromBlock(detail::InstantiateBlock(original.Block(), placement).Block());
}

} // namespace engine
